// An output without a device: a thread takes one block every block duration
// by the steady clock and drops it, so playback keeps real-time pace. When
// nothing plays the thread sleeps until Wake or Stop.
//
// Threads: Start and Stop come from the GUI thread; the render function runs
// on this output's thread; FramesHeard and Wake from any thread (through
// clock_, and stopMutex_).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/engine/AudioOutput.h"
#include "platform/audio/engine/BlockClock.h"

namespace audio {

class SilentOutput final : public AudioOutput {
public:
    explicit SilentOutput(int rate, int blockFrames = 1024);
    ~SilentOutput() override;

    int Rate() const override { return rate_; }
    bool Start(RenderBlock render) override;
    void Stop() override;
    void Wake() override;
    std::int64_t FramesHeard() const override;

private:
    void Run(RenderBlock render);

    const int rate_;
    const int blockFrames_;
    std::thread thread_;
    std::mutex stopMutex_;
    std::condition_variable stopWake_;
    bool stopping_ = false;  // guarded by stopMutex_
    bool woken_ = false;     // guarded by stopMutex_: Wake came since the last block
    BlockClock clock_;       // the block being "played"
};

}  // namespace audio
