/*
 * Turns untrusted chat text into single-line messages and builds the lines that clients show. The
 * prefix tells the kinds apart: "[Trade] Ann: hi" is a channel line, "[w] Ann: hi" a whisper and
 * "* hi" a notice.
 */
#include "service/ChatText.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>

namespace service {

std::optional<std::string> CleanChatMessage(std::string_view text)
{
    // Stateless makes a sequence cut off at the end an error instead of input to be continued
    // later.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString message = decoder(QByteArrayView(text.data(), qsizetype(text.size())));
    if (decoder.hasError())
        return std::nullopt;
    for (QChar &c : message)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    // Trimming follows the replacement, so a message of line breaks alone becomes empty and is
    // refused. The size counts UTF-16 units: an emoji outside the basic plane takes two of the
    // 500.
    message = message.trimmed();
    if (message.isEmpty() || message.size() > LongestChatMessage)
        return std::nullopt;
    return message.toStdString();
}

bool ValidChannelName(std::string_view name)
{
    return !name.empty() && name.size() <= 24 && name != "w"
           && std::all_of(name.begin(), name.end(),
                          [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

bool SameUserName(std::string_view a, std::string_view b)
{
    // The sizes must be compared first, since std::equal reads as many characters from b as a
    // holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string ChannelLine(std::string_view channel, std::string_view sender, std::string_view message)
{
    return "[" + std::string(channel) + "] " + std::string(sender) + ": " + std::string(message);
}

std::string WhisperLine(std::string_view sender, std::string_view message)
{
    return "[w] " + std::string(sender) + ": " + std::string(message);
}

std::string WhisperEchoLine(std::string_view recipient, std::string_view message)
{
    return "[w] to " + std::string(recipient) + ": " + std::string(message);
}

std::string NoticeLine(std::string_view text)
{
    return "* " + std::string(text);
}

} // namespace service
