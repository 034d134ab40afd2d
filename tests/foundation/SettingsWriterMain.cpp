// Writes both settings files in the current directory over and over, as the launcher does at
// a login and at exit, until it is killed. Prints "writing" once the first pair is saved.
#include "session/LocalSettings.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LocalSettings settings("Qv7#kR2!pZ9@wL4$mN8%tB3^xC6&");
    settings.LoadSavedCredentials();
    settings.LoadConfig();
    for (unsigned long round = 0;; ++round) {
        const QString n = QString::number(round % 1000);
        settings.SaveCredentials(QStringLiteral("player%1@example.org").arg(n), QStringLiteral("pw-%1").arg(n), true);
        settings.SaveConfig(round % 2 == 0);
        if (round == 0) {
            std::puts("writing");
            std::fflush(stdout);
        }
    }
}
