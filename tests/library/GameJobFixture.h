// Real folders and a local HTTPS peer for the GameJob tests: a plan against the peer, a run to
// the job's end with every state and report it made, and archives made on the spot.
#pragma once

#include "ZipFixture.h"
#include "library/GameJob.h"
#include "tests/support/ScriptedHttpsPeer.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <vector>

struct Observed {
    std::vector<GameJobState> States;
    std::vector<JobProgress> Reports;
    std::optional<JobEnd> End;
    QString Message;
    int FinishedSignals = 0;
};

// Ends Succeeded when the file holds the expected bytes, Failed when it does not.
class ContentCheckJob : public BackgroundJob {
public:
    ContentCheckJob(QString path, QByteArray expected) : Path(std::move(path)), Expected(std::move(expected)) {}

private:
    void Begin() override;
    QString Path;
    QByteArray Expected;
};

class GameJobFixture : public ::testing::Test {
public: // the cases' own set-ups reach the fixture
    ScriptedHttpsPeer Peer;
    QTemporaryDir Root;
    QString Temp = Root.filePath("Temp");
    QString Games = Root.filePath("Games");
    QString GameFolder = Root.filePath("Games/Game");

    // Game.zip from the peer's /files/, into Temp, extracted into Games/Game; no retries.
    GameJobPlan Plan(GameJobKind kind) const;
    // Runs the job to its end; `onState` may act on each state as it is entered.
    Observed Run(GameJob &job, const std::function<void(GameJob &)> &onState = {});
    void Serve(const QByteArray &bytes);
    QByteArray Archive(const std::vector<ZipEntrySpec> &entries) const;
    void InstallOldGame() const;
    static QByteArray Read(const QString &path);
};
