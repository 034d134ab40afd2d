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

std::optional<PlacementFailure> UpdateBesideGame(const fs::path &extracted, const fs::path &game,
                                                 const std::function<void(const fs::path &)> &record)
{
    const fs::path next = StagingFolderOf(game);
    const auto fail = [&](PlacementFailure why) {
        std::error_code ignored;
        fs::remove_all(next, ignored);
        return std::optional<PlacementFailure>(std::move(why));
    };
    std::error_code ignored;
    fs::remove_all(next, ignored);
    std::string error;
    if (!MirrorGameFolder(game, next, error))
        return fail({PlacementFault::NotAssembled, next.string(), 0, error});
    if (auto refused = GamePlacement::MoveIntoPlace(extracted, next))
        return fail(*refused);
    if (record)
        record(next);
    const SwitchResult switched = SwitchToStaged(game);
    if (!switched.switched) {
        RecoverInterruptedSwitch(game);
        return PlacementFailure{PlacementFault::NotSwitched, game.string(), 0, switched.error};
    }
    return std::nullopt;
}
