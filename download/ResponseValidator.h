// Checks a download reply: a 2xx status before any byte is kept, never more bytes than
// announced, and exactly the announced count at the end.
#pragma once

#include "download/DownloadFailure.h"

#include <cstdint>
#include <optional>

struct TransferFailure {
    DownloadFailure Why;
    bool Transient = false;
    // What arrived cannot be continued: the next attempt starts from the first byte.
    bool DropPart = false;
};

class ResponseValidator {
public:
    // `announced` is the size the size query gave, -1 when unknown; `maxBytes` bounds the
    // file whether announced or not (-1 = no bound).
    explicit ResponseValidator(std::int64_t announced, std::int64_t maxBytes = -1)
        : Announced(announced), MaxBytes(maxBytes) {}

    // A length announced by the size query or the reply: refused beyond the bound.
    std::optional<TransferFailure> CheckAnnounced(std::int64_t length) const;

    // The file's first `offset` bytes are already there: the reply brings the rest.
    void StartAt(std::int64_t offset) { Offset = ReceivedBytes = offset; }
    // The status and the Content-Length (-1 when absent) of the reply, before its body.
    std::optional<TransferFailure> CheckReply(long httpStatus, std::int64_t contentLength);
    // A block of `bytes` is about to be written.
    std::optional<TransferFailure> CheckBlock(std::int64_t bytes);
    // The reply ended without a transport error.
    std::optional<TransferFailure> CheckEnd() const;

    std::int64_t Received() const { return ReceivedBytes; }
    std::int64_t Expected() const { return Announced; }

    static std::optional<TransferFailure> CheckStatus(long httpStatus);

private:
    std::int64_t Announced;
    std::int64_t MaxBytes;
    std::int64_t Offset = 0;
    std::int64_t ReceivedBytes = 0;
};
