#include "radio/StationList.h"

#include "platform/files/LineReader.h"
#include "platform/text/TextOperations.h"
#include "state/Controls.h"

namespace {

constexpr std::string_view kNameLineMarker = "<span class=\"name\">";
constexpr std::string_view kNameStartMarker = ");\">";
constexpr std::string_view kNameEndMarker = "</a></span>";
constexpr std::string_view kLinkLineMarker = "<p>[ <a href=";
constexpr std::string_view kLinkStartMarker = "<p>[ <a href=\"";
constexpr std::string_view kLinkEndMarker = "\"";

constexpr char kStationPageFile[] = "Spisok.txt";

}  // namespace

void LoadStationList(AppState& app, Platform& platform, const std::string& url) {
    platform.gui.ListClear(ui::TrackList);
    // On failure the page of an earlier genre may still lie in the file; it is not read.
    if (platform.radioDirectory.HttpGetToFile(url, kStationPageFile) == 0) return;
    ScanStationPage(app, platform.gui, kStationPageFile);
}

int ScanStationPage(AppState& app, gui::Gui& gui, const std::string& path) {
    files::LineReader reader(path);
    if (!reader.is_open()) return 0;
    int links = 0;
    // Names and links are counted apart and pair with the rows by position
    // alone; a line may carry both.
    for (std::string line; reader.Next(line);) {
        if (FindText(line, kNameLineMarker, 1) > 0) {
            app.workText = TextBetween(line, kNameStartMarker, kNameEndMarker);
            gui.ListAppend(ui::TrackList, app.workText);
        }
        if (FindText(line, kLinkLineMarker, 1) > 0) {
            // Past the capacity the link is dropped; the row is still listed.
            app.stationLinks.Set(links, TextBetween(line, kLinkStartMarker, kLinkEndMarker));
            if (links < app.stationLinks.capacity()) ++links;
        }
    }
    return links;
}
