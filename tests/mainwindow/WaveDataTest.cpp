#include "platform/WaveData.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {
void Append32(QByteArray &b, quint32 v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}
void Append16(QByteArray &b, quint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

// A WAVE file with an odd-sized chunk before "fmt " (padded) and the given format tag.
QByteArray MakeWave(quint16 tag, quint16 bits, const QByteArray &samples)
{
    QByteArray body("WAVE");
    body += "LIST";
    Append32(body, 3);
    body += QByteArray("abc", 3);
    body += '\0'; // pad byte
    body += "fmt ";
    Append32(body, 16);
    Append16(body, tag);
    Append16(body, 2);
    Append32(body, 44100);
    Append32(body, 44100 * 2 * bits / 8);
    Append16(body, 2 * bits / 8);
    Append16(body, bits);
    body += "data";
    Append32(body, quint32(samples.size()));
    body += samples;
    QByteArray file("RIFF");
    Append32(file, quint32(body.size()));
    return file + body;
}
} // namespace

TEST(WaveData, ReadsPcmAfterOtherChunks)
{
    const QByteArray samples(44100 * 4 / 10, '\x01'); // 0.1 s of 16-bit stereo
    const WaveData wave = ParseWave(MakeWave(1, 16, samples));
    ASSERT_TRUE(wave.valid);
    EXPECT_EQ(wave.sampleRate, 44100);
    EXPECT_EQ(wave.channels, 2);
    EXPECT_EQ(wave.bitsPerSample, 16);
    EXPECT_EQ(wave.samples, samples);
    EXPECT_NEAR(wave.durationSeconds(), 0.1, 0.001);
}

TEST(WaveData, RefusesWhatItCannotPlay)
{
    const QByteArray good = MakeWave(1, 16, QByteArray(400, '\0'));
    EXPECT_FALSE(ParseWave(QByteArray()).valid);
    EXPECT_FALSE(ParseWave(good.left(good.size() - 10)).valid); // truncated data chunk
    EXPECT_FALSE(ParseWave(MakeWave(2, 4, QByteArray(400, '\0'))).valid); // ADPCM
    EXPECT_FALSE(ParseWave(QByteArray("RIFF\x04\0\0\0WAVX", 12)).valid);
}

// The header's 16-bit fields at their largest: the frame size needs more than an int (a
// signed overflow before, reported by the sanitizer run).
TEST(WaveData, DurationOfExtremeHeadersIsFinite)
{
    QByteArray file = MakeWave(1, 16, QByteArray(400, '\0'));
    qToLittleEndian<quint16>(0xFFFF, file.data() + 12 + 8 + 4 + 8 + 2);  // channels
    qToLittleEndian<quint16>(0xFFFF, file.data() + 12 + 8 + 4 + 8 + 14); // bits per sample
    const WaveData refused = ParseWave(file);
    EXPECT_FALSE(refused.valid);
    EXPECT_EQ(refused.channels, 0xFFFF);
    EXPECT_EQ(refused.durationSeconds(), 0);

    WaveData wide;
    wide.valid = true;
    wide.channels = 0xFFFF;
    wide.bitsPerSample = 0xFFFF;
    wide.sampleRate = 1;
    wide.samples = QByteArray(1 << 20, '\0');
    EXPECT_EQ(wide.durationSeconds(), 0); // less than one frame
}
