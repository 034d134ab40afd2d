// The message dialog: shows the main window's MessageText. As a question (Ask) it also offers
// Cancel, and only OK goes on with what was asked.
#pragma once

#include "dialogs/ui/CreditsDialog.h"

#include <functional>

class TMessageForm : public TCreditsDialog {
    Q_OBJECT
public:
    explicit TMessageForm(DialogHost &host);

    // Shows MessageText with OK and Cancel; OK (or Enter) runs `confirmed` after the dialog
    // closes. Cancel, the close picture and Escape close it and nothing else happens.
    void Ask(std::function<void()> confirmed);
    bool IsAsking() const { return static_cast<bool>(m_confirmed); }

    TImageButton *CancelAskBtn = nullptr;

protected:
    QString ShownText() const override;
    void FormShow() override;
    void OKClick() override;
    void hideEvent(QHideEvent *event) override;

private:
    std::function<void()> m_confirmed;
};
