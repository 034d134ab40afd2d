#include "library/PlacedManifest.h"

#include "library/ArchivePlan.h"
#include "library/GameRecord.h"

#include <algorithm>

bool RecordPlacedManifest(const std::filesystem::path &gameFolder, const ArchivePlan &plan,
                          const ManifestArchive &archive, bool update)
{
    GameManifest placed = ManifestOfPlan(plan, archive);
    // An archive entry in the record's folder was placed like any file, but the record is ours.
    std::erase_if(placed.Files, [](const ManifestFile &file) { return GameRecord::IsRecordPath(file.Path); });
    if (update) {
        auto before = GameRecord::LoadManifest(gameFolder);
        if (auto *manifest = std::get_if<GameManifest>(&before))
            placed = MergeManifests(*manifest, placed);
        else if (std::get<GameRecord::ManifestLoadFailure>(before).Fault != GameRecord::LoadFault::Missing) {
            GameRecord::ForgetManifest(gameFolder); // a merge over an unreadable one would lie
            return false;
        } else {
            return true; // a game from before manifests: its first verify makes the whole one
        }
    }
    if (GameRecord::SaveManifest(gameFolder, placed))
        return true;
    GameRecord::ForgetManifest(gameFolder);
    return false;
}
