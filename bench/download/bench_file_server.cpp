// Serves the files of one folder over HTTPS on 127.0.0.1 for the download benchmark, read
// from disk in 1 MiB blocks. Prints the port, then serves until killed.
#include <httplib.h>

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Each GET turns one file name into an open descriptor, and a content provider then reads the file
// piece by piece as the library asks for it. The port is bound and printed before the blocking
// accept loop starts.
int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage: bench_file_server CERT KEY FOLDER\n";
        return 2;
    }
    const std::string folder = argv[3];
    httplib::SSLServer server(argv[1], argv[2]);
    server.Get(R"(/download/([A-Za-z0-9._-]+))", [&](const httplib::Request &req, httplib::Response &res) {
        const std::string path = folder + "/" + std::string(req.matches[1]);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            res.status = 404;
            return;
        }
        // The provider still runs after this handler has returned, so its lambda holds copies of
        // both pointers; the last copy to go closes the descriptor.
        auto file = std::shared_ptr<int>(new int(fd), [](int *f) { ::close(*f); delete f; });
        auto buffer = std::make_shared<std::vector<char>>(1 << 20);
        res.set_content_provider(std::size_t(st.st_size), "application/octet-stream",
                                 [file, buffer](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
                                     // One call reads at most the buffer's 1 << 20 = 1048576
                                     // bytes, so a 2.5 MiB file needs at least three.
                                     const ssize_t n = ::pread(*file, buffer->data(),
                                                               std::min(length, buffer->size()), off_t(offset));
                                     return n > 0 && sink.write(buffer->data(), std::size_t(n));
                                 });
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::printf("%d\n", port);
    // Into a pipe stdout is fully buffered, and the next call blocks.
    std::fflush(stdout);
    server.listen_after_bind();
}
