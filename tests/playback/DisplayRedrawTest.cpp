// The display draws the time and the volume slider again only when they
// would look different; everything it shows stays as if drawn every tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // Every change made to the pictures the display draws into.
    std::uint64_t Drawing() {
        std::uint64_t changes = gui.textsDrawn().size();
        for (int picture : {ui::TimeImage, ui::VolumeImage, ui::BarImage, ui::SeekImage})
            changes += gui.PictureBuffer(picture).changes();
        return changes;
    }
    std::string BarShown(int bar) {
        std::string column;
        for (int y = 0; y < 15; ++y) {
            const gui::Rgba p = gui.control(ui::SpectrumBars + bar).shown.At(0, y);
            column += p.r == 16 ? '.' : p.r == 137 ? '#' : p.r == 240 ? '^' : '?';
        }
        return column;
    }
};

// Nothing playing, or paused: the same values every tick, so after the first
// one nothing is drawn and no picture handed over.
TEST_F(DisplayRedraw, StillTicksDrawAndHandNothing) {
    audio.stream(app.stream).spectrum.assign(audio::kFftBins, 0.05f);
    TickAt(12.3);
    for (const audio::Handle stream : {app.stream, audio::Handle{0}}) {
        app.stream = stream;
        RefreshDisplay(app, platform);  // a new stream (or none) may look different once
        const std::uint64_t drawing = Drawing();
        const int handed = gui.picturesHanded();
        for (int tick = 0; tick < 20; ++tick) RefreshDisplay(app, platform);
        EXPECT_EQ(Drawing(), drawing) << stream;
        EXPECT_EQ(gui.picturesHanded(), handed) << stream;
    }
    for (int i = 0; i < ui::SpectrumBarCount; ++i) EXPECT_EQ(BarShown(i), "..............#") << i;
}

TEST_F(DisplayRedraw, OnlyWhatChangedIsHandedOver) {
    std::vector<float>& spectrum = audio.stream(app.stream).spectrum;
    spectrum.assign(audio::kFftBins, 0.0f);
    TickAt(10.0);
    const int afterFirst = gui.picturesHanded();
    EXPECT_EQ(afterFirst, ui::SpectrumBarCount + 3);  // bars, time, volume, seek bar

    // One bar rises, one falls to nothing, the rest stay; the time and the
    // seek bar's fill (3 of 340 pixels per second of 100) stay too.
    spectrum[3] = 0.01f;
    TickAt(10.2);
    EXPECT_EQ(gui.picturesHanded(), afterFirst + 1);
    EXPECT_EQ(BarShown(3), "...........####");
    spectrum[3] = 0.0f;
    spectrum[40] = 0.01f;
    TickAt(10.3);
    EXPECT_EQ(gui.picturesHanded(), afterFirst + 3);
    EXPECT_EQ(BarShown(3), "...............");
    EXPECT_EQ(BarShown(40), "...........####");

    // A new second moves the time and the seek bar.
    TickAt(11.0);
    EXPECT_EQ(gui.picturesHanded(), afterFirst + 5);
    EXPECT_EQ(gui.control(ui::SeekBar).shown.At(36, 1).r, 137);
    EXPECT_EQ(gui.control(ui::SeekBar).shown.At(37, 1).r, 25);

    // Drawn over by someone else: the seek bar is drawn and handed again.
    gui.PictureBuffer(ui::SeekImage).FillRectangle(0, 0, 340, 2, {200, 0, 0});
    TickAt(11.1);
    EXPECT_EQ(gui.picturesHanded(), afterFirst + 6);
    EXPECT_EQ(gui.control(ui::SeekBar).shown.At(300, 1).r, 25);
}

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
