// The credits dialog: the credits with the launcher's version (and the update notice).
#pragma once

#include "dialogs/ui/CreditsDialog.h"

class TAbout : public TCreditsDialog {
    Q_OBJECT
public:
    explicit TAbout(DialogHost &host);

protected:
    QString ShownText() const override;
};
