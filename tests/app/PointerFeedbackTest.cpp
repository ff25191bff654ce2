/*
 * Checks the pointer feedback on the main window: dragging on the volume slider sets the knob
 * level from the pointer column while the left button is down, and hovering over the play/pause
 * button or the seek bar shows a hand pointer. Each case starts an unskinned shell, places the
 * pointer in client coordinates and scripts the left-button answers. It then calls
 * HandleVolumeDrag or UpdateHoverCursor directly or through the event loop. The slider's width
 * follows its current picture, and hit tests use the controls' actual rectangles rather than the
 * sizes they were created with.
 */
#include <gtest/gtest.h>

#include "app/EventLoop.h"
#include "app/PointerFeedback.h"
#include "state/Controls.h"
#include "tests/app/ShellFixture.h"

namespace {

constexpr gui::EventKind kMove = gui::EventKind::MouseMove;
// The slider's top-left corner in client coordinates as start-up lays it out; every pointer
// position here is an offset from it.
constexpr int kSliderX = 260, kSliderY = 477;

struct VolumeCase {
    bool fullWidth;  // 117 wide once the first refresh has set VolumeImage, else 15
    int column;      // pointer column within the slider
    int level;
};

// The expected levels fit the column minus 8, clamped to 0..101. Column 9 gives 1, 109 gives 101,
// and 116 would give 108 and clamps to 101; column 14 on the 15-wide slider gives 6. A column at
// the slider's width (117 or 15) is off the slider, so the level keeps its start-up 50.
TEST(HandleVolumeDrag, LevelFollowsThePointerColumnWithinTheSliderAsItIsNow) {
    const std::vector<VolumeCase> cases = {
        {true, 0, 0},    {true, 8, 0},    {true, 9, 1},   {true, 108, 100}, {true, 109, 101},
        {true, 116, 101}, {true, 117, 50}, // outside: the level stays
        {false, 14, 6},  {false, 15, 50},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE((c.fullWidth ? "117 wide, column " : "15 wide, column ") + std::to_string(c.column));
        ShellFixture f;
        f.StartUnskinned();
        if (c.fullWidth) f.gui.SetControlPicture(ui::VolumeSlider, ui::VolumeImage);
        f.gui.SetPointerInClient(kSliderX + c.column, kSliderY + 8);
        // Both left-button queries answer down, so the second answer, the one that counts, allows
        // the drag.
        f.gui.ScriptLeftButton({true, true});
        HandleVolumeDrag(f.app, f.platform, kMove);
        EXPECT_EQ(f.app.volumeLevel, c.level);
    }
}

// The button state is queried twice and only the second answer decides, so column 12 sets level 4
// only for false then true. The hand appears once whenever a move lands on the slider, whatever
// the button answers.
TEST(HandleVolumeDrag, OnlyTheSecondButtonAnswerCounts) {
    struct ButtonCase {
        bool first, second;
        int level;
    };
    for (const ButtonCase& c : {ButtonCase{true, false, 50}, ButtonCase{false, false, 50},
                                ButtonCase{false, true, 4}}) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        ShellFixture f;
        f.StartUnskinned();
        f.gui.SetPointerInClient(kSliderX + 12, kSliderY);
        f.gui.ScriptLeftButton({c.first, c.second});
        HandleVolumeDrag(f.app, f.platform, kMove);
        EXPECT_EQ(f.app.volumeLevel, c.level);
        EXPECT_EQ(f.gui.leftButtonQueries(), 2);
        EXPECT_EQ(f.gui.handPointerCount(), 1);  // the hand shows with or without the button
    }
}

// Only mouse moves within the slider are handled. Other event kinds, y at the slider's 16-pixel
// height and x one pixel left of it all return before any button query or hand.
TEST(HandleVolumeDrag, IgnoresOtherEventsAndAPointerOffTheSlider) {
    struct OffCase {
        gui::EventKind kind;
        int x, y;  // in the client area
    };
    for (const OffCase& c : {OffCase{gui::EventKind::Other, kSliderX + 4, kSliderY + 4},
                             OffCase{gui::EventKind::ControlEvent, kSliderX + 4, kSliderY + 4},
                             OffCase{kMove, kSliderX + 4, kSliderY + 16}, OffCase{kMove, kSliderX - 1, kSliderY}}) {
        ShellFixture f;
        f.StartUnskinned();
        f.gui.SetPointerInClient(c.x, c.y);
        f.gui.ScriptLeftButton({true, true});
        HandleVolumeDrag(f.app, f.platform, c.kind);
        EXPECT_EQ(f.app.volumeLevel, 50);
        EXPECT_EQ(f.gui.leftButtonQueries(), 0);
        EXPECT_EQ(f.gui.handPointerCount(), 0);
    }
}

// Column 40 sets level 32. The next move, 30 pixels left of the slider, is off it, so 32 stays
// instead of clamping to 0.
TEST(HandleVolumeDrag, ADragOutOfTheSliderKeepsTheLastLevelInside) {
    ShellFixture f;
    f.StartUnskinned();
    f.gui.SetControlPicture(ui::VolumeSlider, ui::VolumeImage);
    f.gui.ScriptLeftButton({true, true});
    f.gui.SetPointerInClient(kSliderX + 40, kSliderY + 3);
    HandleVolumeDrag(f.app, f.platform, kMove);
    f.gui.SetPointerInClient(kSliderX - 30, kSliderY + 3);
    HandleVolumeDrag(f.app, f.platform, kMove);
    EXPECT_EQ(f.app.volumeLevel, 32);
}

// The loop hands a mouse move to the drag handler: column 10 gives level 2 and one hand pointer.
TEST(EventLoop, EveryMouseMoveReachesThePointerFeedback) {
    ShellFixture f;
    f.StartUnskinned();
    f.gui.ScriptLeftButton({true, true});
    f.gui.SetPointerInClient(kSliderX + 10, kSliderY + 3);
    gui::Event move;
    move.kind = kMove;
    f.gui.PushEvent(move);
    RunEventLoop(f.app, f.platform, f.recorder.actions());
    EXPECT_EQ(f.app.volumeLevel, 2);
    EXPECT_EQ(f.gui.handPointerCount(), 1);
}

// The play/pause button takes its 35 × 16 picture's size, so it covers x 210..244 and y 478..493,
// while the seek bar covers x 5..344 and y 515..516. The Other event after each move must add no
// hand, so the count reflects the move alone.
TEST(UpdateHoverCursor, HandOverThePlayPauseButtonAtItsActualSizeAndTheTwoPixelSeekBar) {
    struct HoverCase {
        int x, y;  // in the client area
        int hands;
    };
    const std::vector<HoverCase> cases = {
        {210, 478, 1}, {244, 493, 1}, {245, 478, 0},  // 35 x 16, not the 70 x 20 asked for
        {210, 494, 0}, {5, 515, 1},   {344, 516, 1}, {345, 515, 0}, {100, 517, 0}, {100, 514, 0},
    };
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ShellFixture f;
        f.StartUnskinned();
        f.gui.SetPointerInClient(c.x, c.y);
        UpdateHoverCursor(f.platform, kMove);
        UpdateHoverCursor(f.platform, gui::EventKind::Other);
        EXPECT_EQ(f.gui.handPointerCount(), c.hands);
    }
}

// Records which control rectangles are asked for.
class RectRecordingGui : public ScriptedGui {
public:
    // Records each control whose screen rectangle is asked for, then answers as the scripted GUI
    // does, so the order of hit tests can be checked.
    gui::Rect ControlScreenRect(int control) override {
        asked.push_back(control);
        return ScriptedGui::ControlScreenRect(control);
    }
    std::vector<int> asked;
};

// A pointer on the play/pause button asks only for that button's rectangle. A pointer elsewhere
// asks for the button first and then the seek bar. Both positions show a hand, two in all.
TEST(UpdateHoverCursor, TestsTheSeekBarOnlyWhenThePlayPauseButtonMissed) {
    BasicTestPlatform<RectRecordingGui> t;
    auto& gui = t.gui;
    auto& platform = t.platform;
    auto& app = t.app;
    const Shell shell = StartUp(app, platform, FakeSources());

    gui.SetPointerInClient(220, 480);
    UpdateHoverCursor(platform, kMove);
    EXPECT_EQ(gui.asked, std::vector<int>{ui::PlayPauseButton});

    gui.asked.clear();
    gui.SetPointerInClient(20, 515);
    UpdateHoverCursor(platform, kMove);
    EXPECT_EQ(gui.asked, (std::vector<int>{ui::PlayPauseButton, ui::SeekBar}));
    EXPECT_EQ(gui.handPointerCount(), 2);
}

}  // namespace
