// The chat panel as the launcher's console: every status and error line pops it up, and it
// hides again 4 s after the last line. Lines are never trimmed.
#include "app/MainFrm.h"

#include "widgets/ImageWidgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

void TMainForm::CreateChatPanel()
{
    ChatPanel = new TImage(this, QStringLiteral("ChatPanel"));
    ChatAll = new QPlainTextEdit(ChatPanel);
    ChatAll->setObjectName(QStringLiteral("ChatAll"));
    ChatAll->setReadOnly(true);
    ChatAll->setFocusPolicy(Qt::NoFocus);
    ChatAll->setFrameShape(QFrame::NoFrame);
    ChatAll->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ChatAll->setUndoRedoEnabled(false);
    ChatAll->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: transparent; color: #F5F5DC; padding: 4px; }"
        "QScrollBar:vertical { background: transparent; width: 8px; }"
        "QScrollBar::handle:vertical { background: rgba(245, 245, 220, 90); border-radius: 4px; min-height: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"));
    ChatEdit = new QLineEdit(ChatPanel);
    ChatEdit->setObjectName(QStringLiteral("ChatEdit"));
    ChatEdit->setMaxLength(250);
    ChatEdit->setStyleSheet(QStringLiteral(
        "QLineEdit { background: rgba(0, 0, 0, 150); color: #F5F5DC; border: 1px solid rgba(245, 245, 220, 80);"
        " border-radius: 4px; padding-left: 6px; }"));
    QPalette caret = ChatEdit->palette();
    caret.setColor(QPalette::Text, QColor(0xFFF5F5DCu)); // text and caret: beige
    ChatEdit->setPalette(caret);
}

void TMainForm::ConsoleWriteLine(const QByteArray &utf8)
{
    // Bytes that are not UTF-8 become replacement characters; the line is still written.
    ConsoleWriteLine(QString::fromUtf8(utf8));
}

void TMainForm::ConsoleWriteLine(const QString &text)
{
    ChatPanel->show();
    LayoutChatPanel();
    ChatAll->appendPlainText(text);
    ChatAll->verticalScrollBar()->setValue(ChatAll->verticalScrollBar()->maximum());
    ChatPanel->raise();
    ChatPanelTimer.stop();
    ChatPanelTimer.start();
    emit consoleLineWritten(text);
}

void TMainForm::ConsoleAddLine(const QString &text)
{
    ChatAll->appendPlainText(text);
}

void TMainForm::ConsoleClear()
{
    ChatAll->clear();
}

void TMainForm::ChatPanelTimerTimer()
{
    ChatPanelTimer.stop();
    ChatPanel->hide();
}
