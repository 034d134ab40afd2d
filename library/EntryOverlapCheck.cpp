#include "library/EntryOverlapCheck.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr std::int64_t LocalBytes = 30;

// Where each entry's data end, from the local header's lengths `headerBytes`; INT64_MAX when
// the sum overflows (beyond any file, so beyond the central directory).
std::int64_t DataEnd(const CentralRecord &record, std::int64_t headerBytes)
{
    std::int64_t end = 0;
    if (__builtin_add_overflow(record.LocalHeaderOffset, headerBytes, &end)
        || __builtin_add_overflow(end, record.CompressedSize, &end))
        return INT64_MAX;
    return end;
}

// Neighbours in the order of their offsets: O(n log n) however many entries.
std::optional<ExtractionFailure> RefuseSpans(const CentralDirectory &directory, const std::vector<std::int64_t> &ends,
                                   EntryLimits &limits)
{
    const std::vector<CentralRecord> &records = directory.Records;
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return records[a].LocalHeaderOffset != records[b].LocalHeaderOffset
                   ? records[a].LocalHeaderOffset < records[b].LocalHeaderOffset
                   : a < b;
    });
    limits.DataLimit.assign(records.size(), directory.Start);
    limits.LimitIsDirectory.assign(records.size(), true);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t entry = order[k];
        if (k + 1 < order.size()) {
            const std::size_t next = order[k + 1];
            if (ends[entry] > records[next].LocalHeaderOffset)
                return RefusedEntry(records[entry].Name, EntryRefusal::OverlapsNext, records[next].Name);
            limits.DataLimit[entry] = records[next].LocalHeaderOffset;
            limits.LimitIsDirectory[entry] = false;
        }
        if (ends[entry] > directory.Start)
            return RefusedEntry(records[entry].Name, EntryRefusal::ReachesDirectory);
    }
    return std::nullopt;
}

} // namespace

std::optional<ExtractionFailure> RefuseOverlappingEntries(const CentralDirectory &directory, ArchiveReader &reader,
                                                bool readLocalHeaders, EntryLimits &limits)
{
    const std::vector<CentralRecord> &records = directory.Records;
    if (records.size() >= 2 && std::all_of(records.begin(), records.end(), [&](const CentralRecord &record) {
            return record.LocalHeaderOffset == records.front().LocalHeaderOffset;
        }))
        return FailureOf(ExtractionFault::AllEntriesShareData, std::int64_t(records.size()));

    // First from the central directory alone, so that no local header is read where none can lie.
    std::vector<std::int64_t> ends(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        ends[i] = DataEnd(records[i], LocalBytes + std::int64_t(records[i].Name.size()));
    if (auto refusal = RefuseSpans(directory, ends, limits); refusal || !readLocalHeaders)
        return refusal;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto headerBytes = LocalHeaderBytes(reader, records[i].LocalHeaderOffset);
        if (!headerBytes)
            return RefusedEntry(records[i].Name, EntryRefusal::NoLocalHeader);
        ends[i] = DataEnd(records[i], *headerBytes);
    }
    return RefuseSpans(directory, ends, limits);
}
