// How large a game's archive and installed files may be, from its catalog row. The catalog
// rounds its sizes and a new release may grow a little, so each bound leaves a margin; far
// beyond it, an archive or download is refused before it fills the disk.
#pragma once

#include <cstdint>

namespace CatalogSizeBounds {

// The most bytes a size of `sizeMB` may really be: a quarter more plus 100 MiB. A negative
// size gives the margin alone.
std::int64_t MaxBytesFor(std::int32_t sizeMB);

} // namespace CatalogSizeBounds
