#include "download/TransferRequest.h"

#include "download/CurlLibrary.h"
#include "download/CurlTrust.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace {

constexpr long ReceiveBufferBytes = 512 * 1024;

struct Call {
    TransferRequest::Observer *Observer;
    const CurlLibrary *Api;
    CURL *Curl;
    ReplyHeaders Reply;
    bool ReplySeen = false;
};

std::int64_t ContentLengthOf(const CurlLibrary &api, CURL *curl)
{
    curl_off_t length = -1;
    if (api.EasyGetinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        return -1;
    return length;
}

long StatusOf(const CurlLibrary &api, CURL *curl)
{
    long status = 0;
    api.EasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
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
    // curl passes an item size of 1, so the last count alone is the length in bytes. The line has
    // no terminating null.
    auto *call = static_cast<Call *>(userData);
    const std::string_view line(data, size);
    if (line.starts_with("HTTP/")) {
        call->Reply = ReplyHeaders();
        return size;
    }
    // The first colon parts name from value, since a date such as 10:20:30 holds more of them. The
    // blank line that ends the headers has none and is skipped.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return size;
    const std::string_view name = Trimmed(line.substr(0, colon));
    const std::string_view value = Trimmed(line.substr(colon + 1));
    // Assigning copies the value, which is needed because curl's line buffer is valid only during
    // this call.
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
    call.Reply.HttpStatus = StatusOf(*call.Api, call.Curl);
    call.Reply.ContentLength = ContentLengthOf(*call.Api, call.Curl);
}

std::size_t OnWrite(char *data, std::size_t, std::size_t size, void *userData)
{
    auto *call = static_cast<Call *>(userData);
    if (!call->ReplySeen) {
        // Set before the observer is asked, so BodyStarted is true even when OnReply refuses the
        // reply.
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
    // A non-zero return ends the request with CURLE_ABORTED_BY_CALLBACK, a refusal in OnWrite with
    // CURLE_WRITE_ERROR.
    return call->Observer->OnTick() ? 0 : 1;
}

} // namespace

TransferRequest::TransferRequest(const QString &url, const DownloadSettings &settings)
    : ExtraCaFile(settings.ExtraCaFile.toStdString())
{
    Api = CurlLibrary::Load(&Unavailable);
    if (Api)
        Curl = Api->EasyInit();
    if (!Curl) {
        if (Unavailable.empty())
            Unavailable = "libcurl made no handle";
        return;
    }
    Api->EasySetopt(Curl, CURLOPT_URL, url.toUtf8().constData());
    Api->EasySetopt(Curl, CURLOPT_PROTOCOLS_STR, "https");
    Api->EasySetopt(Curl, CURLOPT_FOLLOWLOCATION, 0L);
    Api->EasySetopt(Curl, CURLOPT_NOSIGNAL, 1L);
    Api->EasySetopt(Curl, CURLOPT_USERAGENT, "Quorvel");
    Api->EasySetopt(Curl, CURLOPT_CONNECTTIMEOUT_MS, long(settings.ConnectTimeout.count()));
    Api->EasySetopt(Curl, CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
    Api->EasySetopt(Curl, CURLOPT_ERRORBUFFER, ErrorBuffer);
    Api->EasySetopt(Curl, CURLOPT_NOPROGRESS, 0L);
    Api->EasySetopt(Curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    Api->EasySetopt(Curl, CURLOPT_WRITEFUNCTION, &OnWrite);
    Api->EasySetopt(Curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    CurlTrust::Apply(*Api, Curl, ExtraCaFile);
}

TransferRequest::~TransferRequest()
{
    if (Curl) {
        Api->EasyCleanup(Curl);
        Api->SlistFreeAll(RequestHeaders);
    }
}

TransferRequest::Result TransferRequest::Head(Observer &observer)
{
    if (!Curl)
        return Perform(observer);
    Api->EasySetopt(Curl, CURLOPT_NOBODY, 1L);
    Api->EasySetopt(Curl, CURLOPT_HTTPHEADER, nullptr);
    return Perform(observer);
}

TransferRequest::Result TransferRequest::Get(Observer &observer, std::int64_t offset, const std::string &ifRange,
                                             std::int64_t last)
{
    if (!Curl)
        return Perform(observer);
    Api->EasySetopt(Curl, CURLOPT_HTTPGET, 1L);
    Api->SlistFreeAll(std::exchange(RequestHeaders, nullptr));
    if (offset > 0 || last >= offset) {
        const std::string end = last >= offset ? std::to_string(last) : std::string();
        RequestHeaders =
            Api->SlistAppend(RequestHeaders, ("Range: bytes=" + std::to_string(offset) + "-" + end).c_str());
        if (!ifRange.empty())
            RequestHeaders = Api->SlistAppend(RequestHeaders, ("If-Range: " + ifRange).c_str());
    }
    Api->EasySetopt(Curl, CURLOPT_HTTPHEADER, RequestHeaders);
    return Perform(observer);
}

TransferRequest::Result TransferRequest::Perform(Observer &observer)
{
    if (!Curl) {
        Result failed;
        failed.CurlCode = CURLE_FAILED_INIT;
        failed.ErrorText = QString::fromStdString(Unavailable);
        return failed;
    }
    Call call{&observer, Api, Curl, {}};
    Api->EasySetopt(Curl, CURLOPT_WRITEDATA, &call);
    Api->EasySetopt(Curl, CURLOPT_HEADERDATA, &call);
    Api->EasySetopt(Curl, CURLOPT_XFERINFODATA, &call);
    ErrorBuffer[0] = '\0';
    const CURLcode code = Api->EasyPerform(Curl);

    Result result;
    result.CurlCode = code;
    CompleteReply(call);
    result.Reply = call.Reply;
    result.BodyStarted = call.ReplySeen;
    if (code != CURLE_OK)
        result.ErrorText = QString::fromUtf8(ErrorBuffer[0] ? ErrorBuffer : Api->EasyStrerror(code));
    return result;
}
