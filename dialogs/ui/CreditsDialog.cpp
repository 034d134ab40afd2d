#include "dialogs/ui/CreditsDialog.h"

#include "dialogs/ui/DialogHost.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/ImageWidgets.h"
#include "widgets/LauncherFont.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace {
TReadableLabel *MakeText(QWidget *parent, const QString &name, const QString &color)
{
    auto *label = new TReadableLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

TCreditsDialog::TCreditsDialog(DialogHost &host, CreditsDialogKind kind, const QString &name,
                               const QString &caption)
    : TDialogFrame(host, name, caption)
    , m_kind(kind)
{
    CreditsTxtB = MakeText(this, QStringLiteral("CreditsTxtB"), QStringLiteral("rgba(0, 0, 0, 190)"));
    CreditsTxtB->setReadAloud(false);
    CreditsTxt = MakeText(this, QStringLiteral("CreditsTxt"), QStringLiteral("#FFEFD5")); // papaya whip
    CloseAboutBtn = new TImageButton(this, QStringLiteral("CloseAboutBtn"));
    OKAboutBtn = MakeTextButton(QStringLiteral("OKAboutBtn"), tr("OK"));
    CloseAboutBtn->setAccessibleName(tr("Close"));
    CloseAboutBtn->setAccessibleDescription(tr("Close this window"));
    OKAboutBtn->setAccessibleDescription(tr("Close this window"));
    setTabOrder(OKAboutBtn, CloseAboutBtn);
    SetDefaultButton(OKAboutBtn);
    connect(CloseAboutBtn, &QAbstractButton::clicked, this, &TCreditsDialog::CloseAboutBtnClick);
    connect(OKAboutBtn, &QAbstractButton::clicked, this, [this] { OKClick(); });
}

void TCreditsDialog::FormShow()
{
    LoadFramePictures(CloseAboutBtn);
    // A window without a screen is laid out as if on one of 1366 by 768.
    const QScreen *s = m_main.DialogParent()->screen();
    const CreditsDialogGeometry g =
        LayoutCreditsDialog(m_kind, m_main.DialogParent()->width(), s ? s->geometry().size() : QSize(1366, 768), m_main.Units());
    setGeometry(g.dialog);
    // rect() already has the new size here; before the setGeometry above it would still give that
    // of the previous showing.
    Background->setGeometry(rect());
    CloseAboutBtn->setGeometry(g.closeAboutBtn.toRect());
    for (const auto &[widget, placed] : {std::pair<QWidget *, Placed>{CreditsTxtB, g.creditsTxtB},
                                         {CreditsTxt, g.creditsTxt}, {OKAboutBtn, g.okAboutBtn}}) {
        widget->setFont(LauncherFont(placed.fontSize, widget == OKAboutBtn));
        widget->setGeometry(placed.rect.toRect());
    }
    // The mask is scaled to size(), so it has to follow the resizing of the dialog.
    ApplyShapeFromBackground();
    const QString text = ShownText();
    CreditsTxt->setText(text);
    CreditsTxtB->setText(text);
}

void TCreditsDialog::CloseAboutBtnClick()
{
    m_main.PlayClickSound();
    hide();
}

void TCreditsDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        OKClick();
    else if (key == Qt::Key_Escape)
        CloseAboutBtnClick();
}

void TCreditsDialog::keyPressEvent(QKeyEvent *event)
{
    // The event is not passed on to QDialog, whose own handling of Escape and Enter would close
    // the dialog or press a button without going through OKClick or CloseAboutBtnClick.
    FormKeyDown(event->key());
}
