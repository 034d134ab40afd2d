// The chat panel of the main window, which is also the launcher's console: the line list
// every status and error line pops up in, the chat input line under it, and the chat
// requests' replies written into it. Its handlers are defined beside each group.
#pragma once

#include "chat/ChatHistory.h"

#include <QObject>
#include <QTimer>

class QByteArray;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class ServiceSession;
class TImage;
class ViewHost;
struct ChatReplyLine;
struct SessionState;

class TChatPanel : public QObject {
    Q_OBJECT
public:
    // The panel is a child of window, made above the controls window holds so far. The
    // session carries the chat requests and reports their replies; state gives the latest
    // launcher version for "/ver".
    TChatPanel(QWidget *window, ViewHost &host, ServiceSession &session, const SessionState &state);

    // Places the panel along the bottom of the window at its current size.
    void Layout();
    // Its background, once the image pack is open.
    void LoadPictures();

    // --- Console (chat/ui/ConsoleOutput.cpp) ---
    void ConsoleWriteLine(const QByteArray &utf8);
    void ConsoleWriteLine(const QString &text);
    void ConsoleAddLine(const QString &text); // appends without showing the panel
    void ConsoleClear();
    void ChatPanelTimerTimer();

    // --- Chat input (chat/ui/ChatInput.cpp) ---
    void OpenChatInput();
    void RunChatCommand();
    void ChatEditKeyDown(int key);
    // --- Chat protocol (chat/ui/ChatRequests.cpp) ---
    void ApplyChatLine(const QString &line);
    void NetHTTPChatRequestCompleted(const ChatReplyLine &reply);
    void ChatTOTimer(const QString &line);

    // `Tag` of ChatPanel: 1 while the chat input is open.
    int ChatPanelTag() const { return m_chatPanelTag; }
    void SetChatPanelTag(int tag) { m_chatPanelTag = tag; }

    TImage *ChatPanel = nullptr;
    QPlainTextEdit *ChatAll = nullptr;
    QLineEdit *ChatEdit = nullptr;
    // Hides the panel 4 s after the last line written.
    QTimer ChatPanelTimer;
    ChatInputHistory ChatHistory;

signals:
    void consoleLineWritten(const QString &text);

private:
    QWidget *m_window;
    ViewHost &m_host;
    ServiceSession &m_session;
    const SessionState &m_state;
    int m_chatPanelTag = 0;
};
