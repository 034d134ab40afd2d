// The audio output lives in a plugin of its own (soundout/), so that Qt Multimedia and the
// sound server's client libraries (PulseAudio, its codecs) are not loaded at start: the
// launcher loads the plugin only on a machine with a sound server, on a worker thread.
#pragma once

#include "platform/WaveData.h"

#include <QtPlugin>
#include <memory>

// One sound at a time on the default audio output; a new sound replaces the one playing.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // The default output device, looked up once (it asks the sound server).
    virtual bool hasDevice() = 0;
    // Starts the sound from the output's own copy of the samples; nothing without a device
    // or for a format the device does not take.
    virtual void play(const WaveData &wave) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

class SoundOutputFactory {
public:
    virtual ~SoundOutputFactory() = default;
    // An output for the calling thread (its event loop drives the playing).
    virtual std::unique_ptr<SoundOutput> createOutput() = 0;
};

#define QuorvelSoundOutputFactory_iid "org.quorvel.SoundOutputFactory/1"
Q_DECLARE_INTERFACE(SoundOutputFactory, QuorvelSoundOutputFactory_iid)
