// The seven interface sounds, synthesised from enveloped sine partials and a little noise.
// Everything is deterministic: the same build writes the same bytes.
#include "tools/artgen/Sound.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Partial {
    double ratio;       // frequency relative to the note
    double gain;
    double decayScale;  // higher partials of bells and plucks die sooner
};

struct Note {
    double start;       // seconds
    double frequency;   // Hz at the start
    double gain;
    double attack;      // seconds to full level
    double hold;        // seconds at full level
    double decay;       // time constant of the exponential fall, seconds
    double pan = 0.0;   // -1 left .. +1 right
    double glideTo = 0; // end frequency of a pitch glide over the decay, 0 = none
    std::vector<Partial> partials = {{1.0, 1.0, 1.0}};
};

double envelope(double t, const Note &n, double decayScale)
{
    if (t < n.attack)
        return t / n.attack;
    if (t < n.attack + n.hold)
        return 1.0;
    return std::exp(-(t - n.attack - n.hold) / (n.decay * decayScale));
}

void addNote(StereoSignal &s, const Note &n)
{
    // Equal-power pan.
    const double angle = (n.pan + 1.0) * Pi / 4.0;
    const double toLeft = std::cos(angle) * std::sqrt(2.0);
    const double toRight = std::sin(angle) * std::sqrt(2.0);
    const int first = int(n.start * SampleRate);
    const double glideTime = n.attack + n.hold + n.decay * 3;
    for (const Partial &partial : n.partials) {
        double phase = 0.0;
        for (int i = first; i < s.frames(); ++i) {
            const double t = double(i - first) / SampleRate;
            const double level = envelope(t, n, partial.decayScale);
            if (level < 1e-5 && t > n.attack + n.hold)
                break;
            double frequency = n.frequency;
            if (n.glideTo > 0)
                frequency += (n.glideTo - n.frequency) * std::min(1.0, t / glideTime);
            phase += 2 * Pi * frequency * partial.ratio / SampleRate;
            const double value = std::sin(phase) * level * partial.gain * n.gain;
            s.left[i] += float(value * toLeft);
            s.right[i] += float(value * toRight);
        }
    }
}

// A short burst of high-passed noise: the "tick" of a mechanical click.
void addTick(StereoSignal &s, double start, double decay, double gain, unsigned seed)
{
    std::minstd_rand rng(seed);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    double previous = 0.0;
    for (int i = int(start * SampleRate); i < s.frames(); ++i) {
        const double t = double(i) / SampleRate - start;
        const double level = std::exp(-t / decay);
        if (level < 1e-4)
            break;
        const double sample = white(rng);
        const double value = (sample - previous) * 0.5 * level * gain;
        previous = sample;
        s.left[i] += float(value);
        s.right[i] += float(value);
    }
}

// Scales to `peak` and ramps both ends to silence so the sound starts and stops without a pop.
void finish(StereoSignal &s, double peak)
{
    float loudest = 0.0f;
    for (int i = 0; i < s.frames(); ++i)
        loudest = std::max({loudest, std::fabs(s.left[i]), std::fabs(s.right[i])});
    const float scale = loudest > 0 ? float(peak / loudest) : 0.0f;
    const int fadeIn = SampleRate / 1000;       // 1 ms
    const int fadeOut = SampleRate * 4 / 1000;  // 4 ms
    for (int i = 0; i < s.frames(); ++i) {
        float ramp = 1.0f;
        if (i < fadeIn)
            ramp = float(i) / fadeIn;
        const int fromEnd = s.frames() - 1 - i;
        if (fromEnd < fadeOut)
            ramp = std::min(ramp, float(fromEnd) / fadeOut);
        s.left[i] *= scale * ramp;
        s.right[i] *= scale * ramp;
    }
}

const std::vector<Partial> Pluck = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {3.0, 0.12, 0.4}};
const std::vector<Partial> Bell = {{1.0, 1.0, 1.0}, {2.76, 0.3, 0.45}, {5.4, 0.12, 0.25}};
// Odd harmonics: a soft square wave, the classic "refused" buzz.
const std::vector<Partial> Buzz = {{1.0, 1.0, 1.0}, {3.0, 0.33, 1.0}, {5.0, 0.2, 1.0}, {7.0, 0.14, 1.0}};

void click(StereoSignal &s)
{
    addTick(s, 0.0, 0.0015, 0.6, 11);
    addNote(s, {0.0, 1900, 0.5, 0.0008, 0.0, 0.007});
    addNote(s, {0.0, 950, 0.6, 0.001, 0.0, 0.012});
    finish(s, 0.7);
}

void backClick(StereoSignal &s)
{
    addTick(s, 0.0, 0.002, 0.25, 23);
    addNote(s, {0.0, 700, 0.7, 0.002, 0.0, 0.045, 0.0, 420, Pluck});
    addNote(s, {0.0, 180, 0.5, 0.002, 0.0, 0.03});
    finish(s, 0.55);
}

void exitChord(StereoSignal &s)
{
    // G major, rolled from the top down: a friendly "goodbye".
    const double notes[] = {783.99, 659.25, 523.25, 392.00};
    const double pans[] = {0.35, -0.2, 0.2, -0.35};
    for (int i = 0; i < 4; ++i) {
        addNote(s, {i * 0.045, notes[i], 0.5, 0.01, 0.02, 0.2, pans[i], 0, Pluck});
        addNote(s, {i * 0.045, notes[i] * 1.003, 0.25, 0.02, 0.02, 0.22, -pans[i], 0, Pluck});
    }
    finish(s, 0.6);
}

void errorBuzz(StereoSignal &s)
{
    for (double start : {0.0, 0.16}) {
        addNote(s, {start, 150, 0.6, 0.004, 0.1, 0.012, -0.1, 0, Buzz});
        addNote(s, {start, 157, 0.5, 0.004, 0.1, 0.012, 0.1, 0, Buzz});
    }
    finish(s, 0.55);
}

void messageBlip(StereoSignal &s)
{
    addNote(s, {0.0, 1318.51, 0.8, 0.003, 0.008, 0.012});
    addNote(s, {0.0, 2637.02, 0.2, 0.003, 0.004, 0.008});
    finish(s, 0.5);
}

void whisperChime(StereoSignal &s)
{
    addNote(s, {0.0, 987.77, 0.7, 0.004, 0.0, 0.22, -0.25, 0, Bell});
    addNote(s, {0.17, 1318.51, 0.7, 0.004, 0.0, 0.26, 0.25, 0, Bell});
    finish(s, 0.5);
}

void storeJingle(StereoSignal &s)
{
    // C E G and the octave: a bright "come and have a look".
    const double notes[] = {1046.50, 1318.51, 1567.98, 2093.00};
    const double starts[] = {0.0, 0.08, 0.16, 0.26};
    for (int i = 0; i < 4; ++i)
        addNote(s, {starts[i], notes[i], 0.5, 0.003, 0.02, i == 3 ? 0.16 : 0.07, (i - 1.5) * 0.2, 0, Pluck});
    addNote(s, {0.26, 523.25, 0.35, 0.006, 0.02, 0.16, 0.0, 0, Pluck});
    finish(s, 0.5);
}

} // namespace

std::vector<SoundItem> soundPackSounds()
{
    return {
        {QStringLiteral("SNDBTNCLICK"), 0.05, click},
        {QStringLiteral("SNDBTNCLICKBACK"), 0.16, backClick},
        {QStringLiteral("SNDBTNCLICKEXIT"), 0.99, exitChord},
        {QStringLiteral("SNDERROR"), 0.31, errorBuzz},
        {QStringLiteral("SNDMESSAGE"), 0.05, messageBlip},
        {QStringLiteral("SNDMESSAGEWHISPER"), 0.83, whisperChime},
        {QStringLiteral("SNDSTORE"), 0.68, storeJingle},
    };
}
