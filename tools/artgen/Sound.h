// One sound of the sound pack: its item name, length and synthesis.
#pragma once

#include <QString>
#include <functional>
#include <vector>

inline constexpr int SampleRate = 44100;

// A stereo signal in the range -1..1: one vector per channel, one entry per sample frame.
struct StereoSignal {
    std::vector<float> left;
    std::vector<float> right;
    explicit StereoSignal(int frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    int frames() const { return int(left.size()); }
};

struct SoundItem {
    QString name;     // item name, upper case, no extension
    double seconds;
    std::function<void(StereoSignal &)> synthesise;
};

// The seven interface sounds.
std::vector<SoundItem> soundPackSounds();
