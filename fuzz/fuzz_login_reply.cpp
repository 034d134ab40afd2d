// The login reply.
#include "session/LoginReply.h"
#include "session/ReplyText.h"

// The parser gets what ReadReplyText makes of the bytes, not the bytes themselves.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ParseLoginReply(ReadReplyText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))));
    return 0;
}
