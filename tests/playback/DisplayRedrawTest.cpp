// The display draws the time and the volume slider again only when they
// would look different; everything it shows stays as if drawn every tick.
#include <gtest/gtest.h>

#include "playback/DisplayRefresh.h"
#include "state/Controls.h"
#include "tests/support/DisplayPictures.h"
#include "tests/support/TestPlatform.h"

namespace {

constexpr double kBytesPerSecond = 1000.0;

class DisplayRedraw : public ::testing::Test, protected TestPlatform {
protected:
    void SetUp() override {
        CreateDisplayPictures(gui);
        app.stream = audio.StreamCreateUrl("http://stream");
        audio.stream(app.stream).bytesPerSecond = kBytesPerSecond;
        audio.stream(app.stream).length = static_cast<std::int64_t>(100 * kBytesPerSecond);
    }
    void TickAt(double seconds) {
        audio.stream(app.stream).position = static_cast<std::int64_t>(seconds * kBytesPerSecond);
        RefreshDisplay(app, platform);
    }
    std::size_t TextsDrawn() { return gui.textsDrawn().size(); }
};

TEST_F(DisplayRedraw, TimeTextDrawnOnlyWhenItChanges) {
    TickAt(1.0);
    TickAt(1.2);
    TickAt(1.4);
    EXPECT_EQ(TextsDrawn(), 1u);
    TickAt(2.0);
    ASSERT_EQ(TextsDrawn(), 2u);
    EXPECT_EQ(gui.textsDrawn().back().text, "0:02");

    // Drawn over by someone else: the same text is drawn again on a clean picture.
    gui.PictureBuffer(ui::TimeImage).FillRectangle(0, 0, 60, 15, {200, 0, 0});
    TickAt(2.1);
    ASSERT_EQ(TextsDrawn(), 3u);
    const gui::Rgba corner = gui.control(ui::TimeDisplay).shown.At(59, 14);
    EXPECT_EQ(corner, (gui::Rgba{16, 16, 16, 255}));
}

TEST_F(DisplayRedraw, VolumeSliderRedrawnOnlyForANewLevelOrPicture) {
    TickAt(0);
    const std::uint64_t drawn = gui.PictureBuffer(ui::VolumeImage).changes();
    TickAt(0.1);
    EXPECT_EQ(gui.PictureBuffer(ui::VolumeImage).changes(), drawn);

    app.volumeLevel = 80;
    TickAt(0.2);
    EXPECT_NE(gui.PictureBuffer(ui::VolumeImage).changes(), drawn);
    EXPECT_EQ(gui.control(ui::VolumeSlider).shown.At(70, 6), (gui::Rgba{136, 123, 82, 255}));

    // A new knob picture shows on the next tick although the level stayed.
    gui.PictureBuffer(ui::KnobImage).FillRectangle(0, 0, 15, 16, {9, 9, 9});
    TickAt(0.3);
    EXPECT_EQ(gui.control(ui::VolumeSlider).shown.At(80, 0), (gui::Rgba{9, 9, 9, 255}));
}

}  // namespace
