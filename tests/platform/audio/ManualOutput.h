// An output whose clock the test moves by hand: time stands still until
// Advance. As the real outputs do, it renders each block on a thread of its
// own when the block's time to play begins, and FramesHeard is the frame the
// clock has reached within the blocks handed out.
//
// Threads: Start, Stop and Advance come from the test thread (the engine's GUI
// thread); render runs on this output's thread; FramesHeard and
// FramesToNextBlock from any thread. The clock and the counts are guarded by
// mutex_.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/audio/engine/AudioOutput.h"

namespace audio::testing {

class ManualOutput final : public AudioOutput {
public:
    explicit ManualOutput(int rate, int blockFrames = 1024);
    ~ManualOutput() override;

    int Rate() const override { return rate_; }
    // Renders the first block at once, as the real outputs do.
    bool Start(RenderBlock render) override;
    void Stop() override;
    std::int64_t FramesHeard() const override;

    // Frames until the next block's time comes; it is rendered then.
    std::int64_t FramesToNextBlock() const;
    // Moves the clock on by frames and returns once every block whose time
    // came is rendered: the loudest sample among them (0 for none), or -1 when
    // the output is not running or a render did not come back within limit.
    int Advance(std::int64_t frames, std::chrono::milliseconds limit = std::chrono::seconds(5));

private:
    void Run(RenderBlock render);

    const int rate_;
    const int blockFrames_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::int64_t now_ = 0;       // the clock, in frames since Start
    std::int64_t rendered_ = 0;  // where the next block to render begins
    int peak_ = 0;               // loudest sample rendered since Advance began
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace audio::testing
