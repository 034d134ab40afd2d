#include "dialogs/ui/MessageFrm.h"

#include "dialogs/ui/DialogHost.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/ImageWidgets.h"
#include "widgets/LauncherFont.h"

#include <QCheckBox>
#include <algorithm>

TMessageForm::TMessageForm(DialogHost &host)
    : TCreditsDialog(host, CreditsDialogKind::Message, QStringLiteral("MessageForm"),
                     QStringLiteral("MessageForm"))
{
    CancelAskBtn = MakeTextButton(QStringLiteral("CancelAskBtn"), tr("Cancel"));
    CancelAskBtn->setAccessibleDescription(tr("Close this window and change nothing"));
    CancelAskBtn->hide();
    // The dialog is named by its text (a screen reader says it as the dialog opens), so the
    // text itself is not read a second time.
    CreditsTxt->setReadAloud(false);
    OptionBox = new QCheckBox(this);
    OptionBox->setObjectName(QStringLiteral("OptionBox"));
    OptionBox->setStyleSheet(QString::fromLatin1(CheckBoxStyle).arg(QStringLiteral("#FFEFD5"))); // as the text
    OptionBox->setFocusPolicy(Qt::StrongFocus);
    OptionBox->setAccessibleName(tr("Option")); // the offer names it (OfferOption)
    OptionBox->setAccessibleDescription(tr("Ticked, it goes with OK"));
    OptionBox->hide();
    setTabOrder(OKAboutBtn, CancelAskBtn);
    setTabOrder(CancelAskBtn, OptionBox);
    setTabOrder(OptionBox, CloseAboutBtn);
    connect(CancelAskBtn, &QAbstractButton::clicked, this, &TMessageForm::CloseAboutBtnClick);
}

QString TMessageForm::ShownText() const
{
    return m_main.DialogMessage();
}

void TMessageForm::Ask(std::function<void(bool)> confirmed)
{
    m_confirmed = std::move(confirmed);
    OptionBox->hide();
    ShowModal();
}

void TMessageForm::OfferOption(const QString &text, bool checked)
{
    if (!IsAsking())
        return;
    OptionBox->setText(text);
    OptionBox->setAccessibleName(text);
    OptionBox->setChecked(checked);
    PlaceOption();
    OptionBox->show();
}

// Between the text and the buttons, in the buttons' font, centred on the dialog.
void TMessageForm::PlaceOption()
{
    const QRect ok = OKAboutBtn->geometry();
    OptionBox->setFont(LauncherFont(std::max(OKAboutBtn->font().pixelSize(), 12) * 0.8, false));
    const int height = std::max(OptionBox->sizeHint().height(), ok.height() * 6 / 10);
    const int width = std::min(OptionBox->sizeHint().width(), this->width() * 9 / 10);
    OptionBox->setGeometry((this->width() - width) / 2, ok.top() - height - ok.height() / 5, width, height);
}

void TMessageForm::FormShow()
{
    TCreditsDialog::FormShow();
    setAccessibleName(ShownText());
    CancelAskBtn->setVisible(IsAsking());
    if (!IsAsking())
        return;
    // OK and Cancel side by side where OK alone would stand.
    const QRect ok = OKAboutBtn->geometry();
    CancelAskBtn->setFont(OKAboutBtn->font());
    OKAboutBtn->setGeometry(ok.translated(-ok.width() * 6 / 10, 0));
    CancelAskBtn->setGeometry(ok.translated(ok.width() * 6 / 10, 0));
    if (!OptionBox->isHidden())
        PlaceOption();
}

void TMessageForm::OKClick()
{
    const std::function<void(bool)> confirmed = std::move(m_confirmed);
    const bool optionChecked = !OptionBox->isHidden() && OptionBox->isChecked();
    m_confirmed = nullptr;
    CloseAboutBtnClick();
    if (confirmed)
        confirmed(optionChecked);
}

void TMessageForm::hideEvent(QHideEvent *event)
{
    // Closed without OK: the question is forgotten, and a later plain message never runs it.
    m_confirmed = nullptr;
    TCreditsDialog::hideEvent(event);
}
