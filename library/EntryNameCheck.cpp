#include "library/EntryNameCheck.h"

std::optional<EntryNameFault> RefuseEntryName(std::string_view name)
{
    if (name.empty() || name.size() > MaxEntryNameBytes)
        return EntryNameFault::EmptyOrTooLong;
    if (name.front() == '/')
        return EntryNameFault::Absolute;
    for (const unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            return EntryNameFault::ControlCharacter;
        if (c == '\\')
            return EntryNameFault::Backslash;
        if (c == ':')
            return EntryNameFault::Colon;
    }
    std::string_view rest = name;
    if (rest.back() == '/')
        rest.remove_suffix(1); // a folder entry
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..")
            return EntryNameFault::BadComponent;
        if (slash == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(slash + 1);
    }
}

std::optional<std::string_view> NameInsideAnotherName(const std::unordered_set<std::string_view> &names)
{
    for (std::string_view name : names)
        for (std::size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', slash + 1))
            if (names.count(name.substr(0, slash)))
                return name;
    return std::nullopt;
}

const char *EntryNameFaultWords(EntryNameFault fault)
{
    switch (fault) {
    case EntryNameFault::EmptyOrTooLong:
        return QT_TRANSLATE_NOOP("LibraryTexts", "its name is empty or longer than %1 bytes");
    case EntryNameFault::Absolute:
        return QT_TRANSLATE_NOOP("LibraryTexts", "its name is an absolute path");
    case EntryNameFault::ControlCharacter:
        return QT_TRANSLATE_NOOP("LibraryTexts", "its name holds a control character");
    case EntryNameFault::Backslash:
        return QT_TRANSLATE_NOOP("LibraryTexts", "its name holds a backslash");
    case EntryNameFault::Colon:
        return QT_TRANSLATE_NOOP("LibraryTexts", "its name holds a colon");
    case EntryNameFault::BadComponent:
        return QT_TRANSLATE_NOOP("LibraryTexts", "its name has an empty, \".\" or \"..\" component");
    }
    return "";
}

QString EntryNameFaultText(EntryNameFault fault, const QString &words)
{
    return fault == EntryNameFault::EmptyOrTooLong ? words.arg(MaxEntryNameBytes) : words;
}

QString EntryNameFaultText(EntryNameFault fault)
{
    return EntryNameFaultText(fault, QString::fromLatin1(EntryNameFaultWords(fault)));
}
