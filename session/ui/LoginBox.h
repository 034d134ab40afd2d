// The login box of the main window: e-mail and password, the password eye, "Save E-mail &
// Password", the Log In button and the two web links. It fills itself from the saved login,
// saves what it shows, and asks the session to log in; its console lines go out as signals.
#pragma once

#include <QObject>

class CredentialStore;
class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;
class ServiceSession;
class TImage;
class TImageButton;
class ViewHost;
struct MainWindowGeometry;
struct SavedCredentials;

class TLoginBox : public QObject {
    Q_OBJECT
public:
    // The box is a child of window, made above the controls window holds so far.
    TLoginBox(QWidget *window, ViewHost &host, ServiceSession &session, CredentialStore &credentials);

    // Places the box and its controls where the window's geometry puts them.
    void Layout(const MainWindowGeometry &g);
    // The pictures of the box, once the image pack is open.
    void LoadPictures();

    void LoadSavedCredentials();
    // Returns false when the password could not be saved (see LocalSettings::SaveCredentials).
    bool SaveCredentials();
    // A saved login the automatic login may use: saved, and its password not still on its
    // way from the keyring.
    bool SavedLoginReady() const { return CredentialsSaved && !SavedPasswordPending; }
    void ShowPassClick();
    void OKBtnClick();
    // The two web links: the password reset and the registration page in the browser.
    void BtnForgotPassClick();
    void BtnRegisterClick();

    TImage *LogInForm = nullptr, *FrameBckg = nullptr;
    QLabel *TextUser = nullptr, *TextPass = nullptr;
    QLineEdit *EMailEdit = nullptr, *PasswordEdit = nullptr;
    TImageButton *ShowPass = nullptr, *OKBtn = nullptr, *BtnForgotPass = nullptr, *BtnRegister = nullptr;
    QCheckBox *CheckBoxSave = nullptr;
    bool CredentialsSaved = false;
    // The saved password is still being read from the keyring: no automatic login until it
    // arrives (or is found lost).
    bool SavedPasswordPending = false;

signals:
    // A line for the console, shown at once.
    void writeConsoleLine(const QString &text);
    // A line for the console that does not pop the panel up.
    void addConsoleLine(const QString &text);
    void clearConsole();

private:
    void ShowCredentials(const SavedCredentials &credentials);
    void ConnectCredentialStore();

    ViewHost &m_host;
    ServiceSession &m_session;
    CredentialStore &m_credentials;
};
