#include "library/UpdateBesideGame.h"

#include "library/GamePlacement.h"
#include "library/GameRecord.h"
#include "platform/FolderSwitch.h"

namespace fs = std::filesystem;

bool MirrorGameFolder(const fs::path &from, const fs::path &to, std::string &error)
{
    std::error_code failure;
    fs::create_directories(to, failure);
    for (fs::recursive_directory_iterator it(from, failure), end; !failure && it != end; it.increment(failure)) {
        const fs::path relative = it->path().lexically_relative(from), target = to / relative;
        const fs::file_status status = it->symlink_status(failure);
        if (failure)
            break;
        if (fs::is_symlink(status)) {
            fs::copy_symlink(it->path(), target, failure);
        } else if (fs::is_directory(status)) {
            fs::create_directory(target, failure);
        } else if (fs::is_regular_file(status)) {
            if (GameRecord::IsRecordPath(relative.generic_string()) || (fs::create_hard_link(it->path(), target, failure), failure)) {
                failure.clear();
                fs::copy_file(it->path(), target, failure);
            }
        }
    }
    if (failure)
        error = failure.message();
    return !failure;
}

std::optional<QString> UpdateBesideGame(const fs::path &extracted, const fs::path &game,
                                        const std::function<void(const fs::path &)> &record)
{
    const fs::path next = StagingFolderOf(game);
    const auto fail = [&](QString why) {
        std::error_code ignored;
        fs::remove_all(next, ignored);
        return std::optional<QString>(std::move(why));
    };
    std::error_code ignored;
    fs::remove_all(next, ignored);
    std::string error;
    if (!MirrorGameFolder(game, next, error))
        return fail(QStringLiteral("the new version cannot be assembled beside the game: %1").arg(QString::fromStdString(error)));
    if (auto refused = GamePlacement::MoveIntoPlace(extracted, next))
        return fail(*refused);
    if (record)
        record(next);
    const SwitchResult switched = SwitchToStaged(game);
    if (!switched.switched) {
        RecoverInterruptedSwitch(game);
        return QStringLiteral("the new version cannot be put in place: %1").arg(QString::fromStdString(switched.error));
    }
    return std::nullopt;
}
