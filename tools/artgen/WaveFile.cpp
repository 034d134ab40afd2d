/*
 * Builds the file in memory: a 44 byte header, then the samples interleaved left and right. Sizes
 * are worked out from the frame count before anything is written, so the header needs no patching
 * afterwards.
 */
#include "tools/artgen/WaveFile.h"

#include <QtEndian>
#include <cmath>

namespace {

void appendLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLe16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// Clamps first, since a value beyond full scale would not fit in 16 bits. 0.5 becomes 16384 and -1
// becomes -32767.
qint16 toSample(float value)
{
    const float clamped = std::fmax(-1.0f, std::fmin(1.0f, value));
    return qint16(std::lround(clamped * 32767.0f));
}

} // namespace

QByteArray encodeWave(const StereoSignal &signal)
{
    constexpr quint16 channels = 2;
    constexpr quint16 bitsPerSample = 16;
    constexpr quint16 blockAlign = channels * bitsPerSample / 8;
    const quint32 dataBytes = quint32(signal.frames()) * blockAlign;

    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out.append("RIFF", 4);
    // Counts what follows this field: 36 more header bytes plus the samples.
    appendLe32(out, 36 + dataBytes);
    out.append("WAVEfmt ", 8);
    appendLe32(out, 16);           // fmt chunk size
    appendLe16(out, 1);            // PCM
    appendLe16(out, channels);
    appendLe32(out, SampleRate);
    appendLe32(out, SampleRate * blockAlign);
    appendLe16(out, blockAlign);
    appendLe16(out, bitsPerSample);
    out.append("data", 4);
    appendLe32(out, dataBytes);
    for (int i = 0; i < signal.frames(); ++i) {
        appendLe16(out, quint16(toSample(signal.left[i])));
        appendLe16(out, quint16(toSample(signal.right[i])));
    }
    return out;
}
