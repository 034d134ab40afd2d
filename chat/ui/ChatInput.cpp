// The chat input line: Enter opens it, a second Enter runs the line, Escape discards it, the
// arrows walk through the lines typed before.
#include "chat/ui/ChatPanel.h"

#include "widgets/ImageWidgets.h"

#include <QLineEdit>

void TChatPanel::OpenChatInput()
{
    ChatPanel->show();
    ChatEdit->setFocus();
    ChatPanel->raise();
    Layout();
    SetChatPanelTag(1);
    ChatEdit->show();
    ChatEdit->setFocus();
    ChatPanelTimer.stop(); // the panel stays up while the player types
    ChatHistory.beginInput();
}

void TChatPanel::RunChatCommand()
{
    ApplyChatLine(ChatEdit->text()); // also records the line in the history
    ChatEdit->clear();
    ChatPanelTimer.start();
    ChatEdit->hide();
    SetChatPanelTag(0);
}

void TChatPanel::ChatEditKeyDown(int key)
{
    const std::optional<QString> entry =
        key == Qt::Key_Up ? ChatHistory.olderEntry() : (key == Qt::Key_Down ? ChatHistory.newerEntry() : std::nullopt);
    if (entry)
        ChatEdit->setText(*entry);
}
