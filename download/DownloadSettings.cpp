/*
 * Takes the default download limits and reads the extra authorities file's path from the
 * environment.
 */
#include "download/DownloadSettings.h"

#include "platform/TlsTrust.h"

DownloadSettings DownloadSettings::FromEnvironment()
{
    DownloadSettings settings;
    settings.ExtraCaFile = qEnvironmentVariable(TlsTrust::ExtraCaFileVariable);
    return settings;
}
