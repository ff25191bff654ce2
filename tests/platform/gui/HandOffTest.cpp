/*
 * Tests gui::HandOff against a ScriptedGui, with the test thread acting as the GUI thread. A
 * worker jthread calls RunOnGuiThread, which posts the change and blocks until the GUI thread has
 * run it or the worker's stop token fires. The test thread lets posted changes run by calling
 * PumpPosted. PostedWaiting shows how many changes are still queued.
 */
#include "platform/gui/HandOff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/support/ScriptedGui.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace std::chrono_literals;
using gui::HandOffResult;

// The test thread plays the GUI thread throughout.
class HandOffTest : public ::testing::Test {
protected:
    ScriptedGui gui_;
    // gui_ is declared first, so it is constructed before handOff_ is built from it.
    const gui::HandOff handOff_{gui_};
};

TEST_F(HandOffTest, ChangesRunOnTheGuiThreadInOrderAndEachIsAppliedBeforeItsCallReturns) {
    // Captured before the worker starts, so each change can compare its own thread against the
    // pumping thread.
    const std::thread::id guiThread = std::this_thread::get_id();
    std::vector<int> applied;  // touched on the GUI thread only
    std::vector<std::size_t> seenOnReturn;
    std::atomic<bool> done{false};
    bool allOnGuiThread = true;
    std::jthread worker([&](std::stop_token stop) {
        for (int i = 0; i < 50; ++i) {
            const HandOffResult result = handOff_.RunOnGuiThread(
                [&, i] {
                    allOnGuiThread = allOnGuiThread && std::this_thread::get_id() == guiThread;
                    applied.push_back(i);
                },
                stop);
            // Stops posting at the first change that was not applied, so a cancelled run ends the
            // loop and the size check below fails instead of the test hanging.
            if (result != HandOffResult::Applied) break;
            seenOnReturn.push_back(applied.size());  // safe: the GUI thread is done with it
        }
        done = true;
    });
    // Pumps in 10 ms slices for up to five seconds, ending as soon as the worker has returned from
    // all 50 calls.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!done && std::chrono::steady_clock::now() < until) gui_.PumpPosted(10ms);
    // On failure the early return destroys the jthread, which requests a stop and joins, and the
    // stop releases a blocked hand-off.
    ASSERT_TRUE(done);
    worker.join();
    ASSERT_EQ(applied.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(applied[i], i);
        EXPECT_EQ(seenOnReturn[i], static_cast<std::size_t>(i + 1));
    }
    EXPECT_TRUE(allOnGuiThread);
}

TEST_F(HandOffTest, AStopReleasesAWorkerBlockedInAHandOffAndItsChangeNeverRuns) {
    bool ran = false;
    std::atomic<int> results{0};
    // Starting as Applied makes the checks below prove that both calls really returned Cancelled.
    HandOffResult first = HandOffResult::Applied, later = HandOffResult::Applied;
    std::jthread worker([&](std::stop_token stop) {
        first = handOff_.RunOnGuiThread([&] { ran = true; }, stop);
        // Made with a token already stopped, so it returns Cancelled without posting a second
        // change.
        later = handOff_.RunOnGuiThread([&] { ran = true; }, stop);
        results = 2;
    });
    // The worker waits for a GUI thread that is busy elsewhere (closing).
    ASSERT_TRUE(WaitFor([&] { return gui_.PostedWaiting() == 1; }, 2s));
    EXPECT_EQ(results, 0);

    worker.request_stop();
    ASSERT_TRUE(WaitFor([&] { return results == 2; }, 2s)) << "the stop did not wake the worker";
    worker.join();
    EXPECT_EQ(first, HandOffResult::Cancelled);
    EXPECT_EQ(later, HandOffResult::Cancelled);
    EXPECT_EQ(gui_.PostedWaiting(), 1u) << "a later call must not post";

    gui_.PumpPosted();  // the loop turns again: the stale change is dropped
    EXPECT_FALSE(ran);
}

TEST_F(HandOffTest, OnTheGuiThreadItselfTheChangeRunsAtOnce) {
    bool ran = false;
    EXPECT_EQ(handOff_.RunOnGuiThread([&] { ran = true; }, {}), HandOffResult::Applied);
    EXPECT_TRUE(ran);
    EXPECT_EQ(gui_.PostedWaiting(), 0u);
}

}  // namespace
