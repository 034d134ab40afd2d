// The ZIP archives the service publishes for a version: every file of a kept build, with its
// Unix mode, as the launcher extracts them.
#pragma once

#include "updates/VersionManifest.h"

#include <filesystem>

namespace service {

// Writes `archive` (replaced whole or not at all) from the manifest's files below `folder`.
// Throws ServiceError with the reason.
void WriteGameArchive(const std::filesystem::path &archive, const std::filesystem::path &folder,
                      const VersionManifest &manifest);

} // namespace service
