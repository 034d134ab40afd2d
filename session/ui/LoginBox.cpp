// The login box: its controls and their places, filling it from and saving it to the saved
// login, the password eye and the "Log In" button's checks.
#include "session/ui/LoginBox.h"

#include "session/ui/WebLinkOpener.h"

#include "session/CredentialStore.h"
#include "session/LoginRequest.h"
#include "session/ServiceSession.h"
#include "session/SessionTexts.h"
#include "widgets/ImageWidgets.h"
#include "widgets/LauncherFont.h"
#include "widgets/PanelParts.h"
#include "widgets/Placement.h"
#include "widgets/ViewHost.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <cstdio>

namespace {
// Focus changes only the border's colour, not its width, so the text does not shift.
const char *EditStyle =
    "QLineEdit { background: rgba(8, 16, 36, 215); color: #f2f6ff; border: 1px solid #4f7fd0;"
    " border-radius: 5px; selection-background-color: #3a6fd8; }"
    "QLineEdit:focus { border: 1px solid #9cc3ff; }";

QLineEdit *MakeEdit(QWidget *parent, const QString &name, const QString &placeholder, const QString &hint)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The limit holds for setText() too: a longer saved value is cut to 127 characters when shown.
    edit->setMaxLength(127);
    edit->setPlaceholderText(placeholder);
    edit->setToolTip(hint);
    edit->setStyleSheet(QString::fromLatin1(EditStyle));
    return edit;
}

QLabel *MakeCaption(QWidget *parent, const QString &name, const QString &text)
{
    QLabel *label = MakeOverlayText(parent, name, QStringLiteral("#e8eefc"));
    label->setText(text);
    return label;
}

TImageButton *MakeLink(QWidget *parent, const QString &name, const QString &text)
{
    auto *link = new TImageButton(parent, name);
    link->setText(text);
    link->setTextColor(QColor(0xB0, 0xE0, 0xE6)); // powder blue
    return link;
}
} // namespace

TLoginBox::TLoginBox(QWidget *window, ViewHost &host, ServiceSession &session, CredentialStore &credentials)
    : QObject(window)
    , m_host(host)
    , m_session(session)
    , m_credentials(credentials)
{
    LogInForm = new TImage(window, QStringLiteral("LogInForm"));
    FrameBckg = new TImage(LogInForm, QStringLiteral("FrameBckg"));
    TextUser = MakeCaption(LogInForm, QStringLiteral("TextUser"), tr("E-mail : "));
    EMailEdit = MakeEdit(LogInForm, QStringLiteral("EMailEdit"), tr("   E-mail"),
                         tr("E-mail is lower case."));
    EMailEdit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    TextPass = MakeCaption(LogInForm, QStringLiteral("TextPass"), tr("Password : "));
    PasswordEdit = MakeEdit(LogInForm, QStringLiteral("PasswordEdit"), tr("   Password"),
                            tr("Password is case sensitive !"));
    PasswordEdit->setEchoMode(QLineEdit::Password);
    ShowPass = new TImageButton(LogInForm, QStringLiteral("ShowPass"));
    // In Qt too "&&" is a literal "&": the box reads "Save E-mail & Password".
    CheckBoxSave = new QCheckBox(tr("Save E-mail && Password"), LogInForm);
    CheckBoxSave->setObjectName(QStringLiteral("CheckBoxSave"));
    CheckBoxSave->setStyleSheet(QString::fromLatin1(CheckBoxStyle).arg(QStringLiteral("#e8eefc")));
    OKBtn = new TImageButton(LogInForm, QStringLiteral("OKBtn"));
    OKBtn->setText(tr("Log In"));
    OKBtn->setPlate(QColor(0x2a, 0x6c, 0xd6));
    OKBtn->setFont(LauncherFont(12, true));
    BtnForgotPass = MakeLink(LogInForm, QStringLiteral("BtnForgotPass"), tr("Forgot your password?"));
    BtnRegister = MakeLink(LogInForm, QStringLiteral("BtnRegister"), tr("Create Quorvel Games Account"));
    QWidget::setTabOrder(EMailEdit, PasswordEdit);
    QWidget::setTabOrder(PasswordEdit, CheckBoxSave);

    connect(OKBtn, &QAbstractButton::clicked, this, &TLoginBox::OKBtnClick);
    connect(ShowPass, &QAbstractButton::clicked, this, &TLoginBox::ShowPassClick);
    connect(BtnForgotPass, &QAbstractButton::clicked, this, &TLoginBox::BtnForgotPassClick);
    connect(BtnRegister, &QAbstractButton::clicked, this, &TLoginBox::BtnRegisterClick);
    ConnectCredentialStore();
}

void TLoginBox::LoadPictures()
{
    ShowPass->setEncodedPicture(m_host.PackItem(QStringLiteral("PassHide")));
    FrameBckg->setEncodedPicture(m_host.PackItem(QStringLiteral("BckgBlue")));
}

void TLoginBox::Layout(const MainWindowGeometry &g)
{
    Place(LogInForm, g.logInForm);
    Place(FrameBckg, g.frameBckg);
    PlaceText(TextUser, g.textUser);
    Place(EMailEdit, g.eMailEdit);
    PlaceText(TextPass, g.textPass);
    Place(PasswordEdit, g.passwordEdit);
    Place(ShowPass, g.showPass);
    Place(CheckBoxSave, g.checkBoxSave);
    WidenToText(CheckBoxSave);
    Place(OKBtn, g.okBtn);
    Place(BtnForgotPass, g.btnForgotPass);
    Place(BtnRegister, g.btnRegister);
}

void TLoginBox::ShowCredentials(const SavedCredentials &credentials)
{
    EMailEdit->setText(credentials.email);
    PasswordEdit->setText(credentials.password);
    CredentialsSaved = credentials.saved;
    CheckBoxSave->setChecked(credentials.saved);
}

void TLoginBox::LoadSavedCredentials()
{
    const SavedCredentials saved = m_credentials.load();
    ShowCredentials(saved);
    SavedPasswordPending = saved.passwordPending;
}

void TLoginBox::ConnectCredentialStore()
{
    connect(&m_credentials, &CredentialStore::savedPasswordRead, this, [this](const QString &password) {
        if (!SavedPasswordPending)
            return;
        SavedPasswordPending = false;
        // What the player typed meanwhile stays.
        if (PasswordEdit->text().isEmpty())
            PasswordEdit->setText(password);
    });
    connect(&m_credentials, &CredentialStore::savedPasswordLost, this, [this](const QString &reason) {
        if (!SavedPasswordPending)
            return;
        SavedPasswordPending = false;
        std::fprintf(stderr, "quorvel: %s\n", reason.toLocal8Bit().constData());
        // As if no password was saved: the player logs in by hand (the e-mail stays filled in).
        CredentialsSaved = false;
        CheckBoxSave->setChecked(false);
        emit addConsoleLine(SavedPasswordUnreadableText);
    });
}

bool TLoginBox::SaveCredentials()
{
    // The saved password is still on its way from the keyring: an empty box must not
    // replace it (an exit before the keyring answers).
    if (SavedPasswordPending && PasswordEdit->text().isEmpty())
        return true;
    const SavedCredentials shown =
        m_credentials.save(EMailEdit->text(), PasswordEdit->text(), CheckBoxSave->isChecked());
    ShowCredentials(shown);
    return !shown.passwordRefused;
}

void TLoginBox::ShowPassClick()
{
    const bool masked = PasswordEdit->echoMode() == QLineEdit::Password;
    PasswordEdit->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
    ShowPass->setPicture(m_host.LoadPicture(masked ? QStringLiteral("PassShow") : QStringLiteral("PassHide")));
}

void TLoginBox::OKBtnClick()
{
    m_host.PlayClickSound();
    const LoginRefusal refusal = m_session.logIn(EMailEdit->text(), PasswordEdit->text());
    if (refusal != LoginRefusal::None) {
        m_host.PlayErrorSound();
        emit writeConsoleLine(LoginRefusalText(refusal));
        return;
    }
    emit clearConsole();
    EMailEdit->setText(NormalizeLoginEMail(EMailEdit->text())); // as the session sent it
}

void TLoginBox::BtnForgotPassClick()
{
    m_host.PlayClickSound();
    OpenWebLink(WebLink::ForgotPassword);
}

void TLoginBox::BtnRegisterClick()
{
    m_host.PlayClickSound();
    OpenWebLink(WebLink::Register);
}
