/*
 * Creates and frees URL and file streams a hundred times at random moments, then checks that the
 * process has the same number of threads and open descriptors it had before, counted from the
 * Linux /proc listings of this process. A warm-up cycle and a settling wait set the baseline. A
 * fixed seed makes the sequence of moments repeat from run to run. The slowest free is recorded as
 * a test property and printed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/platform/audio/EngineTesting.h"
#include "tests/support/LoopbackServers.h"

namespace audio::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int Entries(const char* folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

int Threads() {
    return Entries("/proc/self/task");
}
int Descriptors() {
    return Entries("/proc/self/fd");
}

TEST(StreamLifecycleTest, FreeingAtAnyMomentLeavesNothingBehind) {
    const std::string raw = SineMp3({.seconds = 1.0}, 128000, true);
    if (raw.empty()) GTEST_SKIP() << "libmp3lame encoder missing";
    loopback::HttpServer server({}, raw);
    TempFolder folder;
    const auto file = folder / "tone.wav";
    WriteFile(file, SineWav({.seconds = 5.0}));
    auto engine = SilentEngine();

    // One cycle first, so whatever the libraries set up once is in the baseline.
    engine->StreamFree(engine->StreamCreateUrl(server.Url("/endless")));
    engine->StreamFree(engine->StreamCreateFile(file.string()));
    // The server closes its side of a connection once it notices the client went.
    const auto settled = [](int (*count)()) {
        // Samples the count until it holds for three samples in a row; a change sets same to -1,
        // so the loop's increment restarts the run at 0.
        int last = count();
        for (int same = 0; same < 3; ++same) {
            Sleep(50);
            if (const int now = count(); now != last) same = -1, last = now;
        }
        return last;
    };
    const int threads = settled(&Threads);
    const int descriptors = settled(&Descriptors);

    std::mt19937 random(7);
    Clock::duration slowestFree{};
    for (const bool url : {true, false}) {
        for (int cycle = 0; cycle < 50; ++cycle) {
            SCOPED_TRACE((url ? "url, cycle " : "file, cycle ") + std::to_string(cycle));
            const Handle h = url ? engine->StreamCreateUrl(server.Url("/endless"))
                                 : engine->StreamCreateFile(file.string());
            ASSERT_NE(0u, h);
            // Freed before playing, right after, or at some moment while it plays.
            const int moment = std::uniform_int_distribution(0, 3)(random);
            if (moment > 0) engine->ChannelPlay(h, false);
            if (moment > 1) Sleep(std::uniform_int_distribution(0, 150)(random));
            if (moment > 2) engine->ChannelPause(h);
            const auto freeing = Clock::now();
            EXPECT_TRUE(engine->StreamFree(h));
            const auto took = Clock::now() - freeing;
            EXPECT_LT(took, 2s);
            slowestFree = std::max(slowestFree, took);
        }
    }
    // The counts get up to 3 s to come back to the baseline after the last StreamFree has
    // returned.
    EXPECT_TRUE(WaitFor([&] { return Threads() == threads && Descriptors() == descriptors; }, 3s))
        << Threads() << " threads (" << threads << " before), " << Descriptors() << " descriptors ("
        << descriptors << " before)";
    const double slowestMs = std::chrono::duration<double, std::milli>(slowestFree).count();
    RecordProperty("slowest_free_ms", std::to_string(slowestMs));
    std::printf("slowest StreamFree: %.2f ms\n", slowestMs);
}

}  // namespace
}  // namespace audio::testing
