#include "session/ServerStatus.h"

#include "session/ReplyText.h"
#include "session/VersionList.h"

#include <algorithm>

namespace {

// Zero-based starts and lengths of the fixed positions of the reply.
constexpr qsizetype LogOutAt = 4, LogOutLength = 3;
// In "ON!|LO|0012|005|..." AdCount reads "0012" as 12 and NewsCount "005" as 5; the characters at
// 11 and 15 are skipped unchecked.
constexpr qsizetype AdCountAt = 7, AdCountLength = 4;
constexpr qsizetype NewsCountAt = 12, NewsCountLength = 3;
constexpr qsizetype VersionListAt = 16;

// Digits only, at least one; anything else leaves target unchanged.
template <typename Int>
void ReadDecimalCount(QStringView text, Int &target)
{
    // Stricter than toInt, which would also take a sign or surrounding blanks. A reply that ends
    // too early gives an empty view and so keeps the old count.
    const bool decimal = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    // The callers pass at most four digits for 32 bits and three for 16 bits, so the cast cannot
    // overflow.
    if (decimal)
        target = static_cast<Int>(text.toInt());
}

} // namespace

StatusReplyEffects ServerStatus::readStatusReply(const QString &reply,
                                                 const QString &launcherVersion, bool loggedIn)
{
    StatusReplyEffects effects;
    QString versionList;
    if (ReplyStartsWith(reply, QLatin1StringView("ON!|"))) {
        ServerState = QStringLiteral("ON");
        versionList = reply.mid(VersionListAt);
        // Judged on the previous reply's version, before this reply's list is read.
        effects.rearmAutoLogIn =
            LatestLauncherVersion == launcherVersion && LatestLauncherVersion != UnknownVersion;
    } else if (ReplyStartsWith(reply, QLatin1StringView("OFF|"))) {
        ServerState = QStringLiteral("OFF");
        versionList = reply.mid(VersionListAt);
    } else {
        ServerState = QStringLiteral("Error");
        versionList = UnknownVersion;
    }

    const QStringView text(reply);
    ReadDecimalCount(text.mid(AdCountAt, AdCountLength), AdCount);
    ReadDecimalCount(text.mid(NewsCountAt, NewsCountLength), NewsCount);
    effects.forceLogOut =
        loggedIn && text.mid(LogOutAt, LogOutLength) == QLatin1StringView("LO|");

    ParseVersionList(versionList, LatestLauncherVersion, ServerVersion);
    return effects;
}

void ServerStatus::readTimeout()
{
    ServerState = QStringLiteral("Error");
    // Also delays the re-arm: the next "ON!|" reply still finds "Unknown" here, so only a later
    // one can arm the automatic login.
    LatestLauncherVersion = UnknownVersion;
}
