/*
 * Tests how the engine picks a file's format from its first bytes, both when reading a file from
 * disk and when given a stream's head in memory. A WAV or MP3 is named only when the bytes leave
 * no doubt; anything else, such as AAC sharing the MP3 sync, a reserved field or a truncated tag,
 * comes back as Other. The tests also cover the rule that an internet stream counts as MP3 only
 * when its content type and bytes agree, and how far the head must be read to get past a leading
 * ID3 tag to the frame after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/engine/EvidentFormat.h"
#include "tests/platform/audio/AudioFixtures.h"

namespace audio::testing {
namespace {

// Each int keeps only its low byte, so the byte values in the cases can be written as plain
// numbers.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int v : values) bytes.push_back(static_cast<char>(v));
    return bytes;
}

// An ID3v2 tag of the given body size, its size in four 7-bit bytes.
std::string Id3Tag(int size, int flags = 0) {
    // The 10-byte header is "ID3", version 4, revision 0, the flags, and the size split seven bits
    // per byte, most significant first: 300 gives 0, 0, 2, 44 (2 * 128 + 44 = 300). The body is
    // that many zero bytes.
    return "ID3" + Bytes({4, 0, flags, (size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F,
                          size & 0x7F}) +
           std::string(static_cast<std::size_t>(size), '\0');
}

TEST(EvidentFormatTest, NamesWavAndMp3OnlyWhenTheHeadLeavesNoDoubt) {
    const std::string frame = Bytes({0xFF, 0xFB, 0x90, 0x64}) + std::string(400, '\0');
    const struct {
        const char* what;
        std::string bytes;
        EvidentKind kind;  // Other: left to FFmpeg's probe
    } cases[] = {
        {"RIFF WAVE", "RIFF" + Bytes({0, 0, 0, 0}) + "WAVEfmt ", EvidentKind::Wav},
        {"RIFF of another kind", "RIFF" + Bytes({0, 0, 0, 0}) + "AVI LIST", EvidentKind::Other},
        {"MPEG-1 layer III frame", frame, EvidentKind::Mp3},
        {"MPEG-2 layer II frame", Bytes({0xFF, 0xF4, 0x80, 0x00}) + frame, EvidentKind::Mp3},
        {"AAC in ADTS, which shares the sync", Bytes({0xFF, 0xF1, 0x50, 0x80}) + frame, EvidentKind::Other},
        {"reserved version", Bytes({0xFF, 0xEB, 0x90, 0x64}) + frame, EvidentKind::Other},
        {"bad bit rate", Bytes({0xFF, 0xFB, 0xF0, 0x64}) + frame, EvidentKind::Other},
        {"free-format bit rate", Bytes({0xFF, 0xFB, 0x00, 0x64}) + frame, EvidentKind::Other},
        {"reserved sample rate", Bytes({0xFF, 0xFB, 0x9C, 0x64}) + frame, EvidentKind::Other},
        {"ID3 tag, then a frame", Id3Tag(300) + frame, EvidentKind::Mp3},
        {"ID3 tag with a footer, then a frame", Id3Tag(300, 0x10) + std::string(10, '\0') + frame, EvidentKind::Mp3},
        {"ID3 tag, then ADTS", Id3Tag(300) + Bytes({0xFF, 0xF1, 0x50, 0x80}) + frame, EvidentKind::Other},
        {"ID3 tag whose size is not 7-bit", "ID3" + Bytes({4, 0, 0, 0, 0, 0x82, 0}) + frame, EvidentKind::Other},
        {"ID3 tag running past the end", Id3Tag(300).substr(0, 200), EvidentKind::Other},
        {"MP4", Bytes({0, 0, 0, 0x20}) + "ftypM4A " + frame, EvidentKind::Other},
        {"shorter than a header", "RIFF", EvidentKind::Other},
        {"empty", "", EvidentKind::Other},
    };
    // Every case overwrites the same path, so each check reads only that case's bytes.
    TempFolder folder;
    for (const auto& c : cases) {
        const auto path = folder / "file.mp3";
        WriteFile(path, c.bytes);
        EXPECT_EQ(EvidentFormat(path), c.kind) << c.what;
        // The file and the in-memory head must give the same answer, so both ways of detecting
        // share one rule.
        EXPECT_EQ(EvidentFormatOf(c.bytes), c.kind) << c.what << ", as a stream's first bytes";
    }
    // A file that cannot be opened gives Other instead of an error.
    EXPECT_EQ(EvidentFormat(folder / "missing.mp3"), EvidentKind::Other);
}

TEST(EvidentFormatTest, AStreamIsPlainlyMp3WhenItsBytesAndTypeAgree) {
    const std::string frame = Bytes({0xFF, 0xFB, 0x90, 0x64}) + std::string(400, '\0');
    const std::string adts = Bytes({0xFF, 0xF1, 0x50, 0x80}) + frame;
    const struct {
        const char* type;
        std::string head;
        bool mp3;
    } cases[] = {
        {"audio/mpeg", frame, true},
        {"Audio/MPEG; charset=binary", frame, true},
        {"", frame, true},
        {"application/octet-stream", Id3Tag(300) + frame, true},
        {"audio/mpeg", Id3Tag(300) + frame.substr(0, 2), false},  // the tag outruns the head
        {"audio/aacp", adts, false},
        {"audio/mpeg", adts, false},  // mislabelled AAC
        {"audio/ogg", frame, false},  // the type names another kind
        {"text/html", frame, false},
        {"audio/mpeg", "OggS", false},
    };
    // The type is matched without regard to case or to parameters after a semicolon, and an empty
    // or generic binary type leaves the decision to the bytes.
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainlyMp3Stream(c.type, c.head), c.mp3) << c.type << " / " << c.head.substr(0, 4);
}

TEST(EvidentFormatTest, AHeadIsReadPastATagToTheFrameAfterIt) {
    const std::string frame = Bytes({0xFF, 0xFB, 0x90, 0x64});
    const std::string tagged = Id3Tag(9000) + frame;
    // A 9,000-byte tag outruns the 4,096-byte head, so the count reaches past it to the frame
    // header: 10 + 9,000 + 4 = 9,014 bytes, the whole of tagged.
    EXPECT_EQ(tagged.size(), EvidentHeadBytes(tagged.substr(0, 4096), 4096));
    // The count worked out from the whole stream is enough for the format check to see the frame
    // behind the tag.
    EXPECT_EQ(EvidentKind::Mp3, EvidentFormatOf(tagged.substr(0, EvidentHeadBytes(tagged, 0))));
    // When there is no tag, or the tag ends inside the head, or only "ID3" is there, the requested
    // count stands unchanged.
    EXPECT_EQ(4096u, EvidentHeadBytes(frame, 4096));
    EXPECT_EQ(4096u, EvidentHeadBytes(Id3Tag(300) + frame, 4096));
    EXPECT_EQ(4096u, EvidentHeadBytes("ID3", 4096));
}

}  // namespace
}  // namespace audio::testing
