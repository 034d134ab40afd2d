// The status reply of the keep-alive and what the window makes of it.
#include "session/ReplyText.h"
#include "session/ServerStatus.h"
#include "session/ServerStatusDecision.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    ServerStatus status;
    const QString reply = ReadReplyText(body);
    for (bool loggedIn : {false, true}) {
        status.readStatusReply(reply, QStringLiteral("1.0.0.1"), loggedIn);
        DecideServerStatus(status.ServerState, status.LatestLauncherVersion, QStringLiteral("1.0.0.1"), loggedIn);
    }
    return 0;
}
