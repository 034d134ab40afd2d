/*
 * Gives the shared credits dialog its kind, name and caption, and fetches the version line from
 * the host whenever ShownText is called.
 */
#include "dialogs/ui/AboutFrm.h"

#include "dialogs/ui/DialogHost.h"

TAbout::TAbout(DialogHost &host)
    : TCreditsDialog(host, CreditsDialogKind::Credits, QStringLiteral("About"), QStringLiteral("Credits"))
{
}

QString TAbout::ShownText() const
{
    return QStringLiteral("Quorvel Games Launcher\n\nDesign, code, pictures and sounds\nby the Quorvel team.\n\n"
                          "Launcher ")
        + m_main.VersionLine() + QStringLiteral("\n") + QStringLiteral("Have fun, and see you in game!");
}
