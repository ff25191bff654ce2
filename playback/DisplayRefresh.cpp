#include "playback/DisplayRefresh.h"

#include <algorithm>
#include <array>

#include "platform/text/Cp1251.h"
#include "playback/DisplayValues.h"
#include "state/Controls.h"

using text::operator""_cp1251;

namespace {

constexpr gui::Rgb kBackground{16, 16, 16};
constexpr gui::Rgb kTimeColour{127, 127, 127};
constexpr gui::Rgb kBarColour{137, 127, 98};
constexpr gui::Rgb kCapColour{240, 241, 220};
constexpr gui::Rgb kSeekBackground{25, 25, 25};
constexpr float kGainPerLevel = 0.00990099f;  // 1/ui::TopVolumeLevel: the top level is full volume
constexpr int kBarHeight = 15;

struct VolumeLine {
    int y, x;
    gui::Rgb colour;
};
constexpr VolumeLine kVolumeLines[] = {
    {5, 3, {154, 140, 97}}, {6, 2, {136, 123, 82}}, {7, 2, {109, 97, 61}},
    {8, 2, {80, 69, 37}},   {9, 3, {53, 44, 15}},
};

// The text changes once a second, the tick comes 18 times: drawing the same
// text again gives the same pixels, so it is drawn only when it changes.
void DrawTime(gui::Gui& gui, DisplayDrawn& drawn, std::int32_t elapsed) {
    std::string time = TimeText(elapsed);
    gui::Picture& picture = gui.PictureBuffer(ui::TimeImage);
    if (time != drawn.timeText || picture.changes() != drawn.timeChanges) {
        picture.FillRectangle(0, 0, 60, 15, kBackground);
        gui.DrawText(ui::TimeImage, ui::TimeFont, 0, 0, time, kTimeColour, kBackground);
        gui.SetAccessibleName(ui::TimeDisplay, time);
        drawn.timeText = std::move(time);
        drawn.timeChanges = gui.PictureBuffer(ui::TimeImage).changes();
        gui.SetControlPicture(ui::TimeDisplay, ui::TimeImage);
    }
}

// The slider changes only with the level, its track and its knob.
void DrawVolume(gui::Gui& gui, DisplayDrawn& drawn, std::int32_t level) {
    gui::Picture& slider = gui.PictureBuffer(ui::VolumeImage);
    const gui::Picture& track = gui.PictureBuffer(ui::VolumeTrackImage);
    const gui::Picture& knob = gui.PictureBuffer(ui::KnobImage);
    if (level != drawn.volumeLevel || slider.changes() != drawn.volumeChanges ||
        track.changes() != drawn.trackChanges || knob.changes() != drawn.knobChanges) {
        slider.DrawPicture(track, 0, 0);
        for (const VolumeLine& line : kVolumeLines)
            slider.FillRectangle(line.x, line.y, level, 1, line.colour);
        slider.DrawPicture(knob, level, 0);
        drawn.volumeLevel = level;
        drawn.volumeChanges = slider.changes();
        drawn.trackChanges = track.changes();
        drawn.knobChanges = knob.changes();
        gui.SetControlPicture(ui::VolumeSlider, ui::VolumeImage);
    }
    gui.SetAccessibleValue(ui::VolumeSlider, level, 0, ui::TopVolumeLevel);
}

// A bar's pixels follow from its height alone, and each control keeps a copy
// of what it was handed: a bar whose height stayed is neither drawn nor handed
// over again, so a still spectrum (nothing playing, or paused) costs nothing.
void DrawSpectrum(gui::Gui& gui, DisplayDrawn& drawn, audio::AudioEngine& audio,
                  audio::Handle stream) {
    std::array<float, audio::kFftBins + 1> bins{};  // fresh and zeroed every tick
    const std::int32_t result = audio.ChannelGetData(stream, bins.data(), audio::kDataFft2048);
    for (int i = 0; i < ui::SpectrumBarCount; ++i) {
        // A height of 0 or less draws nothing; skipping it keeps 15 - height from overflowing.
        const std::int32_t height =
            std::max(result == -1 ? 1 : BarHeight(bins[static_cast<std::size_t>(i)]), 0);
        std::int32_t& shown = drawn.barHeights[static_cast<std::size_t>(i)];
        if (height == shown) continue;
        gui::Picture& bar = gui.PictureBuffer(ui::BarImage);
        bar.FillRectangle(0, 0, 1, kBarHeight, kBackground);
        if (height > 0) {
            bar.FillRectangle(0, kBarHeight - height, 1, height, kBarColour);
            bar.FillRectangle(0, kBarHeight - height, 1, height / 6, kCapColour);
        }
        gui.SetControlPicture(ui::SpectrumBars + i, ui::BarImage);  // the control keeps a copy
        shown = height;
    }
}

// The seek bar's pixels follow from its filled width, unless someone drew on it.
void DrawSeek(gui::Gui& gui, DisplayDrawn& drawn, std::int32_t elapsed, std::int32_t total) {
    gui::Picture& seek = gui.PictureBuffer(ui::SeekImage);
    const std::int32_t fill = total > 0 ? std::max(SeekFillWidth(elapsed, total, ui::SeekBarWidth), 0) : 0;
    if (fill != drawn.seekFill || seek.changes() != drawn.seekChanges) {
        seek.FillRectangle(0, 0, ui::SeekBarWidth, ui::SeekBarHeight, kSeekBackground);
        if (fill > 0) seek.FillRectangle(0, 0, fill, ui::SeekBarHeight, kBarColour);
        gui.SetControlPicture(ui::SeekBar, ui::SeekImage);
        drawn.seekFill = fill;
        drawn.seekChanges = seek.changes();
    }
    const std::int32_t seconds = std::max(total, 0);
    gui.SetAccessibleValue(ui::SeekBar, std::clamp(elapsed, 0, seconds), 0, seconds);
}

// The button is named after what a click on it does.
void NamePlayPause(gui::Gui& gui, int paused) {
    if (paused == 1)
        gui.SetAccessibleName(ui::PlayPauseButton, "Воспроизведение"_cp1251);
    else
        gui.SetAccessibleName(ui::PlayPauseButton, "Пауза"_cp1251);
}

}  // namespace

void RefreshDisplay(AppState& app, Platform& platform) {
    audio::AudioEngine& audio = platform.audio;
    const audio::Handle stream = app.stream;

    const std::int32_t elapsed =
        WholeSeconds(audio.ChannelBytes2Seconds(stream, audio.ChannelGetPosition(stream)));
    const std::int64_t length = audio.ChannelGetLength(stream);
    app.trackLengthBytes =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(length));  // low 32 bits
    // The total comes from the whole length: its low 32 bits alone would give a
    // wrong or negative total for tracks longer than about three hours.
    const std::int32_t total = WholeSeconds(audio.ChannelBytes2Seconds(stream, length));

    DrawTime(platform.gui, app.displayDrawn, elapsed);
    DrawVolume(platform.gui, app.displayDrawn, app.volumeLevel);
    app.volumeGain = static_cast<float>(app.volumeLevel) * kGainPerLevel;
    audio.ChannelSetAttribute(stream, audio::kAttributeVolume, app.volumeGain);
    DrawSpectrum(platform.gui, app.displayDrawn, audio, stream);
    DrawSeek(platform.gui, app.displayDrawn, elapsed, total);
    NamePlayPause(platform.gui, app.paused);
}
