/*
 * Keeps a table of strings column by column, with the row count held apart so that it survives
 * having no columns; reads outside it give a null string and writes there do nothing.
 */
#include "session/CellTable.h"

#include <algorithm>

void CellTable::resize(int columns, int rows)
{
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    m_columns.resize(columns);
    for (QStringList &column : m_columns)
        column.resize(rows);
    m_rows = rows;
}

void CellTable::growTo(int columns, int rows)
{
    // Neither side shrinks: growTo(2, 5) on 3 columns by 4 rows gives 3 by 5.
    resize(std::max(columns, columnCount()), std::max(rows, rowCount()));
}

QString CellTable::cell(int column, int row) const
{
    if (column < 0 || column >= columnCount() || row < 0 || row >= m_rows)
        return {};
    return m_columns[column][row];
}

void CellTable::setCell(int column, int row, const QString &text)
{
    if (column < 0 || column >= columnCount() || row < 0 || row >= m_rows)
        return;
    m_columns[column][row] = text;
}
