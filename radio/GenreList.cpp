#include "radio/GenreList.h"

#include "platform/files/LineReader.h"
#include "platform/files/TempFolder.h"
#include "platform/text/Cp1251.h"
#include "state/Controls.h"

using text::operator""_cp1251;

void LoadGenreList(Platform& platform) {
    gui::Gui& gui = platform.gui;
    gui.ListClear(ui::TrackList);
    // The program only reads this file; whoever sets up the machine puts it there.
    files::LineReader reader(files::TempFolder() + std::string("стили.txt"_cp1251));
    if (!reader.is_open()) return;
    for (std::string line; reader.Next(line);) gui.ListAppend(ui::TrackList, line);
}
