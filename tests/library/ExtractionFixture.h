// ExtractionJob run on a test's archive, whole or while it downloads, and what it did.
#pragma once

#include "library/ExtractionFailure.h"
#include "library/ExtractionJob.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class GrowingArchive;

// What an extraction did (named apart from the other fixtures' records: one test program).
struct ExtractionSeen {
    ExtractionState End = ExtractionState::Idle;
    QString Message; // the end's message: empty, the failure comes as a reason
    std::optional<ExtractionFailure> Failure;
    int FinishedSignals = 0;
    bool Extracting = false; // the job got past the check and started writing
    std::vector<std::pair<std::int64_t, std::int64_t>> Reports;
};

// How the extraction gets the archive: whole, or while it downloads (its end first, then the
// rest as it arrives), or its end only (nothing of the body ever arrives).
enum class Arrival { Whole, Streamed, EndOnly };

std::string ArrivalName(Arrival arrival);

// The reason without what was extracted (the mode and the game's folder), which the cases
// check apart.
ExtractionFailure ReasonOnly(ExtractionFailure failure);
// A failure's fault and values as a failed check prints them.
std::string Described(const std::optional<ExtractionFailure> &failure);

class ExtractionTest : public ::testing::Test {
protected:
    QTemporaryDir Root;
    QString Games = Root.filePath("Games");
    QString Archive = Root.filePath("Game.zip");
    QString GameFolder = Root.filePath("Games/Game");
    Arrival HowItArrives = Arrival::Whole;

    // Installs or updates Games/Game from Archive; `cancelWhenWriting` cancels as soon as the
    // job starts writing.
    ExtractionSeen Extract(ExtractionMode mode, int workers = 2, bool cancelWhenWriting = false,
                     const std::function<void(ExtractionJob &)> &configure = {});
    // A file of the game folder, "<missing>" when there is none.
    QByteArray Read(const QString &relative) const;
    unsigned Mode(const QString &relative) const;
    // Names in Games, the staging folders included.
    QStringList GamesContent() const;
    // An installed game: Game.exe, keep.txt, data.txt, olddir/a.
    void MakeOldGame();
};
