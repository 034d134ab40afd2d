// The message dialog: shows the main window's MessageText. As a question (Ask) it also offers
// Cancel, and only OK goes on with what was asked; a question may also offer a choice that
// goes with the OK (a check box under the text, OfferOption).
#pragma once

#include "dialogs/ui/CreditsDialog.h"

#include <functional>

class QCheckBox;

class TMessageForm : public TCreditsDialog {
    Q_OBJECT
public:
    explicit TMessageForm(DialogHost &host);

    // Shows MessageText with OK and Cancel; OK (or Enter) runs `confirmed` after the dialog
    // closes, told whether the offered option was ticked (false when none was offered).
    // Cancel, the close picture and Escape close it and nothing else happens.
    void Ask(std::function<void(bool optionChecked)> confirmed);
    bool IsAsking() const { return static_cast<bool>(m_confirmed); }
    // While asking: shows a check box with `text` (also its spoken name), ticked or not, which
    // the player may change before the answer. It may come after the question opened (what it
    // says was found meanwhile); a later Ask starts without it.
    void OfferOption(const QString &text, bool checked);

    TImageButton *CancelAskBtn = nullptr;
    QCheckBox *OptionBox = nullptr;

protected:
    QString ShownText() const override;
    void FormShow() override;
    void OKClick() override;
    void hideEvent(QHideEvent *event) override;

private:
    void PlaceOption();

    std::function<void(bool)> m_confirmed;
};
