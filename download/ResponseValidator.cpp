/*
 * Measures one reply against the announced file size and the size bound, and returns a failure at
 * the first breach. StartAt, when part of the file is kept, has to come before CheckReply, which
 * settles the announced size; CheckBlock then adds up the blocks and CheckEnd compares the total.
 * The counts are of the whole file, kept bytes included, so a resumed transfer is measured like a
 * full one.
 */
#include "download/ResponseValidator.h"

#include "download/RetryPolicy.h"

std::optional<TransferFailure> ResponseValidator::CheckStatus(long httpStatus)
{
    if (httpStatus >= 200 && httpStatus <= 299)
        return std::nullopt;
    return TransferFailure{QStringLiteral("the server answered with HTTP status %1").arg(httpStatus),
                           RetryPolicy::IsTransientStatus(httpStatus)};
}

std::optional<TransferFailure> ResponseValidator::CheckAnnounced(std::int64_t length) const
{
    if (MaxBytes >= 0 && length > MaxBytes)
        return TransferFailure{QStringLiteral("the server announced %1 bytes, more than the %2 this file may have")
                                   .arg(length).arg(MaxBytes),
                               false};
    return std::nullopt;
}

std::optional<TransferFailure> ResponseValidator::CheckReply(long httpStatus, std::int64_t contentLength)
{
    if (auto failure = CheckStatus(httpStatus))
        return failure;
    // With 400 bytes kept and a Content-Length of 600 the file length is 1000, comparable with the
    // size query's figure. An absent length stays -1 and passes both checks below.
    const std::int64_t fileLength = contentLength < 0 ? -1 : Offset + contentLength;
    if (auto failure = CheckAnnounced(fileLength))
        return failure;
    if (Announced < 0)
        Announced = fileLength;
    else if (fileLength >= 0 && fileLength != Announced)
        return TransferFailure{QStringLiteral("the server announced %1 bytes, then sent a reply of %2 bytes")
                                   .arg(Announced - Offset).arg(contentLength),
                               false};
    return std::nullopt;
}

std::optional<TransferFailure> ResponseValidator::CheckBlock(std::int64_t bytes)
{
    // Counted before the checks, so after a refusal Received() includes the refused block.
    ReceivedBytes += bytes;
    if (MaxBytes >= 0 && ReceivedBytes > MaxBytes)
        return TransferFailure{QStringLiteral("the server sent more than the %1 bytes this file may have").arg(MaxBytes),
                               false};
    if (Announced >= 0 && ReceivedBytes > Announced)
        return TransferFailure{QStringLiteral("the server sent more than the announced %1 bytes").arg(Announced),
                               false};
    return std::nullopt;
}

std::optional<TransferFailure> ResponseValidator::CheckEnd() const
{
    // Without an announced size, whatever length arrived counts as complete.
    if (Announced >= 0 && ReceivedBytes != Announced)
        return TransferFailure{QStringLiteral("the file ended after %1 of the announced %2 bytes")
                                   .arg(ReceivedBytes).arg(Announced),
                               false};
    return std::nullopt;
}
