#include "download/DownloadSettings.h"

DownloadSettings DownloadSettings::FromEnvironment()
{
    DownloadSettings settings;
    settings.ExtraCaFile = qEnvironmentVariable("QUORVEL_CA_FILE");
    return settings;
}
