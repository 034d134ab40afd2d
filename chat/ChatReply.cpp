/*
 * Decodes a reply and picks its sound; an empty one keeps the defaults, so show stays false.
 */
#include "chat/ChatReply.h"

ChatReplyLine ReadChatReply(const QByteArray &body)
{
    ChatReplyLine line;
    line.text = QString::fromUtf8(body);
    if (line.text.isEmpty())
        return line;
    line.show = true;
    line.sound = line.text.contains(QLatin1StringView("[w]")) ? ChatSound::Whisper
                                                             : ChatSound::Message;
    return line;
}
