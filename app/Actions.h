// The actions of the subsystems that the dispatch calls, and the row starts
// AutoAdvance calls. The defaults are the real actions; tests put recorders in
// their place.
#pragma once

#include <functional>

#include "playback/Transport.h"
#include "state/AppState.h"
#include "state/Platform.h"

struct Actions : RowStarts {
    using Action = std::function<void(AppState&, Platform&)>;

    Action startSearch;
    Action openLocalFile;          // the file chooser
    Action openLocalFileFromDrop;  // folderPath holds the dropped paths
    Action showRadioGenres;
    Action openGenre;
    Action openStation;
    Action openDownloadDialog;
    Action startDownload;
    std::function<bool(AppState&)> downloadRunning;
    std::function<void(AppState&)> endDownload;
};

Actions RealActions();
