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

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the web view needs it before the app
    QApplication app(argc, argv);
    // One trust for every TLS connection of the program: the system's authorities plus the
    // file named by QUORVEL_CA_FILE.
    const TlsTrust::LoadedTrust trust = TlsTrust::InstallProgramTrust();
    if (!trust.problem.isEmpty())
        qWarning("%s", qPrintable(trust.problem));
    try {
        TMainForm MainForm;
        if (!MainForm.MissingPackFile().isEmpty()) {
            QMessageBox::critical(nullptr, QStringLiteral("Quorvel"),
                                  QStringLiteral("Can't load the resource pack\n") + MainForm.MissingPackFile());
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
