#include "dialogs/ui/MessageFrm.h"

#include "dialogs/ui/DialogHost.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/ImageWidgets.h"

TMessageForm::TMessageForm(DialogHost &host)
    : TCreditsDialog(host, CreditsDialogKind::Message, QStringLiteral("MessageForm"),
                     QStringLiteral("MessageForm"))
{
    CancelAskBtn = MakeTextButton(QStringLiteral("CancelAskBtn"), QStringLiteral("Cancel"));
    CancelAskBtn->setAccessibleDescription(QStringLiteral("Close this window and change nothing"));
    CancelAskBtn->hide();
    // The dialog is named by its text (a screen reader says it as the dialog opens), so the
    // text itself is not read a second time.
    CreditsTxt->setReadAloud(false);
    setTabOrder(OKAboutBtn, CancelAskBtn);
    setTabOrder(CancelAskBtn, CloseAboutBtn);
    connect(CancelAskBtn, &QAbstractButton::clicked, this, &TMessageForm::CloseAboutBtnClick);
}

QString TMessageForm::ShownText() const
{
    return m_main.DialogMessage();
}

void TMessageForm::Ask(std::function<void()> confirmed)
{
    m_confirmed = std::move(confirmed);
    ShowModal();
}

void TMessageForm::FormShow()
{
    TCreditsDialog::FormShow();
    setAccessibleName(ShownText());
    CancelAskBtn->setVisible(IsAsking());
    if (!IsAsking())
        return;
    // OK and Cancel side by side where OK alone would stand.
    const QRect ok = OKAboutBtn->geometry();
    CancelAskBtn->setFont(OKAboutBtn->font());
    OKAboutBtn->setGeometry(ok.translated(-ok.width() * 6 / 10, 0));
    CancelAskBtn->setGeometry(ok.translated(ok.width() * 6 / 10, 0));
}

void TMessageForm::OKClick()
{
    const std::function<void()> confirmed = std::move(m_confirmed);
    m_confirmed = nullptr;
    CloseAboutBtnClick();
    if (confirmed)
        confirmed();
}

void TMessageForm::hideEvent(QHideEvent *event)
{
    // Closed without OK: the question is forgotten, and a later plain message never runs it.
    m_confirmed = nullptr;
    TCreditsDialog::hideEvent(event);
}
