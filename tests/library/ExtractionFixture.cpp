#include "ExtractionFixture.h"

#include "library/GrowingArchive.h"
#include "tests/support/StartAndWait.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace {

// Plays the download under a streamed extraction: the archive's end is handed over first, the
// rest written in blocks into a part file, then the whole file is named.
class DownloadPlayer {
public:
    DownloadPlayer(const QString &archive, const QString &folder, bool body)
        : Part(QDir(folder).filePath("stream.zip.part").toStdString()),
          Whole(QDir(folder).filePath("stream.zip").toStdString())
    {
        QFile file(archive);
        if (file.open(QIODevice::ReadOnly))
            Bytes = file.readAll();
        const qint64 size = Bytes.size();
        const qint64 last = std::min<qint64>(size, GrowingArchive::EndSearchBytes);
        const auto start = GrowingArchive::CentralDirectoryStart(Bytes.right(last), size - last, size);
        const qint64 from = start && *start < size - last ? *start : size - last;
        Stream = std::make_shared<GrowingArchive>(Part, size, from, Bytes.mid(from));
        if (body)
            Feeder = std::thread([this] { Feed(); });
    }
    ~DownloadPlayer()
    {
        Stream->Abandon();
        if (Feeder.joinable())
            Feeder.join();
    }
    std::shared_ptr<GrowingArchive> Stream;

private:
    void Feed()
    {
        QFile part(QString::fromStdString(Part.string()));
        if (!part.open(QIODevice::WriteOnly))
            return Stream->DownloadEnded(false, {});
        Stream->WrittenUpTo(0);
        for (qint64 at = 0; at < Bytes.size(); at += 16 * 1024) {
            part.write(Bytes.mid(at, 16 * 1024));
            part.flush();
            Stream->WrittenUpTo(std::min<qint64>(at + 16 * 1024, Bytes.size()));
        }
        part.close();
        std::filesystem::rename(Part, Whole);
        Stream->DownloadEnded(true, Whole);
    }

    std::filesystem::path Part, Whole;
    QByteArray Bytes;
    std::thread Feeder;
};

} // namespace

std::string ArrivalName(Arrival arrival)
{
    return arrival == Arrival::Whole ? "whole" : arrival == Arrival::Streamed ? "streamed" : "end_only";
}

ExtractionSeen ExtractionTest::Extract(ExtractionMode mode, int workers, bool cancelWhenWriting,
                                 const std::function<void(ExtractionJob &)> &configure)
{
    ExtractionJob job(Archive, Games, "Game", mode);
    job.setWorkerCount(workers);
    std::optional<DownloadPlayer> download;
    if (HowItArrives != Arrival::Whole) {
        download.emplace(Archive, Root.path(), HowItArrives == Arrival::Streamed);
        job.setStream(download->Stream);
    }
    if (configure)
        configure(job);
    ExtractionSeen observed;
    QObject::connect(&job, &ExtractionJob::stateChanged, [&] {
        if (job.State() != ExtractionState::Extracting)
            return;
        observed.Extracting = true;
        if (cancelWhenWriting)
            job.cancel();
    });
    QObject::connect(&job, &ExtractionJob::progressChanged,
                     [&](const JobProgress &p) { observed.Reports.emplace_back(p.Done, p.Total); });
    StartAndWait(job, &ExtractionJob::finished, [&](JobEnd, const QString &message) {
        observed.End = job.State();
        observed.Message = message;
        observed.Failure = job.Failure();
        ++observed.FinishedSignals;
    });
    return observed;
}

QByteArray ExtractionTest::Read(const QString &relative) const
{
    QFile file(QDir(GameFolder).filePath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

unsigned ExtractionTest::Mode(const QString &relative) const
{
    struct stat st {};
    ::lstat(QDir(GameFolder).filePath(relative).toLocal8Bit().constData(), &st);
    return st.st_mode & 07777;
}

QStringList ExtractionTest::GamesContent() const
{
    return QDir(Games).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

void ExtractionTest::MakeOldGame()
{
    ASSERT_TRUE(QDir().mkpath(GameFolder + "/olddir"));
    for (const auto &[name, data] : {std::pair{"Game.exe", "old program"}, std::pair{"keep.txt", "kept"},
                                     std::pair{"data.txt", "old data"}, std::pair{"olddir/a", "a"}}) {
        QFile file(QDir(GameFolder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
}

ExtractionFailure ReasonOnly(ExtractionFailure failure)
{
    failure.Mode = ExtractionMode::Install;
    failure.Folder.clear();
    return failure;
}

std::string Described(const std::optional<ExtractionFailure> &failure)
{
    if (!failure)
        return "no failure";
    return "fault " + std::to_string(int(failure->Fault)) + ", damage " + std::to_string(int(failure->Damage))
         + ", refusal " + std::to_string(int(failure->Refusal)) + ", name " + std::to_string(int(failure->Name))
         + ", write " + std::to_string(int(failure->Write)) + ", entry \"" + failure->Entry + "\", other \""
         + failure->Other + "\", number " + std::to_string(failure->Number) + ", limit "
         + std::to_string(failure->Limit) + ", errno " + std::to_string(failure->OsError) + ", text \""
         + failure->Text.toStdString() + "\", placement " + std::to_string(int(failure->Placement.Fault)) + " "
         + failure->Placement.Path;
}
