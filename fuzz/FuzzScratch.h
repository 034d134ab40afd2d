// A private scratch folder per fuzzing process, for parsers that read files.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace FuzzScratch {

// The process's scratch folder (made on first use, removed at exit).
const QString &Folder();

// Replaces Folder()/name with the bytes; returns its path.
QString WriteFile(const QString &name, const std::uint8_t *data, std::size_t size);

// Makes the folder exist and be empty.
void EmptyFolder(const QString &path);

} // namespace FuzzScratch
