// A host for a view on a bare widget: no pack pictures, the text units of a 1366 pixel wide
// screen, and the interface sounds the view asked for, in order, by name.
#pragma once

#include "widgets/ViewHost.h"

#include <QStringList>

struct RecordingHost : ViewHost {
    QStringList sounds;
    QByteArray PackItem(const QString &) const override { return {}; }
    QPixmap LoadPicture(const QString &) const override { return {}; }
    TextUnits Units() const override { return ComputeTextUnits(1366); }
    void PlayClickSound() override { sounds << QStringLiteral("click"); }
    void PlayErrorSound() override { sounds << QStringLiteral("error"); }
    void PlayMessageSound() override { sounds << QStringLiteral("message"); }
    void PlayWhisperSound() override { sounds << QStringLiteral("whisper"); }
};
