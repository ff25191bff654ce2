/*
 * Table tests of the download dialog's text helpers: the title taken from a track row, the
 * megabyte figures and labels, the Content-Length reading, and the file name made from a title.
 * Each case is a table row, printed with its input when it fails.
 */
#include "download/DownloadText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/Cp1251.h"

using text::operator""_cp1251;

namespace {

TEST(StripRowNumber, DropsTheNumberAndTheBlanksAfterIt) {
    const struct {
        std::string row, title;
    } cases[] = {
        {"5     Song", "Song"},
        {"42   Song", "Song"},
        {"105   Song", "5   Song"},  // three digits: the last one stays
        {"0     \tSong", "\tSong"},  // a tab is not a blank
        {"7 ", ""},
        {"", ""},
    };
    // The first two characters are taken as the number, whatever they are, then spaces after them:
    // "105   Song" loses "10" and keeps "5".
    for (const auto& c : cases) EXPECT_EQ(StripRowNumber(c.row), c.title) << c.row;
}

TEST(MegabyteFigure, SixDigitsOfTheSinglePrecisionQuotient) {
    const struct {
        std::int64_t bytes;
        const char* figure;
    } cases[] = {
        {3456789, "3.296651"},
        {0, "0.000000"},
        {1048576, "1.000000"},
        {3LL * 1024 * 1024 * 1024 + 1, "3072.000000"},  // past 32 bits
        {2147483648LL, "2048.000000"},
    };
    // 3456789 / 1048576 is 3.2966509, which rounds to 3.296651.
    for (const auto& c : cases) EXPECT_EQ(MegabyteFigure(c.bytes), c.figure) << c.bytes;
    EXPECT_EQ(SizeLabelText(3456789), std::string("Размер файла :  3.296651    Мбайт"_cp1251));
    EXPECT_EQ(ReceivedLabelText(0), std::string("Получено байт :  0.000000    Мбайт"_cp1251));
}

TEST(ReadContentLength, LeadingBlanksASignAndDigitsUpToTheFirstOther) {
    const struct {
        std::string text;
        std::int64_t value;
    } cases[] = {
        {"3456789", 3456789},
        {" \t 42", 42},
        {"+7", 7},
        {"-5", -5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"4294967296", 4294967296LL},
        {"9999999999999999999", INT64_MAX},  // stops at the end of the range
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MAX},
        {"-9223372036854775808", -INT64_MAX},
        {"20000000000000000000", INT64_MAX},  // would wrap an unsigned 64-bit value
        {"99999999999999999999999", INT64_MAX},
        {"\n12", 0},                         // only blanks and tabs are skipped
    };
    // Overflow saturates: any value too large gives INT64_MAX, and a negative one that is too
    // large gives -INT64_MAX, not INT64_MIN.
    for (const auto& c : cases) EXPECT_EQ(ReadContentLength(c.text), c.value) << c.text;
}

TEST(SafeFileName, NoTitleWritesOutsideTheFolder) {
    const struct {
        std::string name, safe;
    } cases[] = {
        {"Song.mp3", "Song.mp3"},
        {"../../etc/passwd.mp3", ".._.._etc_passwd.mp3"},
        {"AC/DC.mp3", "AC_DC.mp3"},
        {".", "_"},
        {"..", "_"},
        {"", "_"},
        {std::string("a\0b.mp3", 7), "a_b.mp3"},
        {"Песня.mp3"_cp1251, "Песня.mp3"_cp1251},
    };
    // A name that is empty or only dots would name a folder, so it becomes "_".
    for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.name), c.safe) << c.name;

    // 200 Cyrillic letters are 400 bytes on disk: cut to fit, keeping ".mp3".
    const std::string longName = std::string(200, '\xC0') + ".mp3";
    const std::string cut = SafeFileName(longName);
    EXPECT_TRUE(cut.ends_with(".mp3"));
    // The 255-byte limit is counted in UTF-8, where each of these letters takes two bytes.
    EXPECT_LE(text::Utf8FromCp1251(cut).size(), 255u);
    // The cut must keep most of the name, not drop it.
    EXPECT_GT(cut.size(), 100u);
}

}  // namespace
