#include "library/JobListFile.h"

#include "platform/PosixFile.h"

#include <QFile>
#include <QMetaObject>
#include <QThread>
#include <memory>

JobListFile::JobListFile(const std::filesystem::path &folder, QObject *parent)
    : QObject(parent), Path(QString::fromStdString((folder / FileName).string())), Writer([this] { WriteLoop(); })
{
}

JobListFile::~JobListFile()
{
    {
        std::lock_guard guard(Lock);
        Ending = true;
    }
    Wake.notify_all();
    Writer.join();
}

void JobListFile::Save(const std::vector<ListedJob> &jobs)
{
    {
        std::lock_guard guard(Lock);
        Pending = JobListText::Write(jobs);
    }
    Wake.notify_all();
}

void JobListFile::Flush()
{
    std::unique_lock guard(Lock);
    Written.wait(guard, [this] { return !Pending && !Writing; });
}

void JobListFile::WriteLoop()
{
    std::unique_lock guard(Lock);
    for (;;) {
        Wake.wait(guard, [this] { return Pending || Ending; });
        if (!Pending)
            return; // ending with nothing left to write
        const QByteArray text = std::move(*Pending);
        Pending.reset();
        Writing = true;
        guard.unlock();
        QString reason;
        const bool saved = PosixFile::replaceFile(Path, text, 0600, &reason);
        guard.lock();
        Writing = false;
        Written.notify_all();
        if (!saved)
            QMetaObject::invokeMethod(this, [this, reason] { emit saveFailed(reason); }, Qt::QueuedConnection);
    }
}

void JobListFile::Load()
{
    auto jobs = std::make_shared<std::vector<ListedJob>>();
    QThread *reader = QThread::create([jobs, path = Path] {
        PosixFile::removeInterruptedReplacements(path);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            *jobs = JobListText::Read(file.read(64 * 1024)); // far more than thirteen games need
    });
    connect(reader, &QThread::finished, this, [this, jobs] { emit loaded(*jobs); });
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    reader->start();
}
