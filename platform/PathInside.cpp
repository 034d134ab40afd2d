/*
 * Decides containment by splitting both paths into normalised components and testing whether the
 * folder's are a proper prefix of the path's.
 */
#include "platform/PathInside.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::filesystem::path> Components(const std::filesystem::path &path)
{
    std::vector<std::filesystem::path> parts;
    // A trailing slash gives an empty last component; dropping it makes "/games/" and "/games"
    // compare alike.
    for (const auto &part : std::filesystem::absolute(path).lexically_normal())
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

} // namespace

bool IsPathInside(const std::filesystem::path &path, const std::filesystem::path &folder)
{
    if (path.empty() || folder.empty())
        return false;
    const auto inner = Components(path);
    const auto outer = Components(folder);
    return inner.size() > outer.size() && std::equal(outer.begin(), outer.end(), inner.begin());
}
