// Shared by the engine tests: an engine on the silent (or recording) output or
// on an output whose clock the test moves, and bounded waits.
#pragma once

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/engine/Engine.h"
#include "tests/platform/audio/AudioFixtures.h"
#include "tests/platform/audio/ManualOutput.h"
#include "tests/support/WaitFor.h"

namespace audio::testing {

inline constexpr std::int64_t kBytesPerSecond = 176400;  // 44.1 kHz stereo, 16-bit
inline constexpr int kBlockFrames = 1024;                 // one output block
inline constexpr std::int64_t kBlockBytes = kBlockFrames * 4;

// Output frames at 44.1 kHz in a time.
constexpr std::int64_t FramesIn(std::chrono::milliseconds time) {
    return time.count() * 44100 / 1000;
}

inline void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// An engine that never makes a sound; recorder, when given, sees every block.
inline std::unique_ptr<Engine> SilentEngine(RecordingOutput** recorder = nullptr,
                                            EngineOptions options = {}) {
    options.forceSilent = true;
    if (recorder != nullptr)
        options.openOutput = [recorder](int, int rate) {
            auto output = std::make_unique<RecordingOutput>(rate);
            *recorder = output.get();
            return output;
        };
    auto engine = std::make_unique<Engine>(std::move(options));
    engine->Init(-1, 44100);
    return engine;
}

// An engine on an output that moves only when the test says so.
inline std::unique_ptr<Engine> ManualEngine(ManualOutput** output, EngineOptions options = {}) {
    options.openOutput = [output](int, int rate) {
        auto made = std::make_unique<ManualOutput>(rate, kBlockFrames);
        *output = made.get();
        return made;
    };
    auto engine = std::make_unique<Engine>(std::move(options));
    engine->Init(-1, 44100);
    (*output)->Advance(0);  // the first block is out, as with a real output soon after Init
    return engine;
}

// In real time a file's decoder runs far ahead of the output; on a clock the
// test moves, this waits until stream's next block is decoded (or there is no
// more to decode), at most limit.
inline bool DecoderAhead(Engine& engine, Handle stream,
                         std::chrono::milliseconds limit = std::chrono::seconds(2)) {
    return WaitFor([&] { return engine.StreamDecodedAhead(stream, kBlockFrames); }, limit);
}

// Moves the clock on by frames a block at a time, each block taken once the
// decoder has it ready, and waits for the decoder once more at the end, so
// what the test reads next is what real time would show. The loudest sample
// handed over meanwhile; -1 when the decoder or the output fell behind.
inline int Listen(Engine& engine, ManualOutput& output, Handle stream, std::int64_t frames) {
    int loudest = 0;
    bool kept = true;
    while (frames > 0) {
        const std::int64_t toNextBlock = std::max<std::int64_t>(output.FramesToNextBlock(), 1);
        const std::int64_t step = std::min(frames, toNextBlock);
        if (step == toNextBlock) kept = DecoderAhead(engine, stream) && kept;
        const int peak = output.Advance(step);
        kept = peak >= 0 && kept;
        loudest = std::max(loudest, peak);
        frames -= step;
    }
    kept = DecoderAhead(engine, stream) && kept;
    return kept ? loudest : -1;
}

// Listens a block at a time until the stream reads stopped, for limit of
// output time at the most; true when it did.
inline bool ListenUntilStopped(Engine& engine, ManualOutput& output, Handle stream,
                               std::chrono::milliseconds limit) {
    for (std::int64_t left = FramesIn(limit);; left -= kBlockFrames) {
        if (!DecoderAhead(engine, stream)) return false;
        if (engine.ChannelIsActive(stream) == Stopped) return true;
        if (left <= 0) return false;
        Listen(engine, output, stream, kBlockFrames);
    }
}

// A URL opens in the background; once it has failed, its handle is one that
// no call accepts, as 0. Asking this has no effect on the stream.
inline bool OpenFailed(AudioEngine& engine, Handle stream) {
    return engine.ChannelBytes2Seconds(stream, kBytesPerSecond) == -1.0;
}

// The strongest bin of the spectrum now, and its value.
inline std::pair<int, float> SpectrumPeak(AudioEngine& engine, Handle stream) {
    std::vector<float> bins(kFftBins + 1, 0.0f);
    if (engine.ChannelGetData(stream, bins.data(), kDataFft2048) == -1) return {-1, 0.0f};
    const auto peak = std::max_element(bins.begin(), bins.begin() + kFftBins);
    return {static_cast<int>(peak - bins.begin()), *peak};
}

}  // namespace audio::testing
