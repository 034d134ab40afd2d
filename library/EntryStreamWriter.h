// Writes archive entries out of a stretch of their archive as its bytes arrive (a repair's
// range fetch): each entry's local header is checked against its manifest line, its data
// inflated (or copied, when stored) into a staging file, and its size and CRC-32 checked as
// the last byte is written. Bytes between the entries are passed over.
#pragma once

#include "library/GameManifest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class EntryFault {
    HeaderDiffers, // no local header where the manifest says, or another name or method
    DataDiffers,   // the data does not inflate to the manifest's size and CRC-32
    WriteFailed,   // the staging file could not be written
};

class EntryStreamWriter {
public:
    struct Entry {
        const ManifestFile *File = nullptr;
        std::string StagedName; // its file in the staging folder
    };

    // `entries` lie in the stretch starting at archive offset `start`, in the order of their
    // offsets; only stored and deflated entries (see Writes()).
    EntryStreamWriter(int stagingFd, std::int64_t start, std::vector<Entry> entries);
    ~EntryStreamWriter();

    static bool Writes(std::uint16_t method);

    // The next bytes of the stretch; false once a fault stopped the writing.
    bool Feed(const char *data, std::size_t size);
    // Every entry was written whole and checked.
    bool Finished() const { return Next == Entries.size() && !Fault; }
    std::optional<EntryFault> Failure() const { return Fault; }
    // The path of the entry the fault is in.
    const std::string &FailedPath() const { return FaultPath; }

private:
    enum class Step { Before, Header, NameAndExtra, Data };
    bool Fail(EntryFault fault);
    bool StartData();
    bool Write(const unsigned char *data, std::size_t size);
    bool TakeData(const unsigned char *data, std::size_t size);
    bool EndEntry();

    struct Inflater;
    int StagingFd;
    std::int64_t Position;
    std::vector<Entry> Entries;
    std::size_t Next = 0;
    Step At = Step::Before;
    std::string Header;
    std::size_t HeaderWanted = 0;
    std::int64_t DataLeft = 0;
    std::int64_t Written = 0;
    std::uint32_t Crc = 0;
    int Fd = -1;
    std::unique_ptr<Inflater> Inflate;
    std::optional<EntryFault> Fault;
    std::string FaultPath;
};
