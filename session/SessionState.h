// The session with the service as the rest of the launcher reads it: who is logged in, the
// automatic login and the service's status. ServiceSession keeps it up to date; the main
// window carries these fields under their own names, so the library and the dialogs read
// them where they always did.
#pragma once

#include "session/ServerStatus.h"

#include <QString>

struct SessionState {
    // ServerState, LatestLauncherVersion, AdCount and NewsCount as the status replies set them.
    ServerStatus Status;
    // E-mail and password of the granted login as they were sent (the password goes on to
    // games); kept after a logout, like the user name and login id.
    QString SessionEMail, SessionPassword, UserName;
    QString LoginId = QStringLiteral("0");
    bool LoggedIn = false;
    bool AutoLogIn = true;
    // The player pressed Log Out: no automatic login until a login by hand (or a restart),
    // whatever the status replies say.
    bool AutoLogInHeldByLogOut = false;
};
