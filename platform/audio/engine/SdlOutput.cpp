#include "platform/audio/engine/SdlOutput.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <utility>

namespace audio {

namespace {

// Without a sound card ALSA prints a screenful of its own before SDL gives up;
// the engine reports the failure itself, in one line.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

constexpr double kBufferSeconds = 0.093;
// Longer than this without audio is a suspended machine, not a stall.
constexpr double kLongestSkipSeconds = 2.0;

}  // namespace

int SdlOutput::BufferFramesFor(int rate) {
    // A PulseAudio or PipeWire server sets its period from the buffer a client
    // asks for: 1,024 frames at 44.1 kHz pulled the whole server down to
    // 5.8 ms periods; 4,096 leaves it at its own (about 26 ms) while the first
    // sample still sounds about 0.1 s after play.
    const double wanted = std::max(rate * kBufferSeconds, 256.0);
    const auto below = std::bit_floor(static_cast<unsigned>(wanted));
    // The power of two nearest to it, by ratio.
    return static_cast<int>(wanted / below < 2.0 * below / wanted ? below : 2 * below);
}

std::unique_ptr<SdlOutput> SdlOutput::Open(int rate, std::string& error) {
    snd_lib_error_set_handler(&IgnoreAlsaMessage);
    // SDL asks for time-critical priority for its audio thread; with this it
    // asks for the real-time class desktop audio gets (directly, or through
    // rtkit) and plays on at normal priority where that is refused.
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
    // The device's own rhythm of requests moves the lead by up to about a
    // period; half a buffer past the usual is a loss.
    output->lag_.emplace(rate, have.samples / 2,
                         static_cast<std::int64_t>(kLongestSkipSeconds * rate));
    const char* driver = SDL_GetCurrentAudioDriver();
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
    // The block just handed over plays after what the device and the sound
    // server hold, about one buffer.
    return std::max<std::int64_t>(*handedOver - deviceFrames_, 0);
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
    if (std::exchange(output.restart_, false)) output.lag_->Restart();
    // The mixed frames lost while the device went without are skipped: what
    // is played next is what the listener should hear by now.
    if (const std::int64_t lost = output.lag_->FramesToSkip(output.nextFrame_, DeviceLag::Clock::now()))
        output.Skip(lost);
    output.render_(samples, frames, output.nextFrame_);
    output.clock_.BlockStarted(output.nextFrame_);
    output.nextFrame_ += frames;
}

}  // namespace audio
