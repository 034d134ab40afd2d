// The plugin's audio output: Qt Multimedia's QAudioSink on the default output device, fed from
// a buffer over the output's own copy of the samples.
#include "platform/ui/SoundOutputPlugin.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QObject>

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

class QtSoundOutput : public QObject, public SoundOutput {
public:
    ~QtSoundOutput() override { stop(); }

    bool hasDevice() override
    {
        if (!m_deviceChecked) {
            m_deviceChecked = true;
            m_device = QMediaDevices::defaultAudioOutput();
        }
        return !m_device.isNull();
    }

    void play(const WaveData &wave) override
    {
        stop();
        if (!wave.valid || !hasDevice())
            return;
        QAudioFormat format;
        format.setSampleRate(wave.sampleRate);
        format.setChannelCount(wave.channels);
        format.setSampleFormat(SampleFormatOf(wave));
        if (!m_device.isFormatSupported(format))
            return;
        // A deep copy: the wave's bytes may be a view into a pack released while this plays.
        m_samples = QByteArray(wave.samples.constData(), wave.samples.size());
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

    void stop() override
    {
        if (m_sink) {
            m_sink->stop();
            m_sink.reset();
        }
        m_buffer.reset();
    }

    bool isPlaying() const override { return m_sink && m_sink->state() == QAudio::ActiveState; }

private:
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QBuffer> m_buffer;
    QByteArray m_samples;
    QAudioDevice m_device;
    bool m_deviceChecked = false;
};
} // namespace

class QuorvelSoundOutputFactory : public QObject, public SoundOutputFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuorvelSoundOutputFactory_iid)
    Q_INTERFACES(SoundOutputFactory)
public:
    std::unique_ptr<SoundOutput> createOutput() override { return std::make_unique<QtSoundOutput>(); }
};

#include "QtSoundOutput.moc"
