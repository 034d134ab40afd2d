// The credits and message dialogs: one build, a text with a drop shadow, closed by OK, the
// close picture, Escape or Enter.
#pragma once

#include "dialogs/DialogLayout.h"
#include "dialogs/ui/DialogFrame.h"
#include "widgets/AccessibleWidgets.h"


class TCreditsDialog : public TDialogFrame {
    Q_OBJECT
public:
    void CloseAboutBtnClick();
    void FormKeyDown(int key);

    // The text's shadow, drawn under the text and passed over by screen readers.
    TReadableLabel *CreditsTxtB = nullptr;
    TReadableLabel *CreditsTxt = nullptr;
    TImageButton *CloseAboutBtn = nullptr;
    TImageButton *OKAboutBtn = nullptr;

protected:
    TCreditsDialog(DialogHost &host, CreditsDialogKind kind, const QString &name, const QString &caption);
    virtual QString ShownText() const = 0;
    // OK, Enter and Return: closes the dialog (a question also acts on the answer).
    virtual void OKClick() { CloseAboutBtnClick(); }
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    CreditsDialogKind m_kind;
};
