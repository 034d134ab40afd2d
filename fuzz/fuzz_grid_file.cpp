// The settings cell-table file: read, and when read, written and read back the same.
#include "FuzzScratch.h"
#include "session/GridFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = FuzzScratch::WriteFile(QStringLiteral("Quorvel.dat"), data, size);
    CellTable table;
    if (!LoadGridFile(table, path))
        return 0;
    const QString copy = path + QStringLiteral(".copy");
    // Whatever LoadGridFile accepts, SaveGridFile has to be able to write, so a refusal counts as
    // a finding.
    if (!SaveGridFile(table, copy))
        std::abort();
    CellTable reread;
    // The dimensions are compared first, because the loop below takes its bounds from the first
    // table and uses them on both.
    if (!LoadGridFile(reread, copy) || reread.columnCount() != table.columnCount()
        || reread.rowCount() != table.rowCount())
        std::abort();
    for (int column = 0; column < table.columnCount(); ++column)
        for (int row = 0; row < table.rowCount(); ++row)
            if (reread.cell(column, row) != table.cell(column, row))
                std::abort();
    return 0;
}
