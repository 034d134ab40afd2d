/*
 * Turns the argument list into one LauncherCommand and leaves the printing and exiting to the
 * caller. Arguments are read left to right and the first one that decides wins: "--version --foo"
 * prints the version, while "--foo --version" is refused.
 */
#include "platform/CommandLine.h"

namespace {
QString HelpText(const QString &program)
{
    return QStringLiteral("Usage: %1 [--version] [--help]\n"
                          "Quorvel game launcher: log in, install, play, update and delete games, chat.\n"
                          "\n"
                          "  --version  print the launcher's version and exit\n"
                          "  --help     print this text and exit\n"
                          "\n"
                          "Started without options, it opens the launcher window; a second start brings\n"
                          "the running launcher's window to the front. The player's files live in the\n"
                          "current folder.\n")
        .arg(program);
}
} // namespace

LauncherCommand ParseCommandLine(const QStringList &arguments, const QString &version)
{
    // "/usr/bin/quorvel" becomes "quorvel"; an empty list, which has no first entry to read, falls
    // back to the fixed name.
    const QString program = arguments.isEmpty() ? QStringLiteral("quorvel") : arguments.first().section(QLatin1Char('/'), -1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--version") || argument == QLatin1String("-v"))
            return {LauncherCommand::Action::PrintAndExit, QStringLiteral("Quorvel %1\n").arg(version), 0};
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return {LauncherCommand::Action::PrintAndExit, HelpText(program), 0};
        // Everything else but an unknown long option passes through: Qt reads its own options
        // (-platform wayland, -display :1, ...).
        if (!argument.startsWith(QLatin1String("--")))
            continue;
        // The three texts go into one arg() call, so a "%3" typed by the player stays plain text
        // instead of being replaced in a second pass.
        return {LauncherCommand::Action::Refuse,
                QStringLiteral("%1: unknown argument '%2'\n%3").arg(program, argument, HelpText(program)), 2};
    }
    // The default command is Start, with no text and exit code 0.
    return {};
}
