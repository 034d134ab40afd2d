#include "GameJobFixture.h"

#include "GameJobTestPlan.h"
#include "tests/support/StartAndWait.h"

#include <QDir>
#include <QFile>

void ContentCheckJob::Begin()
{
    QFile file(Path);
    const bool same = file.open(QIODevice::ReadOnly) && file.readAll() == Expected;
    FinishSoon(same ? JobEnd::Succeeded : JobEnd::Failed, same ? QString() : QStringLiteral("not the file"));
}

GameJobPlan GameJobFixture::Plan(GameJobKind kind) const
{
    return GameJobTestPlan(kind, Peer.origin(), Peer.authorityFile(), Root.path());
}

Observed GameJobFixture::Run(GameJob &job, const std::function<void(GameJob &)> &onState)
{
    Observed seen;
    QObject::connect(&job, &GameJob::stateChanged, [&] {
        if (seen.States.empty() || seen.States.back() != job.State())
            seen.States.push_back(job.State());
        if (onState)
            onState(job);
    });
    QObject::connect(&job, &GameJob::progressChanged, [&](const JobProgress &p) { seen.Reports.push_back(p); });
    StartAndWait(job, &GameJob::finished, [&](JobEnd end, const QString &message) {
        seen.End = end;
        seen.Message = message;
        ++seen.FinishedSignals;
    });
    return seen;
}

void GameJobFixture::Serve(const QByteArray &bytes)
{
    Peer.setReply("/files/Game.zip", ScriptedReply::Text(bytes));
}

QByteArray GameJobFixture::Archive(const std::vector<ZipEntrySpec> &entries) const
{
    const QString path = QDir(Root.path()).filePath("made.zip");
    ZipFixture::Write(path, entries);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.remove();
    return bytes;
}

void GameJobFixture::InstallOldGame() const
{
    ASSERT_TRUE(QDir().mkpath(GameFolder));
    QFile old(GameFolder + "/old.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old game");
}

QByteArray GameJobFixture::Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
