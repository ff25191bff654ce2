// All state of the program, in one record that lives for the whole run and
// belongs to the GUI thread. Procedures read and write its fields directly.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/audio/AudioEngine.h"
#include "platform/gui/Gui.h"
#include "state/Controls.h"
#include "state/TextArray.h"
#include "state/WebAddresses.h"

using SkinEntry = void (*)();

// The download worker: its thread, and whether its body still runs. The GUI
// thread sets running before it starts the thread; the worker clears it as its
// last act. The thread is declared last so that it is stopped and joined
// before running goes away.
struct DownloadThread {
    std::atomic<bool> running{false};
    std::jthread thread;
};

// What the display drew last into the pictures it redraws only on a change,
// with each picture's change count right after: a picture drawn on since by
// anyone else is drawn again.
struct DisplayDrawn {
    std::string timeText;
    std::uint64_t timeChanges = 0;
    std::int32_t volumeLevel = -1;
    std::uint64_t volumeChanges = 0, trackChanges = 0, knobChanges = 0;
    // The pictures handed to the bars and the seek bar, as what they show:
    // a bar's height (0 for none), the seek bar's filled width. -1 before the
    // first tick.
    std::array<std::int32_t, ui::SpectrumBarCount> barHeights = NoBarsShown();
    std::int32_t seekFill = -1;
    std::uint64_t seekChanges = 0;

    static constexpr std::array<std::int32_t, ui::SpectrumBarCount> NoBarsShown() {
        std::array<std::int32_t, ui::SpectrumBarCount> heights{};
        heights.fill(-1);
        return heights;
    }
};

struct AppState {
    audio::Handle stream = 0;
    std::int32_t volumeLevel = 50;  // knob position, 0 to ui::TopVolumeLevel
    float volumeGain = 0.5f;
    std::int32_t trackLengthBytes = 0;
    DisplayDrawn displayDrawn;
    int trackStarted = 0;  // flags hold 0 or 1
    int sourceKind = 0;    // 0 search results, 1 local files
    int radioMode = 0;
    int radioLevel = 0;  // with radioMode 1: 0 genres, 1 stations
    std::int32_t currentIndex = 0;
    int paused = 0;
    DownloadThread downloadThread;

    gui::EventKind eventKind = gui::EventKind::None;
    std::int32_t eventControl = 0;
    std::int32_t eventWindow = 0;
    std::int32_t seekBytes = 0;

    int skinLoaded = 0;
    SkinEntry unloadSkinEntry = nullptr;

    // Windows-1251 texts.
    std::string workText;
    std::string folderPath;
    std::string searchQuery;
    std::string genreName;
    std::string currentUrl;

    TextArray<111> trackUrls;
    TextArray<111> trackTitles;
    TextArray<91> stationLinks;

    WebAddresses webAddresses;  // handed in at start-up
};
