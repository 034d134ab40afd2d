/*
 * Walks the chunks of a RIFF file in memory, taking the format from "fmt " and the samples from
 * the first "data" chunk, where parsing ends. The format must therefore come first; other chunks
 * are skipped. A failed parse may leave format fields filled in, so `valid` has to be tested
 * before they are used.
 */
#include "platform/WaveData.h"

#include <QtEndian>
#include <cstring>

namespace {
constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatFloat = 3;
constexpr quint16 FormatExtensible = 0xFFFE;

quint32 ReadU32(const char *p) { return qFromLittleEndian<quint32>(p); }
quint16 ReadU16(const char *p) { return qFromLittleEndian<quint16>(p); }
} // namespace

double WaveData::durationSeconds() const
{
    if (!valid || sampleRate <= 0)
        return 0;
    // 64-bit: the header's 16-bit fields multiply beyond an int.
    const qint64 frameBytes = qint64(channels) * bitsPerSample / 8;
    if (frameBytes <= 0)
        return 0;
    // 16-bit stereo has 2 * 16 / 8 = 4 bytes per frame, so 176400 bytes at 44100 Hz are 44100
    // frames, or 1 second. The integer division drops an incomplete last frame.
    return double(samples.size() / frameBytes) / sampleRate;
}

WaveData ParseWave(const QByteArray &file)
{
    WaveData wave;
    const char *data = file.constData();
    const qsizetype size = file.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return wave;

    bool haveFormat = false;
    quint16 formatTag = 0;
    qsizetype pos = 12;
    while (pos + 8 <= size) {
        const char *chunk = data + pos;
        const qsizetype chunkSize = ReadU32(chunk + 4);
        const qsizetype body = pos + 8;
        // Comparing with the bytes left avoids adding an unchecked size to the position; the loop
        // condition keeps size - body from going negative.
        if (chunkSize > size - body)
            return wave; // truncated
        if (std::memcmp(chunk, "fmt ", 4) == 0 && chunkSize >= 16) {
            formatTag = ReadU16(data + body);
            wave.channels = ReadU16(data + body + 2);
            // A rate too large for an int turns negative here and is refused by the sampleRate > 0
            // test below.
            wave.sampleRate = int(ReadU32(data + body + 4));
            wave.bitsPerSample = ReadU16(data + body + 14);
            if (formatTag == FormatExtensible && chunkSize >= 26)
                formatTag = ReadU16(data + body + 24); // first two bytes of the sub-format GUID
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return wave;
            wave.samples = QByteArray(data + body, chunkSize);
            const bool pcm = formatTag == FormatPcm
                && (wave.bitsPerSample == 8 || wave.bitsPerSample == 16 || wave.bitsPerSample == 32);
            const bool floats = formatTag == FormatFloat && wave.bitsPerSample == 32;
            wave.valid = (pcm || floats) && wave.channels > 0 && wave.sampleRate > 0;
            return wave;
        }
        // A chunk body at 20 with 5 bytes is followed by one pad byte, so the next chunk starts at
        // 26.
        pos = body + chunkSize + (chunkSize & 1); // chunks are padded to even sizes
    }
    return wave;
}
