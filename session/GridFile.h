// The settings file format: little-endian int32 column count C, int32 row count R, then C x R
// cells column by column, each an int32 length in UTF-16 code units and the UTF-16LE text.
#pragma once

#include "session/CellTable.h"

#include <QFileDevice>
#include <QString>

// The table in the file format.
QByteArray GridFileBytes(const CellTable &table);

// Replaces the file whole or not at all (see PosixFile::replaceFile): a full disk or a crash
// never leaves it truncated. Returns false, the old file untouched and *error saying why, when
// the new content could not be written.
bool SaveGridFile(const CellTable &table, const QString &fileName,
                  QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                      | QFileDevice::ReadGroup | QFileDevice::ReadOther,
                  QString *error = nullptr);

// Reads the file into the (emptied) table. On any failure (missing or unreadable file,
// negative or impossible counts or lengths, a file that ends early) returns false; the table
// then has the announced shape as far as it could be read, and the unread cells are empty.
// Never allocates more than the file can hold; a file over 1 MiB or a table of more than
// 10,000 cells counts as damaged.
bool LoadGridFile(CellTable &table, const QString &fileName);
