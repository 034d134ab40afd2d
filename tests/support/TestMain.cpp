// Main of the GoogleTest programs: a Qt application object for the core's Qt types, and
// Qt's test mode for standard paths so that no test touches a real profile.
#include <QByteArray>
#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // NAME=VALUE pairs separated by "|", set by the build.
    for (const QByteArray &line : QByteArray(QUORVEL_TEST_ENV).split('|')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && qEnvironmentVariableIsEmpty(line.left(equals).constData()))
            qputenv(line.left(equals).constData(), line.mid(equals + 1));
    }
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
