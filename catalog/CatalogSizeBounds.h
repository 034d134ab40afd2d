// How large a game's archive and installed files may be, from its catalog row. The catalog
// rounds its sizes and a new release may grow a little, so each bound leaves a margin; far
// beyond it, an archive or download is refused before it fills the disk.
#pragma once

#include <QByteArrayView>
#include <cstdint>

namespace CatalogSizeBounds {

// Whole megabytes of a catalog size text (decimal digits, surrounding blanks allowed), or -1.
std::int64_t WholeMB(QByteArrayView text);

// The most bytes a size of `sizeMB` may really be: a quarter more plus 100 MiB. A size that
// is not a whole number gives the margin alone.
std::int64_t MaxBytesFor(QByteArrayView sizeMB);

} // namespace CatalogSizeBounds
