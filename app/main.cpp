// Program entry: --version and --help answer at once; otherwise one launcher per user (a second
// start brings the first to the front), then the main window and the three dialogs.
#include "app/MainFrm.h"
#include "BuildConfig.h"
#include "dialogs/ui/AboutFrm.h"
#include "dialogs/ui/ConfigFrm.h"
#include "dialogs/ui/MessageFrm.h"
#include "platform/CommandLine.h"
#include "platform/InstanceActivation.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationRequests.h"
#include "platform/TlsTrust.h"
#include "platform/UiLanguage.h"
#include "platform/ui/FirstPaint.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <malloc.h>

int main(int argc, char **argv)
{
    // The threads of the start (picture decoding, the keyring look-up, Qt's own) each get
    // an allocator arena of their own by default, every one holding memory it rarely gives
    // back; two are plenty for a launcher whose work is on the UI thread.
    mallopt(M_ARENA_MAX, 2);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const LauncherCommand command = ParseCommandLine(arguments, QString::fromLatin1(BuildConfig::ProjectVersion));
    if (command.action != LauncherCommand::Action::Start) {
        std::FILE *out = command.action == LauncherCommand::Action::PrintAndExit ? stdout : stderr;
        std::fputs(command.text.toLocal8Bit().constData(), out);
        return command.exitCode;
    }

    SingleInstance instance;
    if (!instance.tryAcquire()) {
        // Another launcher runs: this start only brings it to the front and ends, without a
        // window; unless that launcher is ending, then this one starts once it is gone.
        {
            QCoreApplication core(argc, argv);
            if (InstanceActivation::RequestActivation() != InstanceActivation::Answer::Ending)
                return 0;
        }
        if (!instance.waitToAcquire(10000))
            return 0;
    }

    // No Qt::AA_ShareOpenGLContexts: it would create an OpenGL context at start for the web
    // view, which is a plugin loaded at the first advertisement and draws in software.
    QApplication app(argc, argv);
    // The desktop entry's id: a Wayland compositor matches the window to the entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.quorvel.Launcher"));
    // The player's language, before any window makes its texts.
    UiLanguage::Install(app);
    try {
        TMainForm MainForm;
        if (!MainForm.MissingPackFile().isEmpty()) {
            const QString message = QCoreApplication::translate("Startup", "Can't load the resource pack\n") + MainForm.MissingPackFile();
            qCritical("%s", qPrintable(message)); // also in the log, for starts without a desktop
            QMessageBox::critical(nullptr, QStringLiteral("Quorvel"), message);
            return 1;
        }
        TAbout About(MainForm.DialogSide());
        TConfig Config(MainForm.DialogSide());
        TMessageForm MessageForm(MainForm.DialogSide());
        MainForm.AttachDialogs(&About, &Config, &MessageForm);
        InstanceActivation activation;
        if (!activation.listen())
            qWarning("%s", qPrintable(activation.problem()));
        QObject::connect(&activation, &InstanceActivation::activationRequested, &MainForm, &TMainForm::BringToFront);
        QObject::connect(&MainForm, &TMainForm::exitStarted, &activation, &InstanceActivation::setEnding);
        TerminationRequests termination;
        QObject::connect(&termination, &TerminationRequests::requested, &MainForm, &TMainForm::BtnExitClick);
        // One trust for every TLS connection of the program: the system's authorities plus the
        // file named by QUORVEL_CA_FILE; built on a worker once the window is on the screen and
        // installed by the first request.
        AfterFirstPaint(&MainForm, [] { TlsTrust::PrepareProgramTrust(); });
        MainForm.show();
        return app.exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, QStringLiteral("Quorvel"), QString::fromLocal8Bit(error.what()));
        return 1;
    }
}
