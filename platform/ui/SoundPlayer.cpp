#include "platform/ui/SoundPlayer.h"

#include "platform/ui/SoundOutputPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QThread>
#include <atomic>

namespace {
// Qt's audio on Linux speaks to a PulseAudio server (PipeWire's included). Without one,
// looking for devices only prints a warning, so a machine without a sound server is taken
// as having no device before Qt is asked, and the output is not even loaded.
bool SoundServerReachable()
{
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/pulse/native")))
        || QFileInfo::exists(QStringLiteral("/run/pulse/native"));
}

QString PluginPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quorvel_soundout"));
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

void SoundPlayer::preload()
{
    if (m_load != Load::NotStarted)
        return;
    if (!SoundServerReachable()) {
        loaded(false);
        return;
    }
    m_load = Load::Loading;
    // The plugin and its libraries are read, mapped and linked here; the factory itself is
    // made on this object's thread once they are in (then only a look-up).
    auto ok = std::make_shared<std::atomic_bool>(false);
    QThread *loading = QThread::create([ok] {
        QPluginLoader loader(PluginPath());
        ok->store(loader.load());
        if (!ok->load())
            qWarning("sounds are off: %s", qPrintable(loader.errorString()));
    });
    connect(loading, &QThread::finished, this, [this, ok] { loaded(ok->load()); });
    connect(loading, &QThread::finished, loading, &QObject::deleteLater);
    loading->start();
}

void SoundPlayer::loaded(bool ok)
{
    if (ok) {
        QPluginLoader loader(PluginPath()); // already loaded: the same library
        if (auto *factory = qobject_cast<SoundOutputFactory *>(loader.instance()))
            m_output = factory->createOutput();
    }
    m_load = m_output ? Load::Loaded : Load::Unavailable;
    emit outputSettled();
    if (m_waiting) {
        const WaveData wave = std::move(*m_waiting);
        m_waiting.reset();
        play(wave);
    }
}

bool SoundPlayer::deviceAvailable()
{
    preload();
    return m_output && m_output->hasDevice();
}

void SoundPlayer::stop()
{
    m_waiting.reset();
    if (m_output)
        m_output->stop();
}

bool SoundPlayer::isPlaying() const
{
    return m_output && m_output->isPlaying();
}

void SoundPlayer::play(const WaveData &wave)
{
    stop();
    if (!wave.valid)
        return;
    preload();
    if (m_load == Load::Loading) {
        // A copy of the samples: the wave may be a view into a pack released meanwhile.
        m_waiting = wave;
        m_waiting->samples = QByteArray(wave.samples.constData(), wave.samples.size());
        return;
    }
    if (m_output)
        m_output->play(wave);
}
