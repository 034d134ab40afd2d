// How many commits the service and its command line have made to the SQLite database, in a small
// file beside it that every process maps. The running service looks at it before each request:
// while it stands, nothing was committed since the last look, and no read transaction (two
// locks and a file size) is needed to find that out.
#pragma once

#include <cstdint>
#include <filesystem>

namespace service {

class CommitCount {
public:
    // Opens the file, or makes it (0600, the database's owner).
    CommitCount(const std::filesystem::path &file, const std::filesystem::path &database);
    ~CommitCount();
    CommitCount(const CommitCount &) = delete;
    CommitCount &operator=(const CommitCount &) = delete;

    std::uint64_t value() const;
    // After each commit, so that a process that sees the new count also sees the commit.
    void add();

private:
    std::uint64_t *count_ = nullptr;
};

} // namespace service
