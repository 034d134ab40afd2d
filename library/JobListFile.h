// Where the list of game jobs survives the launcher: "Jobs.dat" in the player's folder,
// replaced whole at each change (a kill leaves the old list or the new one) and read at start.
// Both happen off the UI thread; of saves that follow each other fast only the last is
// written.
#pragma once

#include "library/JobListText.h"

#include <QObject>
#include <QString>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

class JobListFile : public QObject {
    Q_OBJECT
public:
    static constexpr const char *FileName = "Jobs.dat";

    explicit JobListFile(const std::filesystem::path &folder, QObject *parent = nullptr);
    // Writes what is still to be written, then ends its thread.
    ~JobListFile() override;

    void Save(const std::vector<ListedJob> &jobs);
    // Reads the file off the UI thread; loaded() brings what it lists (nothing for no file).
    void Load();
    // Blocks until every save asked for is on the disk (tests, and the end of the program).
    void Flush();

signals:
    void loaded(const std::vector<ListedJob> &jobs);
    // A save failed (a full disk, ...): the reason, for one line on standard error.
    void saveFailed(const QString &reason);

private:
    void WriteLoop();

    QString Path;
    std::mutex Lock;
    std::condition_variable Wake, Written;
    std::optional<QByteArray> Pending;
    bool Writing = false;
    bool Ending = false;
    std::thread Writer;
};
