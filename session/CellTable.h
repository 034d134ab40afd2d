// A rectangular table of text cells, addressed (column, row) from 0: the in-memory form of
// the two settings files.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class CellTable {
public:
    int columnCount() const { return m_columns.size(); }
    int rowCount() const { return m_rows; }

    // Removes every column (the table is then 0 x rowCount, as the grid control behaves).
    void clear() { m_columns.clear(); }
    // Reshapes the table; cells inside both shapes keep their text, new cells are empty.
    void resize(int columns, int rows);
    // Grows the table to at least this shape, keeping every cell.
    void growTo(int columns, int rows);

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);

private:
    QVector<QStringList> m_columns;
    int m_rows = 0;
};
