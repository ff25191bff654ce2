#include "platform/audio/engine/SdlOutput.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/audio/engine/ThreadPriority.h"

namespace audio {

namespace {

// Without a sound card ALSA prints a screenful of its own before SDL gives up;
// the engine reports the failure itself, in one line.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// What the device is handed at a time: small, so play starts soon after the
// click (a new stream waits behind at most one block of silence).
constexpr double kBlockSeconds = 0.023;
// What the sound server holds ahead of what is heard. PulseAudio and
// pipewire-pulse set their processing period from it: 87 ms leaves PipeWire
// at its own period (1,036 frames at 44.1 kHz against a default of 1,024),
// where SDL's 1,024-frame request alone pulled it down to 256 frames. A stall
// of the player shorter than this is not heard.
constexpr int kServerMilliseconds = 87;
// Longer than this without audio is a suspended machine, not a stall.
constexpr double kLongestSkipSeconds = 2.0;

// The server buffer libpulse will ask for: the user's PULSE_LATENCY_MSEC
// where set, else ours, set for libpulse to read when SDL opens the stream.
int ServerMilliseconds() {
    if (const char* own = std::getenv("PULSE_LATENCY_MSEC")) {
        const int ms = std::atoi(own);
        if (ms > 0) return ms;
    }
    setenv("PULSE_LATENCY_MSEC", std::to_string(kServerMilliseconds).c_str(), 1);
    return kServerMilliseconds;
}

}  // namespace

int SdlOutput::BufferFramesFor(int rate) {
    const double wanted = std::max(rate * kBlockSeconds, 256.0);
    const auto below = std::bit_floor(static_cast<unsigned>(wanted));
    // The power of two nearest to it, by ratio.
    return static_cast<int>(wanted / below < 2.0 * below / wanted ? below : 2 * below);
}

std::unique_ptr<SdlOutput> SdlOutput::Open(int rate, std::string& error) {
    snd_lib_error_set_handler(&IgnoreAlsaMessage);
    const int serverMs = ServerMilliseconds();
    // SDL asks for time-critical priority for its audio thread; with this it
    // asks rtkit for the real-time class desktop audio gets (the first block
    // raises the nice level instead where that is refused).
    SDL_SetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Music");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto output = std::unique_ptr<SdlOutput>(new SdlOutput(rate));
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = static_cast<Uint16>(BufferFramesFor(rate));
    want.callback = &SdlOutput::Callback;
    want.userdata = output.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device wants.
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (output->device_ == 0) {
        error = SDL_GetError();
        return nullptr;  // the destructor quits the subsystem
    }
    output->deviceFrames_ = have.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool pulse = driver != nullptr && std::string_view(driver) == "pulseaudio";
    // Through a sound server what waits before being heard is its buffer;
    // straight to a device, about one block.
    output->aheadFrames_ =
        pulse ? static_cast<int>(static_cast<std::int64_t>(serverMs) * rate / 1000) : have.samples;
    // The requests come in the server's rhythm, which moves the lead by up
    // to a request and a block; a loss is more than half the buffer.
    output->lag_.emplace(rate, std::max(output->aheadFrames_ / 2, static_cast<int>(have.samples)),
                         static_cast<std::int64_t>(kLongestSkipSeconds * rate));
    if (pulse)
        std::fprintf(stderr, "audio: %s, %d Hz, %d frames, %d ms at the sound server\n", driver,
                     have.freq, static_cast<int>(have.samples), serverMs);
    else
        std::fprintf(stderr, "audio: %s, %d Hz, %d frames\n", driver != nullptr ? driver : "unknown",
                     have.freq, static_cast<int>(have.samples));
    return output;
}

SdlOutput::SdlOutput(int rate) : rate_(rate), clock_(rate) {}

SdlOutput::~SdlOutput() {
    if (device_ != 0) {
        Stop();
        SDL_CloseAudioDevice(device_);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlOutput::Start(RenderBlock render) {
    SDL_LockAudioDevice(device_);
    render_ = std::move(render);
    restart_ = true;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlOutput::Stop() {
    // Taking the device lock waits for a running callback; after pausing, none starts.
    SDL_PauseAudioDevice(device_, 1);
    SDL_LockAudioDevice(device_);
    render_ = nullptr;
    SDL_UnlockAudioDevice(device_);
}

std::int64_t SdlOutput::FramesHeard() const {
    const std::optional<std::int64_t> handedOver = clock_.FrameNow(deviceFrames_);
    if (!handedOver) return 0;
    // The block just handed over plays after what the device or the sound
    // server holds.
    return std::max<std::int64_t>(*handedOver - aheadFrames_, 0);
}

void SdlOutput::Skip(std::int64_t frames) {
    skipped_.resize(static_cast<std::size_t>(deviceFrames_) * kOutputChannels);
    while (frames > 0) {
        const int block = static_cast<int>(std::min<std::int64_t>(frames, deviceFrames_));
        render_(skipped_.data(), block, nextFrame_);
        nextFrame_ += block;
        frames -= block;
    }
}

void SdlOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto& output = *static_cast<SdlOutput*>(self);
    const int frames = bytes / static_cast<int>(kOutputChannels * sizeof(std::int16_t));
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    if (!output.render_) {
        std::fill(samples, samples + frames * kOutputChannels, std::int16_t{0});
        return;
    }
    if (std::exchange(output.restart_, false)) {
        output.lag_->Restart();
        RaiseOutputThreadPriorityIfOrdinary();
    }
    // The mixed frames lost while the device went without are skipped: what
    // is played next is what the listener should hear by now.
    if (const std::int64_t lost = output.lag_->FramesToSkip(output.nextFrame_, DeviceLag::Clock::now())) {
        std::fprintf(stderr, "audio: the device went %lld ms without audio; skipped that much\n",
                     static_cast<long long>(lost * 1000 / output.rate_));
        output.Skip(lost);
    }
    output.render_(samples, frames, output.nextFrame_);
    output.clock_.BlockStarted(output.nextFrame_);
    output.nextFrame_ += frames;
}

}  // namespace audio
