// The names an archive entry may have to be written inside a game folder.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_set>

inline constexpr std::size_t MaxEntryNameBytes = 4096;

enum class EntryNameFault {
    EmptyOrTooLong,   // none, or more than MaxEntryNameBytes
    Absolute,
    ControlCharacter,
    Backslash,
    Colon,
    BadComponent,     // an empty, "." or ".." component
};

// Why `name` (raw bytes of the archive, a folder entry ends in "/") cannot be written inside
// a folder, or nothing when it can: 1 to 4096 bytes, relative, "/" as the only separator,
// no empty, "." or ".." component, no backslash, no ":" and no control character.
std::optional<EntryNameFault> RefuseEntryName(std::string_view name);

// The rule's words ("its name holds a colon"): the one wording, for the library's texts and
// for the messages of the version manifest's writer, which the service shows in English.
QString EntryNameFaultText(EntryNameFault fault);
// The English source of those words, marked for the launcher's "LibraryTexts" translations,
// and the words (English or translated) with the name limit filled in.
const char *EntryNameFaultWords(EntryNameFault fault);
QString EntryNameFaultText(EntryNameFault fault, const QString &words);

// The first of `names` whose folder ("a" of "a/b") is another of the names, or nothing: one
// version of a game cannot hold both, whichever manifest lists them.
std::optional<std::string_view> NameInsideAnotherName(const std::unordered_set<std::string_view> &names);
