/*
 * Gives the shared dialog its message kind and reads MessageText whenever ShownText is called.
 */
#include "dialogs/MessageFrm.h"

#include "app/MainFrm.h"

TMessageForm::TMessageForm(TMainForm &mainForm)
    : TCreditsDialog(mainForm, CreditsDialogKind::Message, QStringLiteral("MessageForm"),
                     QStringLiteral("MessageForm"))
{
}

QString TMessageForm::ShownText() const
{
    return m_main.MessageText;
}
