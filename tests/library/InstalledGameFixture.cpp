#include "tests/library/InstalledGameFixture.h"

#include "library/ArchivePlan.h"
#include "library/GameRecord.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

InstalledGame::InstalledGame(std::vector<ZipEntrySpec> entries, const PartValidators &validators)
    : Archive(Root.filePath("Game.zip").toStdString()), Games(Root.filePath("Games").toStdString()),
      Folder(Root.filePath("Games/Game").toStdString()), Entries(std::move(entries))
{
    ZipFixture::Write(QString::fromStdString(Archive.string()), Entries);
    auto planned = PlanArchive(Archive);
    if (auto *why = std::get_if<ExtractionFailure>(&planned)) {
        ADD_FAILURE() << "the archive was refused: fault " << int(why->Fault) << " entry \"" << why->Entry << "\"";
        return;
    }
    fs::create_directories(Folder);
    for (const ZipEntrySpec &entry : Entries) {
        if (entry.Name.ends_with('/'))
            fs::create_directories(Folder / entry.Name);
        else
            Write(entry.Name, entry.Data);
    }
    PartValidators archive = validators;
    Manifest = ManifestOfPlan(std::get<ArchivePlan>(planned), ManifestArchive{"Game.zip", "1.0", archive});
    EXPECT_TRUE(GameRecord::SaveManifest(Folder, Manifest));
}

QByteArray InstalledGame::Read(const std::string &relative) const
{
    QFile file(QString::fromStdString(File(relative).string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void InstalledGame::Write(const std::string &relative, const QByteArray &data) const
{
    fs::create_directories(File(relative).parent_path());
    QFile file(QString::fromStdString(File(relative).string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
}

QByteArray InstalledGame::ArchiveBytes() const
{
    QFile file(QString::fromStdString(Archive.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<std::string> InstalledGame::FilesOnDisk() const
{
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(Folder, error), end; !error && it != end; it.increment(error)) {
        const std::string relative = it->path().lexically_relative(Folder).string();
        if (GameRecord::IsRecordPath(relative))
            continue;
        if (it->is_regular_file() && !it->is_symlink())
            files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}
