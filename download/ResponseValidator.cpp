#include "download/ResponseValidator.h"

#include "download/RetryPolicy.h"

std::optional<TransferFailure> ResponseValidator::CheckStatus(long httpStatus)
{
    if (httpStatus >= 200 && httpStatus <= 299)
        return std::nullopt;
    return TransferFailure{{.Fault = DownloadFault::HttpStatus, .Number = httpStatus},
                           RetryPolicy::IsTransientStatus(httpStatus)};
}

std::optional<TransferFailure> ResponseValidator::CheckAnnounced(std::int64_t length) const
{
    if (MaxBytes >= 0 && length > MaxBytes)
        return TransferFailure{{.Fault = DownloadFault::AnnouncedTooLarge, .Number = length, .Limit = MaxBytes}, false};
    return std::nullopt;
}

std::optional<TransferFailure> ResponseValidator::CheckReply(long httpStatus, std::int64_t contentLength)
{
    if (auto failure = CheckStatus(httpStatus))
        return failure;
    const std::int64_t fileLength = contentLength < 0 ? -1 : Offset + contentLength;
    if (auto failure = CheckAnnounced(fileLength))
        return failure;
    if (Announced < 0)
        Announced = fileLength;
    else if (fileLength >= 0 && fileLength != Announced)
        return TransferFailure{
            {.Fault = DownloadFault::ReplyLengthDiffers, .Number = Announced - Offset, .Limit = contentLength}, false};
    return std::nullopt;
}

std::optional<TransferFailure> ResponseValidator::CheckBlock(std::int64_t bytes)
{
    ReceivedBytes += bytes;
    if (MaxBytes >= 0 && ReceivedBytes > MaxBytes)
        return TransferFailure{{.Fault = DownloadFault::MoreThanAllowed, .Limit = MaxBytes}, false};
    if (Announced >= 0 && ReceivedBytes > Announced)
        return TransferFailure{{.Fault = DownloadFault::MoreThanAnnounced, .Limit = Announced}, false};
    return std::nullopt;
}

std::optional<TransferFailure> ResponseValidator::CheckEnd() const
{
    if (Announced >= 0 && ReceivedBytes != Announced)
        return TransferFailure{{.Fault = DownloadFault::EndedEarly, .Number = ReceivedBytes, .Limit = Announced}, false};
    return std::nullopt;
}
