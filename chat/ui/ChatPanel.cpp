// The chat panel's controls, their place in the window and the session's chat reports.
#include "chat/ui/ChatPanel.h"

#include "session/ServiceSession.h"
#include "widgets/ImageWidgets.h"
#include "widgets/Placement.h"
#include "widgets/ViewHost.h"

#include <QLineEdit>
#include <QPlainTextEdit>

TChatPanel::TChatPanel(QWidget *window, ViewHost &host, ServiceSession &session, const SessionState &state)
    : QObject(window)
    , m_window(window)
    , m_host(host)
    , m_session(session)
    , m_state(state)
{
    ChatPanel = new TImage(window, QStringLiteral("ChatPanel"));
    ChatAll = new QPlainTextEdit(ChatPanel);
    ChatAll->setObjectName(QStringLiteral("ChatAll"));
    ChatAll->setReadOnly(true);
    // Every line written is announced: Qt tells screen readers of the text inserted here.
    ChatAll->setAccessibleName(tr("Console"));
    ChatAll->setAccessibleDescription(tr("The launcher's messages and the chat"));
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
    // Both show up with the first console line and the first Enter.
    ChatPanel->hide();
    ChatEdit->hide();

    ChatPanelTimer.setInterval(4000);
    ChatPanelTimer.setTimerType(Qt::PreciseTimer);
    connect(&ChatPanelTimer, &QTimer::timeout, this, &TChatPanel::ChatPanelTimerTimer);
    connect(&session, &ServiceSession::chatReplyRead, this, &TChatPanel::NetHTTPChatRequestCompleted);
    connect(&session, &ServiceSession::chatTimedOut, this, &TChatPanel::ChatTOTimer);
}

void TChatPanel::LoadPictures()
{
    ChatPanel->setEncodedPicture(m_host.PackItem(QStringLiteral("ChatBck")));
}

void TChatPanel::Layout()
{
    const ChatPanelGeometry g = LayoutChatPanelGeometry(m_window->size(), m_host.Units());
    Place(ChatPanel, g.chatPanel);
    Place(ChatAll, {g.chatAll, g.fontSize});
    Place(ChatEdit, {g.chatEdit, g.fontSize});
}
