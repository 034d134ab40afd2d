// The window's pictures and sounds: the two resource packs, the seven interface sounds and
// their player, the sound setting, and the text units of the window's last layout. It is what
// every view gets as its ViewHost.
#pragma once

#include "platform/ResourcePack.h"
#include "platform/WaveData.h"
#include "platform/ui/SoundPlayer.h"
#include "widgets/ViewHost.h"

#include <QObject>

class TAssets : public QObject, public ViewHost {
    Q_OBJECT
public:
    explicit TAssets(QObject *parent = nullptr);

    // Opens both packs from folder; the path of the first one missing, empty when both opened.
    QString OpenPacks(const QString &folder);
    // The interface sounds, once the sound pack is open.
    void LoadSounds();
    // At exit: the exit sound plays on from the player's own copy of the samples.
    void ClosePacks();
    void SetUnits(const TextUnits &units) { m_units = units; }

    QByteArray PackItem(const QString &name) const override;
    QPixmap LoadPicture(const QString &name) const override; // empty when missing
    TextUnits Units() const override { return m_units; }
    void PlayClickSound() override;
    void PlayBackSound();
    void PlayExitSound();
    void PlayMessageSound() override;
    void PlayWhisperSound() override;
    void PlayErrorSound() override;
    void PlayStoreSound();

    ResourcePack ImagePack, SoundPack;
    WaveData SoundClick, SoundClickBack, SoundClickExit, SoundMessage, SoundMessageWhisper, SoundError,
        SoundStore;
    SoundPlayer Sounds;
    bool SoundsEnabled = true;

signals:
    // An interface sound started; item is its name in the sound pack ("SndError", ...).
    void soundPlayed(const QString &item);

private:
    void PlaySoundItem(const WaveData &sound, const char *item);

    TextUnits m_units;
};
