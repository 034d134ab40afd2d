// The service's paths and the launcher's own file and folder names.
#pragma once

#include <QByteArray>
#include <QString>

namespace ServiceConstants {
inline constexpr const char *CredentialsFileName = "Quorvel.dat";
inline constexpr const char *ConfigFileName = "config.dat";
inline constexpr const char *TempFolder = "Temp";
inline constexpr const char *GamesFolder = "Games";
inline constexpr const char *LauncherExeName = "Quorvel.exe";
inline constexpr const char *VersionPrefix = "v";
inline constexpr const char *LoginPath = "/game/login.server.php";
inline constexpr const char *CheckServerPath = "/game/check.server.php";
inline constexpr const char *ChatPath = "/game/chat.php";
inline constexpr const char *DownloadPath = "/download/";

// The service origin: the build setting, or QUORVEL_SERVICE_ORIGIN when set (testing, staging).
QString ServiceOrigin();
// The scramble key of the saved password (a build setting).
QByteArray ScrambleKey();
} // namespace ServiceConstants
