// The reader of a game's playtime file: whatever the text, it returns; an accepted playtime is
// in bounds, written out it reads back the same, and a session added to it stays in bounds.
#include "library/Playtime.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto read = GamePlaytime::Read(text);
    if (!read)
        return 0;
    if (read->TotalSeconds < 0 || read->TotalSeconds > GamePlaytime::MaxTotalSeconds)
        std::abort();
    if (GamePlaytime::Read(GamePlaytime::Write(*read)) != read)
        std::abort();
    const auto hour = std::chrono::system_clock::time_point(std::chrono::hours(500000));
    const Playtime after = GamePlaytime::AddSession(*read, {hour, hour + std::chrono::hours(1)});
    if (after.TotalSeconds < read->TotalSeconds || after.TotalSeconds > GamePlaytime::MaxTotalSeconds)
        std::abort();
    return 0;
}
