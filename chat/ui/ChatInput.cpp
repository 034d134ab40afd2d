// The chat input line: Enter opens it, a second Enter runs the line, Escape discards it, the
// arrows walk through the lines typed before.
#include "app/MainFrm.h"

#include "widgets/ImageWidgets.h"

#include <QLineEdit>

void TMainForm::OpenChatInput()
{
    ChatPanel->show();
    ChatEdit->setFocus();
    ChatPanel->raise();
    LayoutChatPanel();
    SetChatPanelTag(1);
    ChatEdit->show();
    ChatEdit->setFocus();
    ChatPanelTimer.stop(); // the panel stays up while the player types
    ChatHistory.beginInput();
}

void TMainForm::RunChatCommand()
{
    ApplyChatLine(ChatEdit->text()); // also records the line in the history
    ChatEdit->clear();
    ChatPanelTimer.start();
    ChatEdit->hide();
    SetChatPanelTag(0);
}

void TMainForm::ChatEditKeyDown(int key)
{
    const std::optional<QString> entry =
        key == Qt::Key_Up ? ChatHistory.olderEntry() : (key == Qt::Key_Down ? ChatHistory.newerEntry() : std::nullopt);
    if (entry)
        ChatEdit->setText(*entry);
}
