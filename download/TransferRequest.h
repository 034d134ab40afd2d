// What fetches: one libcurl easy handle for the size query (HEAD) and the transfer (GET)
// of one URL, reused between them so both travel over the same connection.
#pragma once

#include "download/DownloadSettings.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

typedef void CURL;

class TransferRequest {
public:
    // Receives the reply of a transfer; every answer false stops it.
    class Observer {
    public:
        virtual ~Observer() = default;
        // The reply's status and Content-Length (-1 when absent), before its first body byte.
        virtual bool OnReply(long httpStatus, std::int64_t contentLength) = 0;
        virtual bool OnData(const char *data, std::size_t size) = 0;
        // Called often while the request runs, also while no byte arrives.
        virtual bool OnTick() = 0;
    };

    struct Result {
        int CurlCode = 0;            // CURLE_OK when the reply arrived whole
        long HttpStatus = 0;         // 0 when no reply came
        std::int64_t ContentLength = -1;
        bool BodyStarted = false;    // OnReply was called (the reply had a body)
        QString ErrorText;           // libcurl's description when CurlCode is not CURLE_OK
    };

    TransferRequest(const QString &url, const DownloadSettings &settings);
    ~TransferRequest();
    TransferRequest(const TransferRequest &) = delete;
    TransferRequest &operator=(const TransferRequest &) = delete;

    Result Head(Observer &observer);
    Result Get(Observer &observer);

private:
    Result Perform(Observer &observer);

    CURL *Curl;
    std::string ExtraCaFile;
    char ErrorBuffer[256] = {};
};
