// What the three small dialogs share: borderless and transparent, drawn by the pack's
// pictures, sized from the main window and centred on the screen, application-modal
// without blocking the event loop.
#pragma once

#include <QDialog>

class TImage;
class TImageButton;
class DialogHost;

class TDialogFrame : public QDialog {
    Q_OBJECT
public:
    // Prepares the dialog (FormShow) and shows it modally.
    void ShowModal();

    TImage *Background = nullptr;

protected:
    TDialogFrame(DialogHost &host, const QString &name, const QString &caption);
    virtual void FormShow() = 0;
    // The background "UIBckg4" and the close picture "BtnClose" from the image pack.
    void LoadFramePictures(TImageButton *closeButton);
    TImageButton *MakeTextButton(const QString &name, const QString &text);
    // The button that has the focus whenever the dialog opens, so that Enter presses it.
    void SetDefaultButton(QWidget *button) { m_defaultButton = button; }
    // The dialog takes the outline of its background picture: its mostly opaque pixels, so the
    // rounded corners stay see-through also without a compositing window manager.
    void ApplyShapeFromBackground();

    DialogHost &m_main;

private:
    QWidget *m_defaultButton = nullptr;
};
