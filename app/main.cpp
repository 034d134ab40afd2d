// Program entry: one launcher per user, then the main window and the three dialogs.
#include "app/MainFrm.h"
#include "dialogs/AboutFrm.h"
#include "dialogs/ConfigFrm.h"
#include "dialogs/MessageFrm.h"
#include "platform/SingleInstance.h"
#include "platform/TlsTrust.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

int main(int argc, char **argv)
{
    SingleInstance instance;
    if (!instance.tryAcquire())
        return 0; // another launcher runs: end silently, without a window

    // No Qt::AA_ShareOpenGLContexts: it would create an OpenGL context at start for the web
    // view, which is a plugin loaded at the first advertisement and draws in software.
    QApplication app(argc, argv);
    // One trust for every TLS connection of the program: the system's authorities plus the
    // file named by QUORVEL_CA_FILE.
    const TlsTrust::LoadedTrust trust = TlsTrust::InstallProgramTrust();
    if (!trust.problem.isEmpty())
        qWarning("%s", qPrintable(trust.problem));
    try {
        TMainForm MainForm;
        if (!MainForm.MissingPackFile().isEmpty()) {
            const QString message = QStringLiteral("Can't load the resource pack\n") + MainForm.MissingPackFile();
            qCritical("%s", qPrintable(message)); // also in the log, for starts without a desktop
            QMessageBox::critical(nullptr, QStringLiteral("Quorvel"), message);
            return 1;
        }
        TAbout About(MainForm);
        TConfig Config(MainForm);
        TMessageForm MessageForm(MainForm);
        MainForm.AttachDialogs(&About, &Config, &MessageForm);
        MainForm.show();
        return app.exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, QStringLiteral("Quorvel"), QString::fromLocal8Bit(error.what()));
        return 1;
    }
}
