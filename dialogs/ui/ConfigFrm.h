// The settings dialog: the interface sounds on or off and the download speed limit, saved to
// "config.dat" on OK only.
#pragma once

#include "dialogs/ui/DialogFrame.h"

class QCheckBox;
class QDoubleSpinBox;

class TConfig : public TDialogFrame {
    Q_OBJECT
public:
    explicit TConfig(DialogHost &host);

    void BtnOKClick();
    void BtnCancelClick();
    void FormKeyDown(int key);

    TImageButton *BtnClose = nullptr;
    TImageButton *BtnOK = nullptr;
    TImageButton *BtnCancel = nullptr;
    QCheckBox *CheckBoxSounds = nullptr;
    // Off by default; the box takes MB/s (of 1,048,576 bytes) while the switch is on.
    QCheckBox *CheckBoxSpeedLimit = nullptr;
    QDoubleSpinBox *SpeedLimitBox = nullptr;

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;
};
