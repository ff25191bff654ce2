#include "search/Search.h"

#include "platform/files/LineReader.h"
#include "platform/files/TempFolder.h"
#include "search/ResultPageScan.h"
#include "state/Controls.h"

void StartSearch(AppState& app, Platform& platform) {
    // As typed: the HTTP layer escapes what a URL may not carry.
    app.searchQuery = platform.gui.ControlText(ui::SearchBox);
    std::string url = app.webAddresses.searchServiceBaseUrl;
    url += "/gsearch.php?section=audio&q=" + app.searchQuery + "&name=1";
    SearchOnline(app, platform, url);
    app.sourceKind = 0;
    app.radioMode = 0;
    app.radioLevel = 0;
}

void SearchOnline(AppState& app, Platform& platform, const std::string& requestUrl) {
    platform.gui.ListClear(ui::TrackList);
    const std::string path = files::TempFolder() + "audio.txt";
    // A failed download must not bring back the page of an earlier search as
    // if it answered this one, so the old file is then left unread.
    if (platform.searchPage.HttpGetToFile(requestUrl, path) == 0) return;
    ScanResultPage(app, platform.gui, path);
}
