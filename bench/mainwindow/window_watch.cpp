// Starts a program and watches the X server for its window, from outside the program: the time
// from just before the start to the window's map (MapNotify on the root) and to its first
// content (the first Damage report on the mapped window: Qt's windows have no background the
// server paints, so the first damage is the program's own first flush). Then, once the window
// has shown for a while (--settle, the idle login screen for the launcher), the program's
// resident memory from /proc, optionally its smaps copied to a file, and the program is ended.
// Prints one line: "mapped M ms, content C ms, resident R KiB".
// Usage: quorvel_bench_window_watch [--settle MS] [--smaps FILE] -- PROGRAM [ARGUMENTS...]
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
double NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

[[noreturn]] void Fail(const std::string &why)
{
    std::fprintf(stderr, "window_watch: %s\n", why.c_str());
    std::exit(1);
}

std::optional<long> ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return std::nullopt;
}

void CopyFile(const std::string &from, const std::string &to)
{
    std::ifstream in(from);
    std::ofstream out(to);
    out << in.rdbuf();
}

// SIGTERM, then SIGKILL if the program is still there after `graceMs`.
void EndProgram(pid_t pid, int graceMs)
{
    kill(pid, SIGTERM);
    const double deadline = NowMs() + graceMs;
    while (NowMs() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}
} // namespace

int main(int argc, char **argv)
{
    int settleMs = 2000;
    std::string smapsFile;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--settle" && first + 1 < argc)
            settleMs = std::atoi(argv[++first]);
        else if (arg == "--smaps" && first + 1 < argc)
            smapsFile = argv[++first];
        else if (arg == "--") {
            ++first;
            break;
        } else
            Fail("unknown argument " + arg);
    }
    if (first >= argc)
        Fail("usage: window_watch [--settle MS] [--smaps FILE] -- PROGRAM [ARGUMENTS...]");

    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        Fail("cannot connect to the X server");
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present)
        Fail("the X server has no DAMAGE extension");
    free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr)); // the selection is in place

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid < 0)
        Fail("fork failed");
    if (pid == 0) {
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "window_watch: cannot start %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }

    std::set<xcb_window_t> watched; // top-level windows with a damage object
    std::set<xcb_window_t> mapped;
    std::optional<double> mappedAt, contentAt;
    const auto watch = [&](xcb_window_t window) {
        if (watched.insert(window).second)
            xcb_damage_create(x, xcb_generate_id(x), window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    };
    const double deadline = start + 20000;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (!contentAt) {
        xcb_flush(x);
        if (NowMs() > deadline)
            Fail("no window content within 20 s");
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            Fail("the program ended before its window showed");
        poll(&fd, 1, 50);
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const double at = NowMs();
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                if (created->parent == root)
                    watch(created->window);
            } else if (type == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                watch(map->window);
                mapped.insert(map->window);
                if (!mappedAt)
                    mappedAt = at;
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                if (mapped.count(notify->drawable) && !contentAt)
                    contentAt = at;
            }
            free(event);
        }
    }

    // The window idles for settleMs, then the memory it holds there.
    usleep(useconds_t(settleMs) * 1000);
    const std::optional<long> resident = ResidentKiB(pid);
    if (!smapsFile.empty())
        CopyFile("/proc/" + std::to_string(pid) + "/smaps", smapsFile);
    EndProgram(pid, 10000);
    xcb_disconnect(x);
    if (!resident)
        Fail("the program ended before its memory was read");
    std::printf("mapped %.1f ms, content %.1f ms, resident %ld KiB\n", *mappedAt - start, *contentAt - start, *resident);
    return 0;
}
