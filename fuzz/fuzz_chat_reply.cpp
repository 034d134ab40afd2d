// The chat reply, as the launcher reads it: its numbered lines, then the line it shows.
#include "chat/ChatReply.h"
#include "chat/ChatRequestState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray reply(reinterpret_cast<const char *>(data), qsizetype(size));
    ReadChatReply(reply);
    ChatRequestState chat;
    chat.readReply(reply);
    chat.readReply(reply); // the same reply again: every numbered line is dropped
    return 0;
}
