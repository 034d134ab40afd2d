// The "^"-separated version list of the status reply, and the version texts of installers.
#include "session/InstallerTrailer.h"
#include "session/VersionList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    PerGame<QByteArray> serverVersion;
    QString latest;
    ParseVersionList(text, latest, serverVersion);
    // A version that parses prints back as the same text.
    if (const auto version = InstallerTrailer::Version::parse(latest); version && version->text() != latest)
        std::abort();
    return 0;
}
