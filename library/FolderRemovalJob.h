// Removal of a folder (a game folder, the temporary download folder) off the UI thread,
// without a shell. Links inside are removed, never followed. Ends Succeeded when the folder
// is gone (or was never there), else Failed with a human-readable message; a removal once
// started is not stopped by cancel().
#pragma once

#include "platform/BackgroundJob.h"

#include <QString>
#include <filesystem>
#include <functional>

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

private:
    void Begin() override;
    void End(bool removed, const QString &reason);
    QString FailureText(const QString &reason) const;

    QString Folder;
    QString AllowedRoot;
    std::function<bool(const std::filesystem::path &)> Keep;
    bool KeepInSubfolders = false;
    bool RemoveEmptyParent = false;
};
