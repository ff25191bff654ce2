// The desktop controls where there is no session bus: the player runs on as
// before and says so once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/platform/gui/QtGuiFixture.h"

namespace {

class QtMediaControlsTest : public QtGuiFixture {
protected:
    // What the layer says on stderr over two publications.
    std::string PublishTwice() {
        testing::internal::CaptureStderr();
        gui::PlayerState state;
        gui.PublishPlayerState(state);
        state.status = gui::PlaybackStatus::Playing;
        gui.PublishPlayerState(state);
        return testing::internal::GetCapturedStderr();
    }
    void ExpectOneLine(const std::string& said) {
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("no session bus"), std::string::npos) << said;
    }
};

TEST_F(QtMediaControlsTest, ABusThatDoesNotAnswerIsOneLine) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/melovia-test-bus", 1);
    ExpectOneLine(PublishTwice());
}

TEST_F(QtMediaControlsTest, ABareConsoleIsOneLine) {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("DISPLAY");  // nothing to start a bus for
    ExpectOneLine(PublishTwice());
}

}  // namespace
