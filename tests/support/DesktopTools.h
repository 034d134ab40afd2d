// Helpers of the tests that drive the real program on a display of their own: xdotool as a
// player's hands, xprop to read what the window manager did, and a private folder for the
// launcher's runtime files.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Runs a tool with the given environment; its standard output. Short commands only: the
// test's event loop waits meanwhile.
inline QString RunTool(const QProcessEnvironment &env, const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(tool, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

inline QString Xdotool(const QProcessEnvironment &env, const QStringList &arguments)
{
    return RunTool(env, QStringLiteral("xdotool"), arguments);
}

// The id of the first visible window whose title matches the regular expression, or empty.
inline QString FindWindow(const QProcessEnvironment &env, const QString &titlePattern)
{
    return Xdotool(env, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern})
        .section(QLatin1Char('\n'), 0, 0)
        .trimmed();
}

// A window's place and size on the screen, as xdotool reports them; empty when unknown.
inline QRect WindowGeometry(const QProcessEnvironment &env, const QString &window)
{
    const QString out = Xdotool(env, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    const auto value = [&out](const char *name) {
        const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    if (value("WIDTH") <= 0)
        return {};
    return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
}

// "Normal", "Iconic" or "Withdrawn": the ICCCM state the window manager gave the window.
inline QString WindowManagerState(const QProcessEnvironment &env, const QString &window)
{
    const QString out = RunTool(env, QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_STATE")});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("window state: (\\w+)")).match(out);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Whether the programs a test needs are installed; the first one missing, or empty.
inline QString MissingProgram(const QStringList &programs)
{
    for (const QString &program : programs)
        if (QStandardPaths::findExecutable(program).isEmpty())
            return program;
    return {};
}

// A program a test starts (the launcher, a window manager, a compositor): asked to end, then
// killed, if it still runs when the test ends.
class TestProgram : public QProcess {
public:
    bool start(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
               const QString &folder = {})
    {
        setProcessEnvironment(env);
        if (!folder.isEmpty())
            setWorkingDirectory(folder);
        QProcess::start(program, arguments);
        return waitForStarted();
    }
    ~TestProgram() override
    {
        if (state() == QProcess::NotRunning)
            return;
        terminate();
        if (!waitForFinished(5000)) {
            kill();
            waitForFinished(5000);
        }
    }
};

// The launcher program of the build.
inline QString LauncherProgram()
{
    return qEnvironmentVariable("QUORVEL_BIN_DIR") + QStringLiteral("/Quorvel");
}

// A folder readable by its owner only, as XDG_RUNTIME_DIR must be.
inline bool MakePrivateFolder(const QString &path)
{
    return QDir().mkpath(path)
        && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
