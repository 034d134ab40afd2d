// Pictures by name from the image pack and the seven interface sounds of the sound pack.
#include "app/Assets.h"

#include "platform/UiLanguage.h"
#include "widgets/PictureReader.h"

namespace {
struct SoundSlot {
    const char *item;
    WaveData TAssets::*sound;
};

const SoundSlot StartSounds[] = {
    {"SndBtnClick", &TAssets::SoundClick},
    {"SndBtnClickBack", &TAssets::SoundClickBack},
    {"SndBtnClickExit", &TAssets::SoundClickExit},
    {"SndMessage", &TAssets::SoundMessage},
    {"SndMessageWhisper", &TAssets::SoundMessageWhisper},
    {"SndError", &TAssets::SoundError},
    {"SndStore", &TAssets::SoundStore},
};
} // namespace

TAssets::TAssets(QObject *parent)
    : QObject(parent)
{
}

QString TAssets::OpenPacks(const QString &folder)
{
    if (!ImagePack.open(folder, QStringLiteral("Quorvel01.rcc"), QStringLiteral("/pack01")))
        return ImagePack.filePath();
    if (!SoundPack.open(folder, QStringLiteral("Quorvel02.rcc"), QStringLiteral("/pack02")))
        return SoundPack.filePath();
    // The pictures with words in the player's language; without that pack, the English ones.
    if (const QString language = UiLanguage::Current(); !language.isEmpty())
        ImagePack.openLanguagePack(folder, QStringLiteral("Quorvel01_%1.rcc").arg(language), QStringLiteral("/pack01-") + language);
    return {};
}

void TAssets::LoadSounds()
{
    for (const SoundSlot &slot : StartSounds)
        this->*slot.sound = ParseWave(SoundPack.item(QString::fromLatin1(slot.item)));
}

void TAssets::ClosePacks()
{
    ImagePack.close();
    SoundPack.close();
}

QByteArray TAssets::PackItem(const QString &name) const
{
    return ImagePack.item(name);
}

QPixmap TAssets::LoadPicture(const QString &name) const
{
    // A missing item gives an empty picture.
    const QByteArray bytes = ImagePack.item(name);
    return bytes.isEmpty() ? QPixmap() : QPixmap::fromImage(PictureReader::Decode(bytes));
}

void TAssets::PlaySoundItem(const WaveData &sound, const char *item)
{
    if (!SoundsEnabled)
        return;
    Sounds.play(sound);
    emit soundPlayed(QString::fromLatin1(item));
}

void TAssets::PlayClickSound() { PlaySoundItem(SoundClick, "SndBtnClick"); }
void TAssets::PlayBackSound() { PlaySoundItem(SoundClickBack, "SndBtnClickBack"); }
void TAssets::PlayExitSound() { PlaySoundItem(SoundClickExit, "SndBtnClickExit"); }
void TAssets::PlayMessageSound() { PlaySoundItem(SoundMessage, "SndMessage"); }
void TAssets::PlayWhisperSound() { PlaySoundItem(SoundMessageWhisper, "SndMessageWhisper"); }
void TAssets::PlayErrorSound() { PlaySoundItem(SoundError, "SndError"); }
void TAssets::PlayStoreSound() { PlaySoundItem(SoundStore, "SndStore"); }
