// Plays one interface sound at a time from memory, without blocking: a new sound replaces
// the one playing. A machine without an audio device stays silent and quiet.
// The audio output is the plugin quorvel_soundout beside the program (Qt Multimedia and the
// sound server's libraries stay out of the start-up). It is loaded on a worker thread, and
// only when a sound server is reachable: by preload() once the window shows, or else by the
// first sound, which then starts as soon as the plugin is in.
#pragma once

#include "platform/WaveData.h"

#include <QObject>
#include <memory>
#include <optional>

class SoundOutput;

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject *parent = nullptr);
    ~SoundPlayer() override;

    // Starts the sound; the player keeps its own copy of the samples while it plays.
    void play(const WaveData &wave);
    void stop();
    bool isPlaying() const;
    // Looked up once, when the output is first used; none without a sound server, or
    // while the output is still loading.
    bool deviceAvailable();
    // Starts loading the audio output off the UI thread when a sound server is reachable.
    void preload();
    // The output is loaded (or known to be unavailable): what play() does now is immediate.
    bool isOutputSettled() const { return m_load == Load::Loaded || m_load == Load::Unavailable; }

signals:
    // Once, when loading the output has ended (loaded or not).
    void outputSettled();

private:
    enum class Load { NotStarted, Loading, Loaded, Unavailable };
    void loaded(bool ok);

    Load m_load = Load::NotStarted;
    std::unique_ptr<SoundOutput> m_output;
    std::optional<WaveData> m_waiting; // the sound asked for while the output loads
};
