#include "library/EntryRangeFetch.h"

#include "download/TransferRequest.h"
#include "library/EntryStreamWriter.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <tuple>

namespace {

// Receives one range into its entries, refusing a reply that is not that range.
struct RangeReceiver : TransferRequest::Observer {
    const std::atomic<bool> &Stop;
    EntryStreamWriter &Writer;
    std::string ExpectedRange;
    std::int64_t Expected = 0;
    std::int64_t Received = 0;
    std::atomic<std::int64_t> &Fetched;
    const std::function<void()> &Report;
    std::chrono::steady_clock::time_point LastReport = std::chrono::steady_clock::now();
    bool WrongReply = false;
    long Status = 0;

    RangeReceiver(const std::atomic<bool> &stop, EntryStreamWriter &writer, std::atomic<std::int64_t> &fetched,
                  const std::function<void()> &report)
        : Stop(stop), Writer(writer), Fetched(fetched), Report(report) {}

    bool OnReply(const ReplyHeaders &reply) override
    {
        Status = reply.HttpStatus;
        WrongReply = reply.HttpStatus != 206 || reply.ContentRange != ExpectedRange
                  || (reply.ContentLength >= 0 && reply.ContentLength != Expected);
        return !WrongReply && !Stop;
    }
    bool OnData(const char *data, std::size_t size) override
    {
        Received += std::int64_t(size);
        Fetched += std::int64_t(size);
        if (Received > Expected) {
            WrongReply = true;
            return false;
        }
        return Writer.Feed(data, size) && !Stop;
    }
    bool OnTick() override
    {
        const auto now = std::chrono::steady_clock::now();
        if (Report && now - LastReport >= std::chrono::milliseconds(50)) {
            LastReport = now;
            Report();
        }
        return !Stop;
    }
};

} // namespace

std::vector<EntryRange> PlanEntryRanges(const GameManifest &manifest, std::vector<std::size_t> files)
{
    std::sort(files.begin(), files.end(), [&](std::size_t a, std::size_t b) {
        const ManifestFile &x = manifest.Files[a], &y = manifest.Files[b];
        return std::tie(x.Archive, x.EntryOffset) < std::tie(y.Archive, y.EntryOffset);
    });
    std::vector<EntryRange> ranges;
    for (std::size_t index : files) {
        const ManifestFile &file = manifest.Files[index];
        if (!ranges.empty() && ranges.back().Archive == file.Archive
            && file.EntryOffset - ranges.back().End <= CoalesceGapBytes) {
            ranges.back().End = std::max(ranges.back().End, file.EntryLimit);
            ranges.back().Files.push_back(index);
            continue;
        }
        ranges.push_back({file.Archive, file.EntryOffset, file.EntryLimit, {index}});
    }
    return ranges;
}

std::int64_t RangeBytes(const std::vector<EntryRange> &ranges)
{
    std::int64_t bytes = 0;
    for (const EntryRange &range : ranges)
        bytes += range.End - range.Start;
    return bytes;
}

std::optional<RangeFetchFailure> FetchEntryRanges(const RangeFetch &fetch, const std::vector<EntryRange> &ranges)
{
    for (const EntryRange &range : ranges) {
        const ManifestArchive &archive = fetch.Manifest.Archives[range.Archive];
        std::vector<EntryStreamWriter::Entry> entries;
        for (std::size_t index : range.Files)
            entries.push_back({&fetch.Manifest.Files[index], fetch.StagedName(index)});
        EntryStreamWriter writer(fetch.StagingFd, range.Start, std::move(entries));
        RangeReceiver receiver(fetch.Stop, writer, fetch.Fetched, fetch.Report);
        receiver.Expected = range.End - range.Start;
        receiver.ExpectedRange = "bytes " + std::to_string(range.Start) + "-" + std::to_string(range.End - 1) + "/"
                               + std::to_string(archive.Validators.Length);
        const TransferRequest::Result get =
            fetch.RequestFor(range.Archive).Get(receiver, range.Start, archive.Validators.IfRange(), range.End - 1);
        if (fetch.Report)
            fetch.Report();
        if (fetch.Stop)
            return RangeFetchFailure{RangeFetchFault::Cancelled, {}, 0, {}};
        if (receiver.WrongReply)
            return RangeFetchFailure{RangeFetchFault::BadReply, {}, receiver.Status, {}};
        if (const auto fault = writer.Failure())
            return RangeFetchFailure{*fault == EntryFault::WriteFailed ? RangeFetchFault::StagingFailed
                                                                       : RangeFetchFault::EntryDamaged,
                                     writer.FailedPath(), 0, {}};
        if (get.CurlCode != CURLE_OK)
            return RangeFetchFailure{RangeFetchFault::Transport, {}, 0, get.ErrorText};
        if (receiver.Received != receiver.Expected || !writer.Finished())
            return RangeFetchFailure{RangeFetchFault::BadReply, {}, receiver.Status, {}};
    }
    return std::nullopt;
}
