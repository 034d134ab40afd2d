// Publishing a version of a catalog game from a folder: the service keeps every published
// build (DATA/builds/<Folder>/<version>/ and its manifest beside it) and makes, in download/:
//   <Folder>.zip                          the install archive (the newest version)
//   <Folder>.U.<version>.zip              the update archive (every file of the version)
//   <Folder>.M.<version>.manifest         the version's manifest
//   <Folder>.P.<old>-<version>.patch      a patch from each earlier kept version
//   <Folder>.V                            the patches kept between all versions, with their
//                                         sizes (updates/PatchList.h), rewritten at each publish
// All are plain files served with ranges, by the service or by nginx in front of it.
#pragma once

#include "service/DataFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace service {

std::string InstallArchiveName(const std::string &game);
std::string UpdateArchiveName(const std::string &game, const std::string &version);
std::string ManifestName(const std::string &game, const std::string &version);
std::string PatchName(const std::string &game, const std::string &from, const std::string &to);
std::string PatchListName(const std::string &game);

struct PublishedFile {
    std::string name; // in download/
    std::uint64_t size = 0;
};

struct Publication {
    std::vector<PublishedFile> files;
    std::uint64_t versionBytes = 0; // the sum of the version's file sizes
};

// Publishes `folder` as `version` of `game` (a catalog folder name); the version must be
// newer than every kept one. Announcing it is the caller's step, once this has returned.
// Throws ServiceError with the reason; a failure keeps no new build.
Publication PublishVersion(const DataFolder &data, const std::string &game, const std::filesystem::path &folder,
                           const std::string &version, int patchLevel);

} // namespace service
