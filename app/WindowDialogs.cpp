#include "app/WindowDialogs.h"

#include "app/Assets.h"
#include "app/SessionController.h"

#include "dialogs/ui/AboutFrm.h"
#include "dialogs/ui/ConfigFrm.h"
#include "dialogs/ui/MessageFrm.h"

TWindowDialogs::TWindowDialogs(QWidget &window, TAssets &assets, TSessionController &session)
    : m_window(window)
    , m_assets(assets)
    , m_session(session)
{
}

void TWindowDialogs::Attach(TAbout *about, TConfig *config, TMessageForm *messageForm)
{
    About = about;
    Config = config;
    MessageForm = messageForm;
}

void TWindowDialogs::QuorvelTxtClick()
{
    m_assets.PlayClickSound();
    if (About)
        About->ShowModal();
}

void TWindowDialogs::BtnSettingsClick()
{
    m_assets.PlayClickSound();
    if (Config)
        Config->ShowModal();
}

void TWindowDialogs::ShowMessage(const QString &text)
{
    MessageText = text;
    if (MessageForm)
        MessageForm->ShowModal();
}

void TWindowDialogs::Ask(const QString &text, const std::function<void(bool)> &confirmed)
{
    if (!MessageForm) {
        confirmed(false);
        return;
    }
    MessageText = text;
    MessageForm->Ask(confirmed);
}

void TWindowDialogs::OfferOption(const QString &text, bool checked)
{
    if (MessageForm)
        MessageForm->OfferOption(text, checked);
}

QByteArray TWindowDialogs::PackItem(const QString &name) const { return m_assets.PackItem(name); }
QPixmap TWindowDialogs::LoadPicture(const QString &name) const { return m_assets.LoadPicture(name); }
TextUnits TWindowDialogs::Units() const { return m_assets.Units(); }
void TWindowDialogs::PlayClickSound() { m_assets.PlayClickSound(); }
void TWindowDialogs::PlayErrorSound() { m_assets.PlayErrorSound(); }
void TWindowDialogs::PlayMessageSound() { m_assets.PlayMessageSound(); }
void TWindowDialogs::PlayWhisperSound() { m_assets.PlayWhisperSound(); }

QString TWindowDialogs::VersionLine() const
{
    return QString::fromLatin1(m_session.VersionText);
}

bool TWindowDialogs::SoundsOn() const
{
    return m_assets.SoundsEnabled;
}

double TWindowDialogs::SpeedLimitMB() const
{
    return m_session.SpeedLimitMB();
}

void TWindowDialogs::SaveSettings(bool soundsOn, double speedLimitMB)
{
    m_session.SaveSettings(soundsOn, speedLimitMB);
}
