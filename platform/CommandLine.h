// The launcher's command line: a player starts it without arguments; --version and --help
// answer on standard output and end at once, without a window and without the one-launcher
// lock, so they work while a launcher runs.
#pragma once

#include <QString>
#include <QStringList>

struct LauncherCommand {
    enum class Action { Start, PrintAndExit, Refuse };
    Action action = Action::Start;
    QString text;   // what to print for PrintAndExit (standard output) and Refuse (standard error)
    int exitCode = 0;
};

// `arguments` as the program received them, its own name first.
LauncherCommand ParseCommandLine(const QStringList &arguments, const QString &version);
