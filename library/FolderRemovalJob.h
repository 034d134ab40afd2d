// Removal of a folder (a game folder, the temporary download folder) off the UI thread,
// without a shell. Links inside are removed, never followed. Ends Succeeded when the folder
// is gone (or was never there), else Failed with Failure() saying why; a removal once
// started is not stopped by cancel().
#pragma once

#include "library/RemovalFailure.h"
#include "platform/BackgroundJob.h"

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

class FolderRemovalJob : public BackgroundJob {
    Q_OBJECT
public:
    // `folder` must lie inside `allowedRoot` (Games for a game, the working directory for
    // Temp); anything else is refused without touching the disk.
    FolderRemovalJob(const QString &folder, const QString &allowedRoot, QObject *parent = nullptr);

    // Spares the entries right inside the folder that `keep` names (called on the removal's
    // thread); the folder stays when one is spared. Set before start().
    void setKeep(std::function<bool(const std::filesystem::path &)> keep) { Keep = std::move(keep); }
    // The same inside each real folder of the folder (one level down): a folder that spares
    // nothing goes. Set before start().
    void setKeepInSubfolders() { KeepInSubfolders = true; }
    // The folder's parent goes too once the folder is gone and nothing else is left in it
    // (a job's folder in Temp: Temp does not stay behind empty). Set before start().
    void setRemoveEmptyParent() { RemoveEmptyParent = true; }

    // After a failed end: why (the end's message is empty).
    const std::optional<RemovalFailure> &Failure() const { return Why; }

private:
    void Begin() override;
    void End(bool removed, int osError);

    QString Folder;
    QString AllowedRoot;
    std::function<bool(const std::filesystem::path &)> Keep;
    bool KeepInSubfolders = false;
    bool RemoveEmptyParent = false;
    std::optional<RemovalFailure> Why;
};
