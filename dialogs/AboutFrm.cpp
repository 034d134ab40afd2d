/*
 * Gives the shared credits dialog its kind, name and caption, and builds its text from the main
 * window's VersionText whenever ShownText is called.
 */
#include "dialogs/AboutFrm.h"

#include "app/MainFrm.h"

TAbout::TAbout(TMainForm &mainForm)
    : TCreditsDialog(mainForm, CreditsDialogKind::Credits, QStringLiteral("About"), QStringLiteral("Credits"))
{
}

QString TAbout::ShownText() const
{
    return QStringLiteral("Quorvel Games Launcher\n\nDesign, code, pictures and sounds\nby the Quorvel team.\n\n"
                          "Launcher ")
        + QString::fromLatin1(m_main.VersionText) + QStringLiteral("\n") + QStringLiteral("Have fun, and see you in game!");
}
