/*
 * Provides the common base of the launcher's frameless dialogs: background, close picture, text
 * buttons and window shape. A derived dialog does its layout in FormShow, which ShowModal runs
 * before the window appears.
 */
#include "dialogs/DialogFrame.h"

#include "app/ImageWidgets.h"
#include "app/MainFrm.h"

#include <QBitmap>

TDialogFrame::TDialogFrame(TMainForm &mainForm, const QString &name, const QString &caption)
    : QDialog(&mainForm, Qt::Dialog | Qt::FramelessWindowHint)
    , m_main(mainForm)
{
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    Background = new TImage(this, QStringLiteral("Background"));
}

// Returns at once, unlike exec(): the dialog is modal through setModal, but the caller doesn't
// wait for an answer.
void TDialogFrame::ShowModal()
{
    FormShow();
    show();
    raise();
    activateWindow();
}

void TDialogFrame::LoadFramePictures(TImageButton *closeButton)
{
    closeButton->setPicture(m_main.LoadPicture(QStringLiteral("BtnClose")));
    Background->setPicture(m_main.LoadPicture(QStringLiteral("UIBckg4")));
}

TImageButton *TDialogFrame::MakeTextButton(const QString &name, const QString &text)
{
    auto *button = new TImageButton(this, name);
    button->setText(text);
    button->setTextColor(QColor(0xF0, 0xFF, 0xFF)); // azure
    button->setPlate(QColor(0x2a, 0x5a, 0xb8));
    return button;
}

// Call it after the dialog has its final size, since the picture is scaled to that size.
void TDialogFrame::ApplyShapeFromBackground()
{
    const QPixmap picture = m_main.LoadPicture(QStringLiteral("UIBckg4"));
    if (picture.isNull() || size().isEmpty()) {
        clearMask();
        return;
    }
    const QBitmap shape = picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).mask();
    // A picture without an alpha channel has no mask; the window then stays rectangular.
    if (shape.isNull())
        clearMask();
    else
        setMask(shape);
}
