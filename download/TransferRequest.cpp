#include "download/TransferRequest.h"

#include "download/CurlTrust.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <mutex>
#include <string_view>
#include <utility>

namespace {

constexpr long ReceiveBufferBytes = 512 * 1024;

struct Call {
    TransferRequest::Observer *Observer;
    CURL *Curl;
    ReplyHeaders Reply;
    bool ReplySeen = false;
};

void InitialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::int64_t ContentLengthOf(CURL *curl)
{
    curl_off_t length = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        return -1;
    return length;
}

long StatusOf(CURL *curl)
{
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// One header line of the reply; a status line (a new reply, after a redirect or a 100)
// forgets the headers before it.
std::size_t OnHeader(char *data, std::size_t, std::size_t size, void *userData)
{
    auto *call = static_cast<Call *>(userData);
    const std::string_view line(data, size);
    if (line.starts_with("HTTP/")) {
        call->Reply = ReplyHeaders();
        return size;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return size;
    const std::string_view name = Trimmed(line.substr(0, colon));
    const std::string_view value = Trimmed(line.substr(colon + 1));
    if (SameName(name, "ETag"))
        call->Reply.ETag = value;
    else if (SameName(name, "Last-Modified"))
        call->Reply.LastModified = value;
    else if (SameName(name, "Content-Range"))
        call->Reply.ContentRange = value;
    else if (SameName(name, "Accept-Ranges"))
        call->Reply.AcceptsRanges = SameName(value, "bytes");
    return size;
}

void CompleteReply(Call &call)
{
    call.Reply.HttpStatus = StatusOf(call.Curl);
    call.Reply.ContentLength = ContentLengthOf(call.Curl);
}

std::size_t OnWrite(char *data, std::size_t, std::size_t size, void *userData)
{
    auto *call = static_cast<Call *>(userData);
    if (!call->ReplySeen) {
        call->ReplySeen = true;
        CompleteReply(*call);
        if (!call->Observer->OnReply(call->Reply))
            return CURL_WRITEFUNC_ERROR;
    }
    return call->Observer->OnData(data, size) ? size : CURL_WRITEFUNC_ERROR;
}

int OnProgress(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *call = static_cast<Call *>(userData);
    return call->Observer->OnTick() ? 0 : 1;
}

} // namespace

TransferRequest::TransferRequest(const QString &url, const DownloadSettings &settings)
    : ExtraCaFile(settings.ExtraCaFile.toStdString())
{
    InitialiseCurlOnce();
    Curl = curl_easy_init();
    curl_easy_setopt(Curl, CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(Curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(Curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(Curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(Curl, CURLOPT_USERAGENT, "Quorvel");
    curl_easy_setopt(Curl, CURLOPT_CONNECTTIMEOUT_MS, long(settings.ConnectTimeout.count()));
    curl_easy_setopt(Curl, CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
    curl_easy_setopt(Curl, CURLOPT_ERRORBUFFER, ErrorBuffer);
    curl_easy_setopt(Curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(Curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(Curl, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(Curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    CurlTrust::Apply(Curl, ExtraCaFile);
}

TransferRequest::~TransferRequest()
{
    curl_easy_cleanup(Curl);
    curl_slist_free_all(RequestHeaders);
}

TransferRequest::Result TransferRequest::Head(Observer &observer)
{
    curl_easy_setopt(Curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(Curl, CURLOPT_HTTPHEADER, nullptr);
    return Perform(observer);
}

TransferRequest::Result TransferRequest::Get(Observer &observer, std::int64_t offset, const std::string &ifRange,
                                             std::int64_t last)
{
    curl_easy_setopt(Curl, CURLOPT_HTTPGET, 1L);
    curl_slist_free_all(std::exchange(RequestHeaders, nullptr));
    if (offset > 0 || last >= offset) {
        const std::string end = last >= offset ? std::to_string(last) : std::string();
        RequestHeaders =
            curl_slist_append(RequestHeaders, ("Range: bytes=" + std::to_string(offset) + "-" + end).c_str());
        if (!ifRange.empty())
            RequestHeaders = curl_slist_append(RequestHeaders, ("If-Range: " + ifRange).c_str());
    }
    curl_easy_setopt(Curl, CURLOPT_HTTPHEADER, RequestHeaders);
    return Perform(observer);
}

TransferRequest::Result TransferRequest::Perform(Observer &observer)
{
    Call call{&observer, Curl, {}};
    curl_easy_setopt(Curl, CURLOPT_WRITEDATA, &call);
    curl_easy_setopt(Curl, CURLOPT_HEADERDATA, &call);
    curl_easy_setopt(Curl, CURLOPT_XFERINFODATA, &call);
    ErrorBuffer[0] = '\0';
    const CURLcode code = curl_easy_perform(Curl);

    Result result;
    result.CurlCode = code;
    CompleteReply(call);
    result.Reply = call.Reply;
    result.BodyStarted = call.ReplySeen;
    if (code != CURLE_OK)
        result.ErrorText = QString::fromUtf8(ErrorBuffer[0] ? ErrorBuffer : curl_easy_strerror(code));
    return result;
}
