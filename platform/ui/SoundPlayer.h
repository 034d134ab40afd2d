// Plays one interface sound at a time from memory, without blocking: a new sound replaces
// the one playing. A machine without an audio device stays silent and quiet.
#pragma once

#include "platform/WaveData.h"

#include <QAudioDevice>
#include <QObject>
#include <memory>

class QAudioSink;
class QBuffer;

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject *parent = nullptr);
    ~SoundPlayer() override;

    // Starts the sound; the player keeps its own copy of the samples while it plays.
    void play(const WaveData &wave);
    void stop();
    bool isPlaying() const;
    // Looked up once, at the first sound; none without a sound server.
    bool deviceAvailable();

private:
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QBuffer> m_buffer;
    QByteArray m_samples;
    QAudioDevice m_device;
    bool m_deviceChecked = false;
};
