// The window's side of its three dialogs: what they see of it (DialogHost: the packs, sounds
// and text units, the window they belong to, the message, the version line and the sound
// setting), and the status bar's two entries to them and the message and question the views
// ask for.
#pragma once

#include "dialogs/ui/DialogHost.h"

#include <QString>
#include <functional>

class TAbout;
class TAssets;
class TConfig;
class TMessageForm;
class TSessionController;

class TWindowDialogs : public DialogHost {
public:
    TWindowDialogs(QWidget &window, TAssets &assets, TSessionController &session);

    // The dialogs are created after the main window; the program entry hands them over.
    void Attach(TAbout *about, TConfig *config, TMessageForm *messageForm);
    // The title's click opens the credits, the settings button the settings.
    void QuorvelTxtClick();
    void BtnSettingsClick();
    // The message dialog with text; a question whose OK runs confirmed with its option's tick
    // (at once, unticked, while there is no dialog), and the option the next question offers.
    void ShowMessage(const QString &text);
    void Ask(const QString &text, const std::function<void(bool)> &confirmed);
    void OfferOption(const QString &text, bool checked);

    QWidget *DialogParent() override { return &m_window; }
    QByteArray PackItem(const QString &name) const override;
    QPixmap LoadPicture(const QString &name) const override;
    TextUnits Units() const override;
    void PlayClickSound() override;
    void PlayErrorSound() override;
    void PlayMessageSound() override;
    void PlayWhisperSound() override;
    QString DialogMessage() const override { return MessageText; }
    QString VersionLine() const override;
    bool SoundsOn() const override;
    double SpeedLimitMB() const override;
    void SaveSettings(bool soundsOn, double speedLimitMB) override;

    QString MessageText;
    TAbout *About = nullptr;
    TConfig *Config = nullptr;
    TMessageForm *MessageForm = nullptr;

private:
    QWidget &m_window;
    TAssets &m_assets;
    TSessionController &m_session;
};
