// Pictures and sounds from the two packs: the start-up table, picture loading by name and the
// seven interface sounds.
#include "app/MainFrm.h"

#include "app/MenuColumn.h"
#include "app/StatusBar.h"

#include "chat/ui/ChatPanel.h"
#include "library/ui/GameDetailsView.h"
#include "library/ui/MyGamesView.h"
#include "library/ui/ShopView.h"
#include "session/ui/LoginBox.h"
#include "widgets/ImageWidgets.h"
#include "widgets/PictureReader.h"

#include <QAbstractButton>
#include <QImage>

namespace {
struct PictureTarget {
    const char *item;
    TImage *TMainForm::*image;
    TImageButton *TMainForm::*button;
};

// Item names and the controls they fill, in loading order.
const PictureTarget StartPictures[] = {
    {"BtnHome", &TMainForm::HomeText1, nullptr},
    {"BtnNews", &TMainForm::NewsText1, nullptr},
    {"Paper", &TMainForm::NewsPaperBckg, nullptr},
    {"BtnSocial", &TMainForm::SocialText1, nullptr},
    {"WebQuorvel", &TMainForm::WebQuorvel, nullptr},
};

struct SoundSlot {
    const char *item;
    WaveData TMainForm::*sound;
};

const SoundSlot StartSounds[] = {
    {"SndBtnClick", &TMainForm::SoundClick},
    {"SndBtnClickBack", &TMainForm::SoundClickBack},
    {"SndBtnClickExit", &TMainForm::SoundClickExit},
    {"SndMessage", &TMainForm::SoundMessage},
    {"SndMessageWhisper", &TMainForm::SoundMessageWhisper},
    {"SndError", &TMainForm::SoundError},
    {"SndStore", &TMainForm::SoundStore},
};
} // namespace

QPixmap TMainForm::LoadPicture(const QString &name) const
{
    // A missing item gives an empty picture.
    const QByteArray bytes = ImagePack.item(name);
    return bytes.isEmpty() ? QPixmap() : QPixmap::fromImage(PictureReader::Decode(bytes));
}

void TMainForm::LoadAssets()
{
    // Decoded when first painted, so only the pictures of the shown screen cost start-up time.
    for (const PictureTarget &target : StartPictures) {
        const QByteArray picture = ImagePack.item(QString::fromLatin1(target.item));
        if (target.image)
            (this->*target.image)->setEncodedPicture(picture);
        else
            (this->*target.button)->setEncodedPicture(picture);
    }
    StatusBar->LoadPictures();
    Menu->LoadPictures();
    Chat->LoadPictures();
    Login->LoadPictures();
    MyGames->LoadPictures();
    Shop->LoadPictures();
    Details->LoadPictures();
    for (const SoundSlot &slot : StartSounds)
        this->*slot.sound = ParseWave(SoundPack.item(QString::fromLatin1(slot.item)));
}

void TMainForm::PlaySoundItem(const WaveData &sound, const char *item)
{
    if (!SoundsEnabled)
        return;
    Sounds.play(sound);
    emit soundPlayed(QString::fromLatin1(item));
}

void TMainForm::PlayClickSound() { PlaySoundItem(SoundClick, "SndBtnClick"); }
void TMainForm::PlayBackSound() { PlaySoundItem(SoundClickBack, "SndBtnClickBack"); }
void TMainForm::PlayExitSound() { PlaySoundItem(SoundClickExit, "SndBtnClickExit"); }
void TMainForm::PlayMessageSound() { PlaySoundItem(SoundMessage, "SndMessage"); }
void TMainForm::PlayWhisperSound() { PlaySoundItem(SoundMessageWhisper, "SndMessageWhisper"); }
void TMainForm::PlayErrorSound() { PlaySoundItem(SoundError, "SndError"); }
void TMainForm::PlayStoreSound() { PlaySoundItem(SoundStore, "SndStore"); }
