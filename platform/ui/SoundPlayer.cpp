#include "platform/ui/SoundPlayer.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QFileInfo>
#include <QMediaDevices>

namespace {
QAudioFormat::SampleFormat SampleFormatOf(const WaveData &wave)
{
    switch (wave.bitsPerSample) {
    case 8: return QAudioFormat::UInt8;
    case 16: return QAudioFormat::Int16;
    case 32: return QAudioFormat::Int32; // float files are rare; played as the device allows
    default: return QAudioFormat::Unknown;
    }
}

// Qt's audio on Linux speaks to a PulseAudio server (PipeWire's included). Without one,
// looking for devices only prints a warning, so a machine without a sound server is taken
// as having no device before Qt is asked.
bool SoundServerReachable()
{
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/pulse/native")))
        || QFileInfo::exists(QStringLiteral("/run/pulse/native"));
}
} // namespace

SoundPlayer::SoundPlayer(QObject *parent)
    : QObject(parent)
{
}

SoundPlayer::~SoundPlayer()
{
    stop();
}

bool SoundPlayer::deviceAvailable()
{
    if (!m_deviceChecked) {
        m_deviceChecked = true;
        if (SoundServerReachable())
            m_device = QMediaDevices::defaultAudioOutput();
    }
    return !m_device.isNull();
}

void SoundPlayer::stop()
{
    if (m_sink) {
        m_sink->stop();
        m_sink.reset();
    }
    m_buffer.reset();
}

bool SoundPlayer::isPlaying() const
{
    return m_sink && m_sink->state() == QAudio::ActiveState;
}

void SoundPlayer::play(const WaveData &wave)
{
    stop();
    if (!wave.valid || !deviceAvailable())
        return;
    QAudioFormat format;
    format.setSampleRate(wave.sampleRate);
    format.setChannelCount(wave.channels);
    format.setSampleFormat(SampleFormatOf(wave));
    if (!m_device.isFormatSupported(format))
        return;
    m_samples = wave.samples;
    m_buffer = std::make_unique<QBuffer>(&m_samples);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(m_device, format);
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // Release the device once the sound has run out.
        if (state == QAudio::IdleState && m_sink)
            m_sink->stop();
    });
    m_sink->start(m_buffer.get());
}
