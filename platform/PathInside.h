// Where writers and deleters check that a path stays inside the folder they may touch.
#pragma once

#include <filesystem>

// True when `path` is strictly inside `folder`, compared component by component after both
// are made absolute and lexically normal ("/games-evil" is not inside "/games", "/games/a/.."
// is not inside "/games"). Links are not resolved: callers that must not pass through a link
// check for links themselves.
bool IsPathInside(const std::filesystem::path &path, const std::filesystem::path &folder);
