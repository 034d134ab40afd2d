// The typed chat line: a message to "Global", or a command starting with "/".
#pragma once

#include "chat/ChatHistory.h"
#include "chat/ChatRequestState.h"
#include "platform/TranslatedText.h"

#include <QString>
#include <QStringList>

// What the chat panel's line list gets. These act on the list directly: no pop-up, no
// scrolling, no hide-timer restart.
struct ChatCommandResult {
    QStringList linesToAdd;
    bool clearConsole = false;
};

inline constexpr TranslatedText ChatQueueFullText{"ChatCommands", QT_TRANSLATE_NOOP("ChatCommands", "Too many lines are waiting to be sent; this one was dropped.")};

// The help lines of "/?", in order.
QStringList ChatHelpLines();

// Runs the typed line (case-sensitive tests) and records a non-empty line in the history,
// commands and lines that did nothing included. Commands to the service only fill the chat
// fields and mark them pending, or wait behind the pending one; the next polls carry them in
// order. When too many wait, the line is dropped and ChatQueueFullText says so.
//
//   /ver...          "Quorvel Version :  " + latestLauncherVersion
//   /?...            the help lines
//   /clear... /cls...  clears the panel
//   /join NAME       join NAME; a name with a blank is refused (nothing changes)
//   /leave NAME      leave NAME; likewise
//   /w TARGET TEXT   whisper; TARGET ends at the first blank at or after character 4 (empty
//                    when character 4 is a blank). Without a blank after the target there is
//                    no text to whisper and nothing is sent.
//   other "/" lines  nothing
//   anything else    "Send!" to "Global" with the whole line
//
// The caller closes the input afterwards, whatever the line was.
ChatCommandResult RunChatCommand(const QString &line, ChatRequestState &chat,
                                 ChatInputHistory &history, const QString &latestLauncherVersion);
