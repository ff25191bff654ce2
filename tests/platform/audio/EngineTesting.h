// Shared by the engine tests: an engine on the silent (or recording) output,
// and bounded waits.
#pragma once

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/engine/Engine.h"
#include "tests/platform/audio/AudioFixtures.h"
#include "tests/support/WaitFor.h"

namespace audio::testing {

inline constexpr std::int64_t kBytesPerSecond = 176400;  // 44.1 kHz stereo, 16-bit
inline constexpr std::int64_t kBlockBytes = 1024 * 4;    // one output block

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
