#include "download/RetryPolicy.h"

#include <algorithm>
#include <curl/curl.h>

namespace RetryPolicy {

bool IsTransientTransportError(int curlCode)
{
    switch (curlCode) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2_STREAM:
        return true;
    default:
        return false;
    }
}

bool IsTransientStatus(long httpStatus)
{
    return httpStatus == 408 || httpStatus == 429 || (httpStatus >= 500 && httpStatus <= 599);
}

std::chrono::milliseconds PauseBefore(int retry, std::chrono::milliseconds first)
{
    const int doublings = std::clamp(retry - 1, 0, 16);
    return std::min(first * (std::int64_t{1} << doublings), std::max(first, LongestPause));
}

} // namespace RetryPolicy
