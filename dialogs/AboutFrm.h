// The credits dialog: the credits with the launcher's version (and the update notice).
#pragma once

#include "dialogs/CreditsDialog.h"

class TAbout : public TCreditsDialog {
    Q_OBJECT
public:
    explicit TAbout(TMainForm &mainForm);

protected:
    QString ShownText() const override;
};
