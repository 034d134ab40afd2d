// The chat panel as the launcher's console: every status and error line pops it up, and it
// hides again 4 s after the last line. Lines are never trimmed.
#include "chat/ui/ChatPanel.h"

#include "widgets/ImageWidgets.h"

#include <QPlainTextEdit>
#include <QScrollBar>

void TChatPanel::ConsoleWriteLine(const QByteArray &utf8)
{
    // Bytes that are not UTF-8 become replacement characters; the line is still written.
    ConsoleWriteLine(QString::fromUtf8(utf8));
}

void TChatPanel::ConsoleWriteLine(const QString &text)
{
    ChatPanel->show();
    Layout();
    ChatAll->appendPlainText(text);
    ChatAll->verticalScrollBar()->setValue(ChatAll->verticalScrollBar()->maximum());
    ChatPanel->raise();
    ChatPanelTimer.stop();
    ChatPanelTimer.start();
    emit consoleLineWritten(text);
}

void TChatPanel::ConsoleAddLine(const QString &text)
{
    ChatAll->appendPlainText(text);
}

void TChatPanel::ConsoleClear()
{
    ChatAll->clear();
}

void TChatPanel::ChatPanelTimerTimer()
{
    ChatPanelTimer.stop();
    ChatPanel->hide();
}
