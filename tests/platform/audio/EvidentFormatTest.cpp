#include <gtest/gtest.h>

#include <string>

#include "platform/audio/engine/EvidentFormat.h"
#include "tests/platform/audio/AudioFixtures.h"

namespace audio::testing {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int v : values) bytes.push_back(static_cast<char>(v));
    return bytes;
}

// An ID3v2 tag of the given body size, its size in four 7-bit bytes.
std::string Id3Tag(int size, int flags = 0) {
    return "ID3" + Bytes({4, 0, flags, (size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F,
                          size & 0x7F}) +
           std::string(static_cast<std::size_t>(size), '\0');
}

TEST(EvidentFormatTest, NamesWavAndMp3OnlyWhenTheHeadLeavesNoDoubt) {
    const std::string frame = Bytes({0xFF, 0xFB, 0x90, 0x64}) + std::string(400, '\0');
    const struct {
        const char* what;
        std::string bytes;
        const char* format;  // nullptr: left to the probe
    } cases[] = {
        {"RIFF WAVE", "RIFF" + Bytes({0, 0, 0, 0}) + "WAVEfmt ", "wav"},
        {"RIFF of another kind", "RIFF" + Bytes({0, 0, 0, 0}) + "AVI LIST", nullptr},
        {"MPEG-1 layer III frame", frame, "mp3"},
        {"MPEG-2 layer II frame", Bytes({0xFF, 0xF4, 0x80, 0x00}) + frame, "mp3"},
        {"AAC in ADTS, which shares the sync", Bytes({0xFF, 0xF1, 0x50, 0x80}) + frame, nullptr},
        {"reserved version", Bytes({0xFF, 0xEB, 0x90, 0x64}) + frame, nullptr},
        {"bad bit rate", Bytes({0xFF, 0xFB, 0xF0, 0x64}) + frame, nullptr},
        {"free-format bit rate", Bytes({0xFF, 0xFB, 0x00, 0x64}) + frame, nullptr},
        {"reserved sample rate", Bytes({0xFF, 0xFB, 0x9C, 0x64}) + frame, nullptr},
        {"ID3 tag, then a frame", Id3Tag(300) + frame, "mp3"},
        {"ID3 tag with a footer, then a frame", Id3Tag(300, 0x10) + std::string(10, '\0') + frame, "mp3"},
        {"ID3 tag, then ADTS", Id3Tag(300) + Bytes({0xFF, 0xF1, 0x50, 0x80}) + frame, nullptr},
        {"ID3 tag whose size is not 7-bit", "ID3" + Bytes({4, 0, 0, 0, 0, 0x82, 0}) + frame, nullptr},
        {"ID3 tag running past the end", Id3Tag(300).substr(0, 200), nullptr},
        {"MP4", Bytes({0, 0, 0, 0x20}) + "ftypM4A " + frame, nullptr},
        {"shorter than a header", "RIFF", nullptr},
        {"empty", "", nullptr},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        const auto path = folder / "file.mp3";
        WriteFile(path, c.bytes);
        const AVInputFormat* format = EvidentFormat(path);
        if (c.format == nullptr)
            EXPECT_EQ(format, nullptr) << c.what;
        else
            EXPECT_STREQ(format != nullptr ? format->name : "(none)", c.format) << c.what;
    }
    EXPECT_EQ(EvidentFormat(folder / "missing.mp3"), nullptr);
}

}  // namespace
}  // namespace audio::testing
