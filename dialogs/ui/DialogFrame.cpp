#include "dialogs/ui/DialogFrame.h"

#include "dialogs/ui/DialogHost.h"
#include "widgets/ImageWidgets.h"

#include <QBitmap>

TDialogFrame::TDialogFrame(DialogHost &host, const QString &name, const QString &caption)
    : QDialog(host.DialogParent(), Qt::Dialog | Qt::FramelessWindowHint)
    , m_main(host)
{
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    Background = new TImage(this, QStringLiteral("Background"));
}

void TDialogFrame::ShowModal()
{
    FormShow();
    show();
    raise();
    activateWindow();
    // Not the first control in the focus chain (the close cross): Enter is OK here as in every
    // other window.
    if (m_defaultButton)
        m_defaultButton->setFocus(Qt::ActiveWindowFocusReason);
}

void TDialogFrame::LoadFramePictures(TImageButton *closeButton)
{
    closeButton->setEncodedPicture(m_main.PackItem(QStringLiteral("BtnClose")));
    Background->setEncodedPicture(m_main.PackItem(QStringLiteral("UIBckg4")));
}

TImageButton *TDialogFrame::MakeTextButton(const QString &name, const QString &text)
{
    auto *button = new TImageButton(this, name);
    button->setText(text);
    button->setTextColor(QColor(0xF0, 0xFF, 0xFF)); // azure
    button->setPlate(QColor(0x2a, 0x5a, 0xb8));
    return button;
}

void TDialogFrame::ApplyShapeFromBackground()
{
    const QPixmap picture = m_main.LoadPicture(QStringLiteral("UIBckg4"));
    // Without a picture or a size there is no outline to cut, and a mask from an earlier showing
    // must not remain.
    if (picture.isNull() || size().isEmpty()) {
        clearMask();
        return;
    }
    // Half-transparent pixels (the glows around the plate) are left out: without a compositing
    // window manager they would show as black instead of blending with the window below.
    const QImage scaled = picture.toImage().scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QBitmap shape = scaled.hasAlphaChannel()
        ? QBitmap::fromImage(scaled.createAlphaMask(Qt::ThresholdAlphaDither))
        : QBitmap();
    // A picture without an alpha channel gives a null shape, and the dialog stays a full
    // rectangle.
    if (shape.isNull())
        clearMask();
    else
        setMask(shape);
}
