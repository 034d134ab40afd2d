#include "session/LocalSettings.h"

#include "catalog/ServiceConstants.h"
#include "platform/PosixFile.h"
#include "platform/TranslatedText.h"
#include "session/GridFile.h"
#include "session/Scramble.h"
#include "session/SessionTexts.h"

#include <QFileInfo>
#include <cmath>

namespace {

const QString CredentialsFile = QString::fromLatin1(ServiceConstants::CredentialsFileName);
const QString ConfigFile = QString::fromLatin1(ServiceConstants::ConfigFileName);
// The platform message box's text when a settings file cannot be read.
constexpr TranslatedText ConfigFileErrorText{"LocalSettings", QT_TRANSLATE_NOOP("LocalSettings", "Can't open config file!")};

// The shapes the two tables are created with.
constexpr int CredentialColumns = 3, CredentialRows = 1;
constexpr int ConfigColumns = 10, ConfigRows = 12;
// The speed limit's name and value, in the column beside the sound switch's; both empty while
// the limit is off, so a file without a limit is the same as an earlier version wrote.
constexpr int SpeedLimitColumn = 1;
const QString SpeedLimitName = QStringLiteral("SpeedLimit");

// The credentials file holds a secret: readable by its owner only.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions Shared = OwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// The password travels through the 8-bit scrambling as Latin-1 text.
QString scramble(const QString &password, const QByteArray &key)
{
    return QString::fromLatin1(ScrambleText(password.toLatin1(), key));
}

QString unscramble(const QString &stored, const QByteArray &key)
{
    return QString::fromLatin1(UnscrambleText(stored.toLatin1(), key));
}

} // namespace

// Runs the same two conversions as saving and loading, without touching the file. A character
// above U+00FF has no Latin-1 form, so such a password comes back different and the comparison
// fails.
bool PasswordSurvivesCredentialsFile(const QString &password, const QByteArray &scrambleKey)
{
    return unscramble(scramble(password, scrambleKey), scrambleKey) == password;
}

LocalSettings::LocalSettings(QByteArray scrambleKey, QObject *parent)
    : QObject(parent), m_scrambleKey(std::move(scrambleKey))
{
}

SavedCredentials LocalSettings::LoadSavedCredentials()
{
    SettingsGrid.clear();
    if (QFileInfo::exists(CredentialsFile)) {
        if (!LoadGridFile(SettingsGrid, CredentialsFile))
            emit configFileError(ConfigFileErrorText.text());
    } else {
        SettingsGrid.resize(CredentialColumns, CredentialRows);
        SettingsGrid.setCell(2, 0, QStringLiteral("N"));
        Save(SettingsGrid, CredentialsFile, OwnerOnly);
    }

    SavedCredentials result;
    if (SettingsGrid.cell(2, 0) == QLatin1String("Y")) {
        result.saved = true;
        result.email = SettingsGrid.cell(0, 0);
        result.password = unscramble(SettingsGrid.cell(1, 0), m_scrambleKey);
    }
    return result;
}

SavedCredentials LocalSettings::SaveCredentials(const QString &email, const QString &password, bool saveChecked)
{
    // After a failed load the table may be smaller than the cells written here.
    SettingsGrid.growTo(CredentialColumns, CredentialRows);
    SavedCredentials shown;
    // A password that comes back changed would make the automatic login fail later.
    if (saveChecked && !PasswordSurvivesCredentialsFile(password, m_scrambleKey)) {
        saveChecked = false;
        shown = {email, password, false, true};
    }
    if (saveChecked) {
        SettingsGrid.setCell(0, 0, email);
        SettingsGrid.setCell(1, 0, scramble(password, m_scrambleKey));
        SettingsGrid.setCell(2, 0, QStringLiteral("Y"));
        shown = {email, password, true};
    } else {
        SettingsGrid.setCell(0, 0, QString());
        SettingsGrid.setCell(1, 0, QString());
        SettingsGrid.setCell(2, 0, QStringLiteral("N"));
    }
    Save(SettingsGrid, CredentialsFile, OwnerOnly);
    return shown;
}

bool LocalSettings::LoadConfig()
{
    ConfigGrid.clear();
    if (QFileInfo::exists(ConfigFile)) {
        if (!LoadGridFile(ConfigGrid, ConfigFile))
            emit configFileError(ConfigFileErrorText.text());
    } else {
        ConfigGrid.resize(ConfigColumns, ConfigRows);
        ConfigGrid.setCell(0, 0, QStringLiteral("Sounds"));
        ConfigGrid.setCell(0, 1, QStringLiteral("Yes"));
        Save(ConfigGrid, ConfigFile, Shared);
    }
    return ConfigGrid.cell(0, 1) == QLatin1String("Yes");
}

void LocalSettings::SaveConfig(bool soundsEnabled, std::optional<double> speedLimitMB)
{
    ConfigGrid.growTo(ConfigColumns, ConfigRows);
    ConfigGrid.setCell(0, 0, QStringLiteral("Sounds"));
    ConfigGrid.setCell(0, 1, soundsEnabled ? QStringLiteral("Yes") : QStringLiteral("No"));
    if (speedLimitMB) {
        const bool on = *speedLimitMB > 0 && std::isfinite(*speedLimitMB);
        ConfigGrid.setCell(SpeedLimitColumn, 0, on ? SpeedLimitName : QString());
        ConfigGrid.setCell(SpeedLimitColumn, 1, on ? QString::number(*speedLimitMB, 'g', 6) : QString());
    }
    Save(ConfigGrid, ConfigFile, Shared);
}

double LocalSettings::SpeedLimitMB() const
{
    if (ConfigGrid.cell(SpeedLimitColumn, 0) != SpeedLimitName)
        return 0;
    bool ok = false;
    const double mb = ConfigGrid.cell(SpeedLimitColumn, 1).toDouble(&ok);
    return ok && mb > 0 && std::isfinite(mb) ? mb : 0;
}

void LocalSettings::RemoveInterruptedSaves()
{
    PosixFile::removeInterruptedReplacements(CredentialsFile);
    PosixFile::removeInterruptedReplacements(ConfigFile);
}

bool LocalSettings::Save(const CellTable &grid, const QString &fileName, QFileDevice::Permissions permissions)
{
    QString reason;
    if (SaveGridFile(grid, fileName, permissions, &reason))
        return true;
    emit saveFailed(SettingsNotSavedLine(fileName, reason));
    return false;
}
