#include "dialogs/ui/AboutFrm.h"

#include "dialogs/ui/DialogHost.h"

TAbout::TAbout(DialogHost &host)
    : TCreditsDialog(host, CreditsDialogKind::Credits, QStringLiteral("About"), tr("Credits"))
{
}

QString TAbout::ShownText() const
{
    //: %1 is the launcher's version line.
    return tr("Quorvel Games Launcher\n\nDesign, code, pictures and sounds\nby the Quorvel team.\n\n"
              "Launcher %1\nHave fun, and see you in game!")
        .arg(m_main.VersionLine());
}
