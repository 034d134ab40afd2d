#include "service/Downloads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace service {

namespace {

constexpr std::size_t ChunkSize = 256 * 1024;

// The open file of one reply and its read buffer, released when the reply is done.
struct OpenDownload {
    int fd = -1;
    std::vector<char> buffer = std::vector<char>(ChunkSize);
    ~OpenDownload()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

void RefuseDownload(httplib::Response &response)
{
    response.status = 404;
    response.set_content("Not found.\n", "text/plain; charset=utf-8");
}

std::string ContentTypeOf(std::string_view name)
{
    return name.ends_with(".zip") ? "application/zip" : "application/octet-stream";
}

} // namespace

bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name.size() <= 255 && name.front() != '.'
           && std::all_of(name.begin(), name.end(), [](unsigned char c) {
                  return std::isalnum(c) || c == '.' || c == '_' || c == '-';
              });
}

void HandleDownload(const DataFolder &folder, const httplib::Request &request, httplib::Response &response)
{
    const std::string name = request.matches.size() > 1 ? request.matches[1].str() : std::string();
    if (!IsPlainFileName(name))
        return RefuseDownload(response);
    auto file = std::make_shared<OpenDownload>();
    // No links: a link in the folder could point anywhere.
    file->fd = ::open((folder.downloads() / name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat info {};
    if (file->fd < 0 || ::fstat(file->fd, &info) != 0 || !S_ISREG(info.st_mode))
        return RefuseDownload(response);
    ::posix_fadvise(file->fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    response.set_header("Accept-Ranges", "bytes");
    response.set_content_provider(
        std::size_t(info.st_size), ContentTypeOf(name),
        [file](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
            const std::size_t wanted = std::min(length, file->buffer.size());
            const ssize_t got = ::pread(file->fd, file->buffer.data(), wanted, off_t(offset));
            if (got <= 0)
                return false; // the file shrank or cannot be read: end the reply
            return sink.write(file->buffer.data(), std::size_t(got));
        });
}

} // namespace service
