// What the session window tests share: a launcher pointed at a service origin, in a fresh
// current folder, with its sounds and console lines recorded in the order they happen.
#pragma once

#include "tests/support/LauncherWindow.h"
#include "tests/support/ScriptedHttpsPeer.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Generous limits: the guard timers run for 2.1 s and 3.1 s and the keep-alive every 3 s;
// a loaded machine must not fail a test.
inline constexpr int ReplyLimitMs = 20000;

// The service origin and the extra authority every client and the web view trust; takes
// effect for windows made afterwards.
void PointLauncherAt(const QString &origin, const QString &authorityFile);

// "sound:SndError", "line:Wrong Username or Password!", ... in the order they happened.
class EventLog : public QObject {
public:
    explicit EventLog(TMainForm &form);
    QStringList events;
    QStringList lines() const;
    void clear() { events.clear(); }
};

// A fresh current folder per test, left again afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

// A scripted peer as the service, and a launcher pointed at it in a fresh current folder.
// Paths answer as scripted before start(); unscripted chat requests get an empty reply.
struct PeerBackedLauncher {
    PeerBackedLauncher();
    TMainForm &start();

    ScratchFolder folder;
    ScriptedHttpsPeer peer;
    std::unique_ptr<LauncherWindow> launcher; // made by start()
    std::unique_ptr<EventLog> log;
};

// Enters a line in the chat input as a player does: Enter, the text, Enter.
void TypeChatLine(TMainForm &form, const QString &line);

// As the program's own entry: the advertisement plugin sets up the web engine's shared
// context itself when it is first loaded. The tests run the web engine without its sandbox,
// which cannot run as root (as CI runs them).
#define QUORVEL_SESSION_TEST_MAIN(TestClass)                                                 \
    int main(int argc, char **argv)                                                          \
    {                                                                                        \
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                                         \
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");                              \
        QApplication app(argc, argv);                                                        \
        QStandardPaths::setTestModeEnabled(true);                                            \
        TestClass test;                                                                      \
        return QTest::qExec(&test, argc, argv);                                              \
    }
