// The settings dialog: the interface sounds on or off, saved to "config.dat" on OK only.
#pragma once

#include "dialogs/ui/DialogFrame.h"

class QCheckBox;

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

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;
};
