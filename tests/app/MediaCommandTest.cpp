// Media keys and desktop controls: each command through the dispatch in
// search, local and radio modes, and the state the loop publishes.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Dispatch.h"
#include "app/EventLoop.h"
#include "app/MediaPublication.h"
#include "playback/StreamControl.h"
#include "state/Controls.h"
#include "tests/app/ShellFixture.h"

namespace {

using gui::MediaCommand;
using gui::PlaybackStatus;

// Conversions between time and stream bytes go through this rate. For example, a seek of 3 seconds
// from a position of 2 seconds lands at 5 × 176400 = 882000 bytes.
constexpr std::int64_t kBytesPerSecond = 176400;  // ScriptedAudio's streams
constexpr std::int64_t kSecond = 1'000'000;       // in microseconds

// Builds a media-command event as the desktop control delivers it. microseconds carries a seek
// offset or a target position, and trackId names the track a SetPosition is meant for, so other
// commands leave both at their defaults.
gui::Event Media(MediaCommand command, std::int64_t microseconds = 0, std::string trackId = {}) {
    gui::Event event;
    event.kind = gui::EventKind::MediaCommand;
    event.media.command = command;
    event.media.microseconds = microseconds;
    event.media.trackId = std::move(trackId);
    return event;
}

// A volume command carries a fraction in media.volume rather than a time, so the fraction is set
// on top of the plain command event.
gui::Event Volume(double volume) {
    gui::Event event = Media(MediaCommand::Volume);
    event.media.volume = volume;
    return event;
}

struct MediaFixture : ShellFixture {
    // Each test begins from the unskinned start-up with three rows, "row 0" to "row 2", and an
    // empty audio log, so only the calls made by the command under test are compared.
    MediaFixture() {
        StartUnskinned();
        FillList(3);
        audio.ClearLog();
    }
    // A track of the list plays (or is paused) from row `row`; length -1 makes it a station.
    void Playing(int row, std::int64_t lengthBytes = 10 * kBytesPerSecond,
                 int activity = audio::Playing) {
        // Selecting the row and setting currentIndex and trackStarted mirrors what starting a row
        // leaves behind. The stream's activity and byte length are then set directly on the
        // scripted stream, so status, pausing and seeking can be driven without a real playback.
        gui.ListSelect(ui::TrackList, row);
        app.currentIndex = row;
        app.trackStarted = 1;
        app.stream = audio.StreamCreateUrl("http://127.0.0.1/" + std::to_string(row) + ".mp3");
        audio.stream(app.stream).activity = activity;
        audio.stream(app.stream).length = lengthBytes;
        // Drops the stream-creation call, so expected logs hold only the command's own engine
        // calls.
        audio.ClearLog();
    }
    // Runs one event through the dispatcher with recording actions; the result tells whether the
    // loop should continue or exit.
    AfterDispatch Send(const gui::Event& event) {
        return Dispatch(app, platform, event, recorder.actions());
    }
    // Returns the GUI's last published state. Because unchanged state is not published again, this
    // can be a state published by an earlier call.
    gui::PlayerState Published() {
        PublishPlayerState(app, platform, publication);
        return gui.published().back();
    }
    // Lives as long as the fixture, so successive Published calls share it.
    MediaPublication publication;
};

// One row of the pause table: the starting stream activity and paused flag, the command sent, the
// single engine call expected on the stream, and the paused flag afterward.
struct PauseCase {
    const char* name;
    int activity;  // of the stream; Stopped stands for no stream
    int pausedFlag;
    MediaCommand command;
    const char* engineCall;  // "" for none
    int pausedAfter;
};

class PauseCommands : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseCommands, FollowTheStreamThroughTogglePause) {
    const PauseCase& c = GetParam();
    MediaFixture f;
    // With activity Stopped, Playing is never called, so no stream exists and no engine call is
    // expected.
    if (c.activity != audio::Stopped) f.Playing(0, 10 * kBytesPerSecond, c.activity);
    f.app.paused = c.pausedFlag;

    EXPECT_EQ(f.Send(Media(c.command)), AfterDispatch::Continue);
    const std::string handle = std::to_string(f.app.stream);
    const std::vector<std::string> expected =
        std::string(c.engineCall).empty()
            ? std::vector<std::string>{}
            : std::vector<std::string>{std::string(c.engineCall) + " " + handle};
    EXPECT_EQ(f.audio.log(), expected);
    EXPECT_EQ(f.app.paused, c.pausedAfter);
}

// Stop is expected to pause the stream rather than end it, and Stalled is treated as Playing. The
// last case shows that Pause follows the stream's activity, not a stale paused flag.
INSTANTIATE_TEST_SUITE_P(
    Media, PauseCommands,
    ::testing::Values(
        PauseCase{"PlayPauseWhilePlayingPauses", audio::Playing, 0, MediaCommand::PlayPause,
                  "ChannelPause", 1},
        PauseCase{"PlayPauseWhilePausedResumes", audio::Paused, 1, MediaCommand::PlayPause,
                  "ChannelPlay", 0},
        PauseCase{"PlayPauseWithoutStreamDoesNothing", audio::Stopped, 0, MediaCommand::PlayPause,
                  "", 0},
        PauseCase{"PlayWhilePausedResumes", audio::Paused, 1, MediaCommand::Play, "ChannelPlay", 0},
        PauseCase{"PlayWhilePlayingDoesNothing", audio::Playing, 0, MediaCommand::Play, "", 0},
        PauseCase{"PauseWhilePlayingPauses", audio::Playing, 0, MediaCommand::Pause, "ChannelPause",
                  1},
        PauseCase{"PauseWhilePausedDoesNothing", audio::Paused, 1, MediaCommand::Pause, "", 1},
        PauseCase{"StopPausesInPlace", audio::Playing, 0, MediaCommand::Stop, "ChannelPause", 1},
        PauseCase{"StalledCountsAsPlaying", audio::Stalled, 0, MediaCommand::PlayPause,
                  "ChannelPause", 1},
        // A track started while paused keeps paused 1; the button would need two clicks.
        PauseCase{"PauseAfterATrackStartedWhilePausedPausesAtOnce", audio::Playing, 1,
                  MediaCommand::Pause, "ChannelPause", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the walk table: source kind, radio mode and level, whether a track has started, the
// starting selection, the command, the one action expected and the selection afterward.
struct WalkCase {
    const char* name;
    int sourceKind, radioMode, radioLevel, trackStarted;
    int selection;  // of three rows; -1 for none
    MediaCommand command;
    const char* expected;  // the action called, "" for none
    int selectionAfter;
};

class WalkCommands : public ::testing::TestWithParam<WalkCase> {};

// currentIndex starts at 1, so the test can show that only a walk that starts a row moves it; when
// nothing is started it must still be 1.
TEST_P(WalkCommands, StartRowsAsAutoAdvanceDoesOnlyInSearchAndLocalLists) {
    const WalkCase& c = GetParam();
    MediaFixture f;
    f.gui.ListSelect(ui::TrackList, c.selection);
    f.app.sourceKind = c.sourceKind;
    f.app.radioMode = c.radioMode;
    f.app.radioLevel = c.radioLevel;
    f.app.trackStarted = c.trackStarted;
    f.app.currentIndex = 1;

    f.Send(Media(c.command));
    const std::vector<std::string> expected = std::string(c.expected).empty()
                                                  ? std::vector<std::string>{}
                                                  : std::vector<std::string>{c.expected};
    EXPECT_EQ(f.recorder.calls, expected);
    EXPECT_EQ(f.gui.ListSelection(ui::TrackList), c.selectionAfter);
    if (!expected.empty())
        EXPECT_EQ(f.app.currentIndex, c.selectionAfter);
    else
        EXPECT_EQ(f.app.currentIndex, 1);
}

// Search results wrap at both ends of three rows: Next from row 2 starts row 0, and Previous from
// row 0 starts row 2. No selection counts as the top. A radioMode or radioLevel of 1 blocks
// walking, and so does trackStarted 0. Local files start through PlayLocalFile, which takes no
// row, so their row shows only in the selection.
INSTANTIATE_TEST_SUITE_P(
    Media, WalkCommands,
    ::testing::Values(
        WalkCase{"NextResult", 0, 0, 0, 1, 0, MediaCommand::Next, "PlayResult 1", 1},
        WalkCase{"NextAfterTheLastWrapsToTheTop", 0, 0, 0, 1, 2, MediaCommand::Next, "PlayResult 0",
                 0},
        WalkCase{"NextWithoutSelectionStartsTheTop", 0, 0, 0, 1, -1, MediaCommand::Next,
                 "PlayResult 0", 0},
        WalkCase{"PreviousResult", 0, 0, 0, 1, 2, MediaCommand::Previous, "PlayResult 1", 1},
        WalkCase{"PreviousBeforeTheTopWrapsToTheLast", 0, 0, 0, 1, 0, MediaCommand::Previous,
                 "PlayResult 2", 2},
        WalkCase{"NextLocalFile", 1, 0, 0, 1, 0, MediaCommand::Next, "PlayLocalFile", 1},
        WalkCase{"PreviousLocalFile", 1, 0, 0, 1, 1, MediaCommand::Previous, "PlayLocalFile", 0},
        WalkCase{"StationsAreNotWalked", 0, 1, 1, 1, 0, MediaCommand::Next, "", 0},
        WalkCase{"GenresAreNotWalked", 0, 1, 0, 1, 0, MediaCommand::Previous, "", 0},
        WalkCase{"StationsLeftAfterASeekClickAreNotWalked", 0, 0, 1, 1, 0, MediaCommand::Next, "",
                 0},
        WalkCase{"NothingStartedYet", 0, 0, 0, 0, 0, MediaCommand::Next, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With no rows there is nothing to move to, so neither direction calls an action even though a
// track has started.
TEST(MediaCommands, WalkingAnEmptyListStartsNothing) {
    MediaFixture f;
    f.gui.ListClear(ui::TrackList);
    f.app.trackStarted = 1;
    f.Send(Media(MediaCommand::Next));
    f.Send(Media(MediaCommand::Previous));
    EXPECT_TRUE(f.recorder.calls.empty());
}

// Offsets are relative to the current position and clamped to the track. From 2 s, +3 s gives 5 s
// and −5 s gives 0. Both +20 s and the largest int64 give the 10 s end, so the addition must not
// overflow.
TEST(MediaCommands, SeekMovesByTimeWithinTheTrackAndNeverAStation) {
    MediaFixture f;
    f.Playing(0);  // 10 seconds
    f.audio.stream(f.app.stream).position = 2 * kBytesPerSecond;
    const std::string setPosition = "ChannelSetPosition " + std::to_string(f.app.stream) + " ";

    const struct {
        std::int64_t offset;
        std::int64_t bytes;
    } seeks[] = {
        {3 * kSecond, 5 * kBytesPerSecond},
        {-5 * kSecond, 0},                     // before the start: the start
        {20 * kSecond, 10 * kBytesPerSecond},  // past the end: the end, so the next row follows
        {std::numeric_limits<std::int64_t>::max(), 10 * kBytesPerSecond},  // no overflow
    };
    for (const auto& seek : seeks) {
        // The position is reset each time, so every offset is measured from 2 seconds.
        f.audio.stream(f.app.stream).position = 2 * kBytesPerSecond;
        f.audio.ClearLog();
        f.Send(Media(MediaCommand::Seek, seek.offset));
        EXPECT_EQ(f.audio.log(), std::vector<std::string>{setPosition + std::to_string(seek.bytes)})
            << seek.offset;
    }

    // A length of −1 marks a live station. Neither a relative seek nor a SetPosition naming the
    // station's own track id may touch it.
    f.Playing(1, -1);  // a live station
    f.Send(Media(MediaCommand::Seek, kSecond));
    f.Send(Media(MediaCommand::SetPosition, 0, TrackId(f.app.stream)));
    EXPECT_TRUE(f.audio.log().empty());
}

// SetPosition is absolute: 4 s becomes 4 × 176400 bytes. It acts only when trackId matches the
// playing stream's id and the time lies within 0 to the 10 s length. A different id, −1 or 11 s
// each leave the stream alone.
TEST(MediaCommands, SetPositionOnlyForThePlayingTrackAndWithinIt) {
    MediaFixture f;
    f.Playing(0);
    const std::string id = TrackId(f.app.stream);
    f.Send(Media(MediaCommand::SetPosition, 4 * kSecond, id));
    EXPECT_EQ(f.audio.log(),
              std::vector<std::string>{"ChannelSetPosition " + std::to_string(f.app.stream) + " " +
                                       std::to_string(4 * kBytesPerSecond)});

    f.audio.ClearLog();
    f.Send(Media(MediaCommand::SetPosition, 4 * kSecond,
                 TrackId(f.app.stream + 1)));  // meant for another
    f.Send(Media(MediaCommand::SetPosition, -1, id));
    f.Send(Media(MediaCommand::SetPosition, 11 * kSecond, id));
    EXPECT_TRUE(f.audio.log().empty());
}

// Volume 0..1 maps onto knob levels 0..101, and 0.5 × 101 = 50.5 is expected to give 50, not 51.
// Values beyond either end clamp, and NaN leaves the previous level of 40.
TEST(MediaCommands, VolumeMapsOntoTheKnob) {
    const struct {
        double volume;
        int level;
    } cases[] = {{0.0, 0},   {1.0, 101}, {0.5, 50},         {0.25, 25},
                 {2.0, 101}, {-0.5, 0},  {std::nan(""), 40}};
    for (const auto& c : cases) {
        MediaFixture f;
        f.app.volumeLevel = 40;
        f.Send(Volume(c.volume));
        EXPECT_EQ(f.app.volumeLevel, c.level) << c.volume;
    }
}

// Raise brings window 0, the main window, forward and the loop continues. Quit makes the loop
// exit, and first ends the running download and hides the download window.
TEST(MediaCommands, RaiseBringsTheMainWindowForwardAndQuitClosesAsItsCloseBoxDoes) {
    MediaFixture f;
    f.recorder.downloadRunning = true;
    f.gui.ShowWindow(ui::DownloadWindow, true);
    EXPECT_EQ(f.Send(Media(MediaCommand::Raise)), AfterDispatch::Continue);
    EXPECT_EQ(f.gui.log().back(), "RaiseWindow 0");

    EXPECT_EQ(f.Send(Media(MediaCommand::Quit)), AfterDispatch::Exit);
    EXPECT_EQ(f.recorder.calls, std::vector<std::string>{"EndDownload"});
    EXPECT_FALSE(f.gui.window(ui::DownloadWindow).visible);
}

// Length and position are byte counts divided by 176400: 10 × 176400 bytes publishes as 10 s and 3
// × 176400 as 3 s. The start-up knob level of 50 publishes as a volume of 50/101.
TEST(PlayerState, DescribesThePlayingTrackFromTheRowItStartedWith) {
    MediaFixture f;
    f.Playing(1);
    f.audio.stream(f.app.stream).position = 3 * kBytesPerSecond;
    gui::PlayerState state = f.Published();
    EXPECT_EQ(state.status, PlaybackStatus::Playing);
    EXPECT_EQ(state.title, "row 1");
    EXPECT_EQ(state.trackId, "/org/melovia/Track/" + std::to_string(f.app.stream));
    EXPECT_EQ(state.lengthMicroseconds, 10 * kSecond);
    EXPECT_EQ(state.positionMicroseconds, 3 * kSecond);
    EXPECT_DOUBLE_EQ(state.volume, 50.0 / 101.0);
    EXPECT_TRUE(state.canGoNext && state.canGoPrevious && state.canPlay && state.canPause &&
                state.canSeek);

    // A click on another row selects it, but the track playing is still row 1's.
    f.gui.ListSelect(ui::TrackList, 2);
    // Only the status follows the stream's activity; the title stays that of the row the stream
    // was started from, not the new selection.
    f.audio.stream(f.app.stream).activity = audio::Paused;
    state = f.Published();
    EXPECT_EQ(state.status, PlaybackStatus::Paused);
    EXPECT_EQ(state.title, "row 1");
}

// A search result's published title is the stored track title for its row. A local file uses the
// list text instead, even when a title is stored for that row.
TEST(PlayerState, ASearchResultIsNamedByItsTitleWithoutTheRowNumber) {
    MediaFixture f;
    f.app.trackTitles.Set(1, "Night Mode");
    f.Playing(1);
    EXPECT_EQ(f.Published().title, "Night Mode");

    f.app.sourceKind = 1;  // a local file of the same row: its name as listed
    f.Playing(1);
    EXPECT_EQ(f.Published().title, "row 1");
}

// With no stream, the status is Stopped, the track id is the standard no-track object path, the
// title is empty and every capability is off.
TEST(PlayerState, AStationCannotSeekOrWalkAndNoStreamIsNoTrack) {
    MediaFixture f;
    gui::PlayerState state = f.Published();
    EXPECT_EQ(state.status, PlaybackStatus::Stopped);
    EXPECT_EQ(state.trackId, "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    EXPECT_EQ(state.title, "");
    EXPECT_FALSE(state.canPlay || state.canPause || state.canSeek || state.canGoNext);

    // With radioMode and radioLevel both 1, the station still publishes a Playing status and
    // allows pause, but offers no seek (length −1) and no walking.
    f.app.radioMode = 1;
    f.app.radioLevel = 1;
    f.Playing(2, -1);
    state = f.Published();
    EXPECT_EQ(state.status, PlaybackStatus::Playing);
    EXPECT_EQ(state.title, "row 2");
    EXPECT_EQ(state.lengthMicroseconds, -1);
    EXPECT_FALSE(state.canSeek);
    EXPECT_FALSE(state.canGoNext || state.canGoPrevious);
    EXPECT_TRUE(state.canPause);
}

// Stream tags are published only for a station. They are split at the first " - " into artist and
// song, and a split that would leave either side empty keeps the whole text as the song with no
// artist.
TEST(PlayerState, AStationsSongIsPublishedAndATracksTagsAreNot) {
    MediaFixture f;
    f.Playing(0);
    f.audio.stream(f.app.stream).tags = "Artist - Song";
    EXPECT_EQ(f.Published().song, "") << "a search result keeps its own title";
    EXPECT_EQ(f.gui.published().back().title, "row 0");

    f.app.radioMode = 1;
    f.app.radioLevel = 1;
    f.Playing(2, -1);
    EXPECT_EQ(f.Published().song, "") << "no title from the station yet";
    struct Case {
        const char* tags;
        const char* artist;
        const char* song;
    };
    // "A - B - C" splits only once, leaving "B - C" as the song; non-ASCII text splits the same
    // way.
    for (const Case& c : {Case{"Artist - Song", "Artist", "Song"}, Case{"A - B - C", "A", "B - C"},
                          Case{"Jingle", "", "Jingle"}, Case{" - Song", "", " - Song"},
                          Case{"Artist - ", "", "Artist - "},
                          Case{"Кино - Группа крови", "Кино", "Группа крови"}, Case{"", "", ""}}) {
        f.audio.stream(f.app.stream).tags = c.tags;
        const gui::PlayerState state = f.Published();
        EXPECT_EQ(state.artist, c.artist) << c.tags;
        EXPECT_EQ(state.song, c.song) << c.tags;
        EXPECT_EQ(state.title, "row 2") << "the station's name stays";
    }
}

// A second publish with nothing changed adds no entry. Raising volumeLevel to 101 changes the
// volume to 1.0 and so adds a second entry.
TEST(PlayerState, PublishedOnlyWhenSomethingChanged) {
    MediaFixture f;
    f.Playing(0);
    f.Published();
    f.Published();
    EXPECT_EQ(f.gui.published().size(), 1u);
    f.app.volumeLevel = 101;
    EXPECT_DOUBLE_EQ(f.Published().volume, 1.0);
    EXPECT_EQ(f.gui.published().size(), 2u);
}

// Events are handled in queue order. PlayPause pauses the playing stream, Quit ends the loop with
// 0, and the click queued after Quit is never dispatched, so no action is recorded. The loop also
// publishes state, and the last publication reports the pause.
TEST(EventLoop, MediaCommandsTakeTheirTurnAndQuitEndsTheLoop) {
    MediaFixture f;
    f.Playing(0);
    f.gui.PushEvent(Media(MediaCommand::PlayPause));
    f.gui.PushEvent(Media(MediaCommand::Quit));
    f.gui.PushControlEvent(ui::SearchButton, gui::EventType::Click);  // never reached

    EXPECT_EQ(RunEventLoop(f.app, f.platform, f.recorder.actions()), 0);
    EXPECT_EQ(f.app.paused, 1);
    EXPECT_TRUE(f.recorder.calls.empty());
    ASSERT_FALSE(f.gui.published().empty());
    EXPECT_EQ(f.gui.published().back().status, PlaybackStatus::Paused);
}

}  // namespace
