// A WAVE file read from memory: the PCM format and the sample bytes, ready for an audio sink.
#pragma once

#include <QByteArray>

struct WaveData {
    bool valid = false;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    QByteArray samples; // the "data" chunk (a copy)

    double durationSeconds() const;
};

// Reads a RIFF/WAVE file holding uncompressed PCM (8, 16 or 32 bits) or 32-bit float samples.
// Anything else, or a truncated file, gives an invalid result.
WaveData ParseWave(const QByteArray &file);
