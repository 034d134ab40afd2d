// The chat reply.
#include "chat/ChatReply.h"

// The result is dropped; only a crash or sanitizer report counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ReadChatReply(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
