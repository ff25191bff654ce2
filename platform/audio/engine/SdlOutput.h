// The default sound device through SDL2: small blocks, so play starts soon
// after the click, and a sound server buffer sized for a desktop (87 ms), so
// the server keeps its own period instead of waking every few milliseconds
// for us, and a stall of the player shorter than that is not heard.
//
// Threads: Open, Start and Stop come from the GUI thread; the render function
// runs in SDL's audio callback thread; FramesHeard from any thread (through
// clock_).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/engine/AudioOutput.h"
#include "platform/audio/engine/BlockClock.h"
#include "platform/audio/engine/DeviceLag.h"

namespace audio {

class SdlOutput final : public AudioOutput {
public:
    // Null with a reason when SDL has no device to open (no sound card).
    // Says on stderr, in one line, which driver and buffer it got.
    static std::unique_ptr<SdlOutput> Open(int rate, std::string& error);
    // The block asked for at rate: the power of two nearest 23 ms.
    static int BufferFramesFor(int rate);
    ~SdlOutput() override;

    int Rate() const override { return rate_; }
    bool Start(RenderBlock render) override;
    void Stop() override;
    std::int64_t FramesHeard() const override;

private:
    explicit SdlOutput(int rate);
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    // Renders and drops frames the device lost, so what follows is on time.
    void Skip(std::int64_t frames);

    const int rate_;
    std::uint32_t device_ = 0;    // set once by Open
    int deviceFrames_ = 0;        // one block handed to the device
    int aheadFrames_ = 0;         // what waits in the device or sound server before being heard
    RenderBlock render_;          // set before the device is unpaused, read only by the callback
    bool restart_ = true;         // set under the device lock by Start; callback thread clears it
    std::int64_t nextFrame_ = 0;  // callback thread only
    std::optional<DeviceLag> lag_;        // callback thread only, once Open knows the buffer
    std::vector<std::int16_t> skipped_;  // callback thread only
    BlockClock clock_;            // the block last handed to the device
};

}  // namespace audio
