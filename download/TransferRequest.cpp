#include "download/TransferRequest.h"

#include "download/CurlTrust.h"

#include <curl/curl.h>
#include <mutex>

namespace {

constexpr long ReceiveBufferBytes = 512 * 1024;

struct Call {
    TransferRequest::Observer *Observer;
    CURL *Curl;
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

std::size_t OnWrite(char *data, std::size_t, std::size_t size, void *userData)
{
    auto *call = static_cast<Call *>(userData);
    if (!call->ReplySeen) {
        call->ReplySeen = true;
        if (!call->Observer->OnReply(StatusOf(call->Curl), ContentLengthOf(call->Curl)))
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
    CurlTrust::Apply(Curl, ExtraCaFile);
}

TransferRequest::~TransferRequest()
{
    curl_easy_cleanup(Curl);
}

TransferRequest::Result TransferRequest::Head(Observer &observer)
{
    curl_easy_setopt(Curl, CURLOPT_NOBODY, 1L);
    return Perform(observer);
}

TransferRequest::Result TransferRequest::Get(Observer &observer)
{
    curl_easy_setopt(Curl, CURLOPT_HTTPGET, 1L);
    return Perform(observer);
}

TransferRequest::Result TransferRequest::Perform(Observer &observer)
{
    Call call{&observer, Curl};
    curl_easy_setopt(Curl, CURLOPT_WRITEDATA, &call);
    curl_easy_setopt(Curl, CURLOPT_XFERINFODATA, &call);
    ErrorBuffer[0] = '\0';
    const CURLcode code = curl_easy_perform(Curl);

    Result result;
    result.CurlCode = code;
    result.HttpStatus = StatusOf(Curl);
    result.ContentLength = ContentLengthOf(Curl);
    result.BodyStarted = call.ReplySeen;
    if (code != CURLE_OK)
        result.ErrorText = QString::fromUtf8(ErrorBuffer[0] ? ErrorBuffer : curl_easy_strerror(code));
    return result;
}
