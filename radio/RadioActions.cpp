#include "radio/Radio.h"

#include "radio/GenreList.h"
#include "radio/StationList.h"
#include "radio/StationPlayback.h"
#include "state/Controls.h"

void ShowRadioGenres(AppState& app, Platform& platform) {
    LoadGenreList(platform);
    app.radioMode = 1;
    app.radioLevel = 0;
}

void OpenGenre(AppState& app, Platform& platform) {
    app.genreName = platform.gui.ListRowText(ui::TrackList, app.currentIndex);
    // As listed: the HTTP layer escapes what a URL may not carry.
    app.currentUrl = app.webAddresses.radioDirectoryBaseUrl + "/by_genre/" + app.genreName;
    LoadStationList(app, platform, app.currentUrl);
    // Even with no stations: RadioButton is the way back to the genres.
    app.radioLevel = 1;
}

void OpenStation(AppState& app, Platform& platform) {
    // Links start with "/". Past the stored links the entry reads as empty, and
    // the directory's own address is fetched.
    app.currentUrl = app.webAddresses.radioDirectoryBaseUrl + app.stationLinks[app.currentIndex];
    PlayStation(app, platform, app.currentUrl);
}
