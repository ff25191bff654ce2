/*
 * Checks ShowRadioGenres turning the genre file into track list rows, one per line, after clearing
 * the list, and switching the radio flags to the genre view, radioMode 1 and radioLevel 0. Each
 * case writes a file, or none, and compares the rows.
 */
#include "radio/GenreList.h"

#include <optional>

#include "radio/Radio.h"
#include "tests/radio/RadioFixture.h"

using text::operator""_cp1251;

namespace {

struct GenreFileCase {
    const char* name;
    std::optional<std::string> file;  // none: no genre file at all
    std::vector<std::string> rows;
};

class GenreFile : public RadioFixture, public ::testing::WithParamInterface<GenreFileCase> {};

TEST_P(GenreFile, ListsOneRowPerLineAndSetsTheGenreFlags) {
    const GenreFileCase& c = GetParam();
    if (c.file) WriteGenreFile(*c.file);
    // This left-over row must be gone afterwards.
    gui.ListAppend(ui::TrackList, "a station\n");
    app.radioMode = 0;
    app.radioLevel = 1;

    ShowRadioGenres(app, platform);

    EXPECT_EQ(Rows(), c.rows);
    for (const auto& row : gui.control(ui::TrackList).rows) EXPECT_EQ(row.column1, "");
    EXPECT_EQ(app.radioMode, 1);
    EXPECT_EQ(app.radioLevel, 0);
}

// CR LF, a lone CR and a lone LF each end a line; a final break adds no row, and Windows-1251
// bytes stay as stored.
INSTANTIATE_TEST_SUITE_P(
    Genres, GenreFile,
    ::testing::Values(
        GenreFileCase{"MissingFile", std::nullopt, {}}, GenreFileCase{"EmptyFile", "", {}},
        GenreFileCase{"CrLfLines", "Ambient\r\nJazz\r\n", {"Ambient", "Jazz"}},
        GenreFileCase{"LastLineWithoutBreak", "Ambient\nJazz", {"Ambient", "Jazz"}},
        GenreFileCase{"BlankLineGivesBlankRow", "Ambient\n\nJazz\n", {"Ambient", "", "Jazz"}},
        GenreFileCase{
            "WindowsTextAsStored", "Шансон\rHip Hop\n"_cp1251, {"Шансон"_cp1251, "Hip Hop"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
