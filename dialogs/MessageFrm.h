// The message dialog: shows the main window's MessageText.
#pragma once

#include "dialogs/CreditsDialog.h"

class TMessageForm : public TCreditsDialog {
    Q_OBJECT
public:
    explicit TMessageForm(TMainForm &mainForm);

protected:
    QString ShownText() const override;
};
