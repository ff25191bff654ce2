// From process start to the first top-level window mapped, as a user sees it:
// the X server tells us of the map, so no polling blurs the figure.
//
//   start-up-time RUNS PROGRAM [ARG...]   (DISPLAY must name a running X server)
//
// Prints each run in milliseconds and the median. The program is ended with
// SIGTERM as soon as its window is mapped.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(20);

struct Connection {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ~Connection() { xcb_disconnect(c); }
};

// The child, ended and reaped whatever happens.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) return;
            usleep(100'000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

// command is the program (looked up in PATH) and its arguments, ending in nullptr.
std::optional<double> OneRun(xcb_connection_t* c, char** command) {
    // What the last run's other windows did is still queued: a round trip
    // brings all of it in, and it is dropped.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t* stale = xcb_poll_for_event(c)) std::free(stale);
    const Clock::time_point start = Clock::now();
    Child child;
    if (posix_spawnp(&child.pid, command[0], nullptr, nullptr, command, environ) != 0)
        return std::nullopt;
    const int fd = xcb_get_file_descriptor(c);
    while (Clock::now() - start < kDeadline) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
            if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(raw);
            if (map->override_redirect) continue;  // tooltips and menus are not the window
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        if (xcb_connection_has_error(c)) return std::nullopt;
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 100);
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    Connection x;
    if (xcb_connection_has_error(x.c)) {
        std::fprintf(stderr, "no X server at DISPLAY\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x.c);

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> ms = OneRun(x.c, argv + 2);
        if (!ms) {
            std::fprintf(stderr, "run %d: no window mapped\n", i + 1);
            return 1;
        }
        std::printf("run %d: %.1f ms\n", i + 1, *ms);
        times.push_back(*ms);
        usleep(300'000);  // let the last one go before the next starts
    }
    std::sort(times.begin(), times.end());
    std::printf("median: %.1f ms\n", times[times.size() / 2]);
    return 0;
}
