/*
 * Routes one event from the loop to the action it calls for. Dispatch switches on the event kind.
 * Dropped files are joined into folderPath and opened as local files. Control events go by control
 * number and, inside the track list, by click type and the radioMode, radioLevel and sourceKind
 * flags. Desktop media commands become pause toggles, row steps, seeks and volume changes. Close
 * requests end a running download and hide the download window. Only a close of MainWindow,
 * whether by its own event or by the Quit command, returns Exit; every other path returns
 * Continue.
 */
#include "app/Dispatch.h"

#include "playback/StreamControl.h"
#include "playback/Transport.h"
#include "state/Controls.h"

namespace {

// The selection is read once, before the switch; it is -1 when no row is selected.
void DispatchListEvent(AppState& app, Platform& platform, gui::EventType type, const Actions& actions) {
    const int selection = platform.gui.ListSelection(ui::TrackList);
    switch (type) {
        case gui::EventType::LeftClick:
            // A click on empty space selects nothing and keeps currentIndex.
            if (selection != -1) app.currentIndex = selection;
            break;
        case gui::EventType::LeftDoubleClick:
            // The first click of the double click has set currentIndex already.
            if (selection == -1) break;
            // Search results (all three flags 0) play the row at currentIndex, local files
            // (sourceKind 1) play the local file, the genre list (radioMode 1, radioLevel 0) opens
            // a genre and the station list (radioMode 1, radioLevel 1) opens a station; any other
            // combination, such as sourceKind 2, does nothing.
            if (app.radioMode == 0 && app.radioLevel == 0 && app.sourceKind == 0)
                actions.playResult(app, platform, app.currentIndex);
            else if (app.radioMode == 0 && app.radioLevel == 0 && app.sourceKind == 1)
                actions.playLocalFile(app, platform);
            else if (app.radioMode == 1 && app.radioLevel == 0)
                actions.openGenre(app, platform);
            else if (app.radioMode == 1 && app.radioLevel == 1)
                actions.openStation(app, platform);
            break;
        case gui::EventType::RightClick:
            // Only a search result list outside radio mode offers the download dialog; whether a
            // row is selected is not checked here.
            if (app.sourceKind == 0 && app.radioMode == 0) actions.openDownloadDialog(app, platform);
            break;
        default:
            break;
    }
}

void DispatchControlEvent(AppState& app, Platform& platform, const gui::Event& event,
                          const Actions& actions) {
    switch (event.control) {
        case ui::RadioButton:
            actions.showRadioGenres(app, platform);
            break;
        case ui::LocalButton:
            actions.openLocalFile(app, platform);
            // The radio flags are cleared only after the action, so the chooser still sees the
            // mode that was in force when the button was pressed.
            app.radioMode = 0;
            app.radioLevel = 0;
            break;
        case ui::SeekBar:
            // Any event type on the bar seeks to the pointer's place.
            SeekToPointer(app, platform);
            break;
        case ui::PlayPauseButton:
            // A double click reports its first press as a left click only, so it toggles once.
            if (event.type == gui::EventType::LeftClick) TogglePause(app, platform);
            break;
        case ui::SearchButton:
            actions.startSearch(app, platform);
            break;
        case ui::TrackList:
            DispatchListEvent(app, platform, event.type, actions);
            break;
        case ui::DownloadButton:
            actions.startDownload(app, platform);
            break;
        default:  // SearchBox among them: Enter there starts nothing
            break;
    }
}

// Joins the dropped paths with newlines, e.g. "a" and "b" give "a\nb"; comparing addresses with
// front() keeps a newline from leading the text. An empty list leaves folderPath empty and still
// calls the action.
void DropFiles(AppState& app, Platform& platform, const gui::Event& event, const Actions& actions) {
    app.folderPath.clear();
    for (const std::string& path : event.paths) {
        if (&path != &event.paths.front()) app.folderPath += '\n';
        app.folderPath += path;
    }
    actions.openLocalFileFromDrop(app, platform);
    // As with LocalButton, the flags are cleared after the action has run.
    app.radioMode = 0;
    app.radioLevel = 0;
}

AfterDispatch DispatchMediaCommand(AppState& app, Platform& platform, const gui::MediaRequest& request,
                                   const Actions& actions) {
    using gui::MediaCommand;
    // Both states are sampled once, before any toggle, so each command acts on the state the
    // stream was in when it arrived.
    const bool playing = StreamPlaying(app, platform);
    const bool paused = StreamPaused(app, platform);
    switch (request.command) {
        case MediaCommand::PlayPause:
            // With neither state, for example when no stream exists, PlayPause does nothing.
            if (playing || paused) TogglePauseFrom(app, platform, playing);
            break;
        case MediaCommand::Play:
            // Play only resumes a paused stream; a playing or stopped one is left as it is.
            if (paused) TogglePauseFrom(app, platform, false);
            break;
        case MediaCommand::Pause:
        case MediaCommand::Stop:  // there is no stop: a paused track keeps its place
            if (playing) TogglePauseFrom(app, platform, true);
            break;
        case MediaCommand::Next:
            // Next and Previous step one row forward or back through the row starts in actions.
            StartAdjacentRow(app, platform, actions, 1);
            break;
        case MediaCommand::Previous:
            StartAdjacentRow(app, platform, actions, -1);
            break;
        case MediaCommand::Seek:
            SeekStreamBy(app, platform, request.microseconds);
            break;
        case MediaCommand::SetPosition:
            SetStreamPosition(app, platform, request.trackId, request.microseconds);
            break;
        case MediaCommand::Volume:
            SetVolumeFromDesktop(app, request.volume);
            break;
        case MediaCommand::Raise:
            platform.gui.RaiseWindow(ui::MainWindow);
            break;
        case MediaCommand::Quit:
            // Quit is handled as a close of MainWindow, so it yields Exit.
            return HandleCloseRequest(app, platform, ui::MainWindow, actions);
        case MediaCommand::None:
            break;
    }
    return AfterDispatch::Continue;
}

}  // namespace

AfterDispatch Dispatch(AppState& app, Platform& platform, const gui::Event& event,
                       const Actions& actions) {
    switch (event.kind) {
        case gui::EventKind::FilesDropped:
            DropFiles(app, platform, event, actions);
            break;
        case gui::EventKind::CloseRequest:
            return HandleCloseRequest(app, platform, event.window, actions);
        case gui::EventKind::ControlEvent:
            DispatchControlEvent(app, platform, event, actions);
            break;
        case gui::EventKind::MediaCommand:
            return DispatchMediaCommand(app, platform, event.media, actions);
        default:
            break;
    }
    return AfterDispatch::Continue;
}

// A close of any window ends a running download and hides DownloadWindow; only MainWindow yields
// Exit, so closing the download window returns the loop to waiting.
AfterDispatch HandleCloseRequest(AppState& app, Platform& platform, int window, const Actions& actions) {
    // The partly written file stays on disk.
    if (actions.downloadRunning(app)) actions.endDownload(app);
    platform.gui.ShowWindow(ui::DownloadWindow, false);
    return window == ui::MainWindow ? AfterDispatch::Exit : AfterDispatch::Continue;
}
