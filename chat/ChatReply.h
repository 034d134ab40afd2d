// What a chat reply shows and which sound comes before it.
#pragma once

#include <QByteArray>
#include <QString>

enum class ChatSound { None, Message, Whisper };

struct ChatReplyLine {
    QString text;                    // the reply as UTF-8, unchanged
    ChatSound sound = ChatSound::None;
    bool show = false;               // an empty reply shows and plays nothing
};

// A reply containing "[w]" anywhere is a whisper.
ChatReplyLine ReadChatReply(const QByteArray &body);

inline constexpr QLatin1StringView ChatServerUnreachableText("Can't reach the chat server !");
