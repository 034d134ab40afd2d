// Entries that share their data, the trick of archives that inflate to far more than the
// sum of their sizes: refused from where each entry's local header and data lie.
#pragma once

#include "library/CentralDirectory.h"
#include "library/ExtractionFailure.h"

#include <cstdint>
#include <optional>
#include <vector>

class ArchiveReader;

struct EntryLimits {
    // Per central record: how far its data may reach (where the next entry's local header
    // begins, or the central directory), and whether that is the central directory.
    std::vector<std::int64_t> DataLimit;
    std::vector<bool> LimitIsDirectory;
};

// Refuses the archive when all its entries (two or more) start at one offset, when an entry's
// data reach over the next entry (its local header or its data), or into the central
// directory. Each entry's span runs from its local header to the end of its data: with
// `readLocalHeaders`, the lengths come from the local headers themselves (then read, each
// once); without, from the central record, its name and no extra field (the least a local
// header can hold: an archive still downloading, checked again header by header as they
// arrive). Fills `limits` when nothing is refused.
std::optional<ExtractionFailure> RefuseOverlappingEntries(const CentralDirectory &directory, ArchiveReader &reader,
                                                bool readLocalHeaders, EntryLimits &limits);
