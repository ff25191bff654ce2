// A station's metadata blocks come out of its audio wherever the network cuts
// the bytes: inside the audio, on a length byte, inside a block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/engine/IcySplitter.h"

namespace audio::testing {
namespace {

constexpr std::size_t kMetaInt = 16;

struct Split {
    std::string audio;
    std::vector<std::string> blocks;
};

// Feeds the bytes in pieces cut at the given offsets.
Split Feed(std::size_t metaInt, const std::string& bytes, const std::vector<std::size_t>& cuts) {
    IcySplitter splitter(metaInt);
    std::vector<std::uint8_t> audio;
    Split out;
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(bytes.size());
    for (const std::size_t end : ends) {
        splitter.Feed(std::string_view(bytes).substr(from, end - from), audio,
                      [&](std::string_view block) { out.blocks.emplace_back(block); });
        from = end;
    }
    out.audio.assign(audio.begin(), audio.end());
    return out;
}

std::string Block(std::size_t sixteens, char fill) {
    return static_cast<char>(sixteens) + std::string(sixteens * 16, fill);
}

TEST(IcySplitter, TakesBlocksOutWhereverTheBytesAreCut) {
    const std::string a(kMetaInt, 'a'), b(kMetaInt, 'b'), c(kMetaInt, 'c'), d(kMetaInt, 'd');
    // A title, nothing new, the largest block there is, and a short last piece.
    const std::string stream = a + Block(1, 'x') + b + std::string(1, '\0') + c + Block(255, 'y') +
                               d + Block(2, 'z') + "tail";
    const Split expected{a + b + c + d + "tail",
                         {std::string(16, 'x'), std::string(4080, 'y'), std::string(32, 'z')}};

    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        const Split split = Feed(kMetaInt, stream, {cut});
        ASSERT_EQ(split.audio, expected.audio) << "cut at " << cut;
        ASSERT_EQ(split.blocks, expected.blocks) << "cut at " << cut;
    }
    std::vector<std::size_t> everyByte;
    for (std::size_t i = 1; i < stream.size(); ++i) everyByte.push_back(i);
    const Split bytewise = Feed(kMetaInt, stream, everyByte);
    EXPECT_EQ(bytewise.audio, expected.audio);
    EXPECT_EQ(bytewise.blocks, expected.blocks);
}

TEST(IcySplitter, ABlockCutShortIsNeverHandedOn) {
    // The length byte promises 32 bytes; the station stops after 8.
    const std::string a(kMetaInt, 'a');
    const Split split = Feed(kMetaInt, a + Block(2, 'x').substr(0, 9), {});
    EXPECT_EQ(split.audio, a);
    EXPECT_TRUE(split.blocks.empty());
}

TEST(IcySplitter, WithoutAnIntervalEverythingIsAudio) {
    const std::string bytes = std::string(40, 'a') + Block(1, 'x');
    EXPECT_EQ(Feed(0, bytes, {3}).audio, bytes);
}

}  // namespace
}  // namespace audio::testing
