// What fetches: one libcurl easy handle (libcurl loaded at the first one, see CurlLibrary.h) for the size query (HEAD) and the transfer (GET)
// of one URL, reused between them so both travel over the same connection. A GET may ask
// for the rest of the file from an offset (Range), guarded by a validator (If-Range).
#pragma once

#include "download/DownloadSettings.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

typedef void CURL;
struct curl_slist;
struct CurlLibrary;

// What a reply said before its body: the status and the headers a download decides on.
struct ReplyHeaders {
    long HttpStatus = 0;
    std::int64_t ContentLength = -1; // -1 when absent
    std::string ETag;                // as sent, quotes included; empty when absent
    std::string LastModified;
    std::string ContentRange;        // of a 206 reply
    bool AcceptsRanges = false;      // "Accept-Ranges: bytes"
};

class TransferRequest {
public:
    // Receives the reply of a transfer; every answer false stops it.
    class Observer {
    public:
        virtual ~Observer() = default;
        // The reply's status and headers, before its first body byte.
        virtual bool OnReply(const ReplyHeaders &reply) = 0;
        virtual bool OnData(const char *data, std::size_t size) = 0;
        // Called often while the request runs, also while no byte arrives.
        virtual bool OnTick() = 0;
    };

    struct Result {
        int CurlCode = 0;            // CURLE_OK when the reply arrived whole
        ReplyHeaders Reply;          // HttpStatus 0 when no reply came
        bool BodyStarted = false;    // OnReply was called (the reply had a body)
        QString ErrorText;           // libcurl's description when CurlCode is not CURLE_OK
    };

    TransferRequest(const QString &url, const DownloadSettings &settings);
    ~TransferRequest();
    TransferRequest(const TransferRequest &) = delete;
    TransferRequest &operator=(const TransferRequest &) = delete;

    Result Head(Observer &observer);
    // The whole file, or from `offset` on (offset > 0) when the file still has the validator
    // `ifRange` (an ETag or a Last-Modified date); the server may answer with the whole file.
    // With `last` >= offset, only the bytes from `offset` to `last` (inclusive) are asked for.
    Result Get(Observer &observer, std::int64_t offset = 0, const std::string &ifRange = {}, std::int64_t last = -1);

private:
    Result Perform(Observer &observer);

    const CurlLibrary *Api = nullptr; // null where libcurl could not be loaded
    CURL *Curl = nullptr;
    std::string Unavailable;         // why there is no handle
    curl_slist *RequestHeaders = nullptr;
    std::string ExtraCaFile;
    char ErrorBuffer[256] = {};
};
