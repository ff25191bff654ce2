/*
 * Plays decoded streams by mixing them into one sound output, addressing each stream by a handle.
 * Files are opened at once on the calling thread. A URL is opened by a UrlOpening on a thread of
 * its own, and its handle sits in pending_ until then. While a handle is pending, calls only
 * record what was asked. PendingOf turns a finished opening into a Channel and replays that record
 * onto it. Render runs on the output's thread and mixes under channelsMutex_, the same lock every
 * channel call takes. Init must succeed before any stream can be created.
 */
#include "platform/audio/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/engine/CurlSource.h"
#include "platform/audio/engine/DecoderModules.h"
#include "platform/audio/engine/EvidentFormat.h"
#include "platform/audio/engine/MidiFile.h"
#include "platform/audio/engine/Mpg123Decoder.h"
#include "platform/audio/engine/SdlOutput.h"
#include "platform/audio/engine/SilentOutput.h"
#include "platform/audio/engine/UrlDecoder.h"
#include "platform/audio/engine/WavDecoder.h"
#include "platform/text/AsciiText.h"
#include "platform/text/Cp1251.h"

namespace audio {

namespace {

// Used when Init is given a frequency outside 8000 to 192000 Hz.
constexpr int kDefaultRate = 44100;

// Failures only reach stderr; callers see just a 0 handle or a null decoder.
void LogFailure(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "audio: %s: %s\n", what.c_str(), why.c_str());
}

// The extension is lowered first, so ".MID" and ".Midi" count too.
bool HasMidiExtension(const std::filesystem::path& path) {
    const std::string extension = text::LowerAscii(path.extension().string());
    return extension == ".mid" || extension == ".midi";
}

}  // namespace

// MIDI is chosen by extension or by content, and a failed MIDI open never falls through to FFmpeg.
// A WAV or MP3 that its own decoder refuses breaks out of the switch and is tried by FFmpeg.
std::unique_ptr<Decoder> OpenFileDecoder(const std::filesystem::path& file,
                                         const std::vector<std::filesystem::path>& soundFontFolders,
                                         int rate, std::string& error) {
    if (HasMidiExtension(file) || LooksLikeMidi(file)) {
        const MidiEntries* midi = MidiModule(error);
        return midi ? midi->open(file, FindSoundFont(soundFontFolders), rate, error) : nullptr;
    }
    // The common kinds decode without FFmpeg; what our decoders refuse is
    // still FFmpeg's to try.
    switch (EvidentFormat(file)) {
        case EvidentKind::Wav:
            if (auto wav = WavDecoder::Open(file, rate, error)) return wav;
            break;
        case EvidentKind::Mp3:
            if (auto mp3 = OpenMp3File(file, rate, error)) return mp3;
            break;
        case EvidentKind::Other:
            break;
    }
    const FfmpegEntries* ffmpeg = FfmpegModule(error);
    return ffmpeg ? ffmpeg->openFile(file, rate, error) : nullptr;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {}

// The order matters: pending opens end first. The output is stopped next, so Render can no longer
// run. Only then are the channels it mixes destroyed.
Engine::~Engine() {
    pending_.clear();  // each open is cancelled and joined
    cancelled_.clear();
    if (output_) output_->Stop();
    std::lock_guard lock(channelsMutex_);
    channels_.clear();
}

// An injected openOutput takes precedence over everything else. Device 0 or forceSilent gives a
// SilentOutput. A missing SDL device also falls back to silence, so Init does not fail on it.
std::unique_ptr<AudioOutput> Engine::OpenOutput(int device, int rate) {
    if (options_.openOutput) return options_.openOutput(device, rate);
    if (options_.forceSilent || device == 0)
        return std::make_unique<SilentOutput>(rate, options_.silentBlockFrames);
    std::string error;
    if (auto sdl = SdlOutput::Open(rate, error)) return sdl;
    LogFailure("no sound device, playing silently", error);
    return std::make_unique<SilentOutput>(rate, options_.silentBlockFrames);
}

// For example, 22050 is kept while 4000 becomes 44100. rate_ is then replaced by the rate the
// output actually runs at, and every decoder is opened at that rate. If Start fails, output_ is
// reset, so a later Init is not refused as already running.
bool Engine::Init(int device, int frequency) {
    if (output_) return false;  // already running
    rate_ = frequency >= 8000 && frequency <= 192000 ? frequency : kDefaultRate;
    output_ = OpenOutput(device, rate_);
    if (!output_) return false;
    rate_ = output_->Rate();
    if (!output_->Start([this](std::int16_t* out, int frames, std::int64_t first) {
            return Render(out, frames, first);
        })) {
        output_.reset();
        return false;
    }
    return true;
}

// Shares lastHandle_ with StreamCreateUrl, so file and URL handles never collide. On wrap-around,
// 0 is skipped.
Handle Engine::Add(std::unique_ptr<Decoder> decoder) {
    auto channel = std::make_unique<Channel>(std::move(decoder), rate_);
    std::lock_guard lock(channelsMutex_);
    if (++lastHandle_ == 0) ++lastHandle_;  // 0 means none
    channels_.emplace(lastHandle_, std::move(channel));
    return lastHandle_;
}

// The path arrives as CP1251 text. The call blocks for as long as the decoder takes to open.
Handle Engine::StreamCreateFile(const std::string& path) {
    const std::filesystem::path file = text::PathFromCp1251(path);
    if (!output_) {
        LogFailure("cannot play " + file.string(), "the engine is not initialised");
        return 0;
    }
    std::string error;
    std::unique_ptr<Decoder> decoder = OpenFileDecoder(file, options_.soundFontFolders, rate_, error);
    if (!decoder) {
        LogFailure("cannot play " + file.string(), error);
        return 0;
    }
    return Add(std::move(decoder));
}

// Returns a handle at once, and the decoder is opened on the UrlOpening's own thread. The lambda
// captures copies of url, rate, timeout and policy, so the open does not read the Engine's state.
// Finished cancelled opens are reaped first.
Handle Engine::StreamCreateUrl(const std::string& url) {
    ReapCancelled();
    if (!output_) {
        LogFailure("cannot play " + url, "the engine is not initialised");
        return 0;
    }
    if (!IsHttpUrl(url)) {
        LogFailure("cannot play " + url, "only http and https addresses are played");
        return 0;
    }
    auto open = [url, rate = rate_, timeout = options_.networkTimeout, policy = options_.reconnect](
                    std::shared_ptr<NetworkGuard> guard, std::string& error) {
        return OpenUrlDecoder(url, rate, timeout, policy, std::move(guard), error);
    };
    if (++lastHandle_ == 0) ++lastHandle_;  // 0 means none
    pending_.emplace(lastHandle_, Pending{std::make_unique<UrlOpening>(std::move(open)), url});
    return lastHandle_;
}

// While the opening runs, this returns its Pending entry so the caller can record intent. Once it
// has finished, the entry is promoted and null is returned whether or not the open worked. Callers
// then fall through to the channel lookup, which finds nothing after a failure.
Engine::Pending* Engine::PendingOf(Handle stream) {
    const auto found = pending_.find(stream);
    if (found == pending_.end()) return nullptr;
    if (!found->second.opening->Finished()) return &found->second;
    // Moved out before the erase, since erasing destroys the entry.
    const Pending opened = std::move(found->second);
    pending_.erase(found);
    std::string error;
    std::unique_ptr<Decoder> decoder = opened.opening->Take(error);
    if (!decoder) {
        LogFailure("cannot play " + opened.url, error);
        return nullptr;  // from now on the handle is unknown, as 0 is
    }
    auto channel = std::make_unique<Channel>(std::move(decoder), rate_);
    // The recorded state is replayed in order: volume if one was recorded (0 or more), then play,
    // then pause.
    if (opened.volume >= 0.0f) channel->SetVolume(opened.volume);
    if (opened.playing) channel->Play(false, Heard());
    if (opened.paused) channel->Pause(Heard());
    {
        std::lock_guard lock(channelsMutex_);
        channels_.emplace(stream, std::move(channel));
    }
    if (opened.playing && !opened.paused) output_->Wake();
    return nullptr;
}

// Only finished openings are erased, so destroying one does not wait on a thread still at work.
void Engine::ReapCancelled() {
    std::erase_if(cancelled_, [](const std::unique_ptr<UrlOpening>& o) { return o->Finished(); });
}

bool Engine::StreamFree(Handle stream) {
    ReapCancelled();
    if (const auto found = pending_.find(stream); found != pending_.end()) {
        // Its thread ends soon after the cancel; it is joined once it has.
        found->second.opening->Cancel();
        cancelled_.push_back(std::move(found->second.opening));
        pending_.erase(found);
        return true;
    }
    // The channel is moved out under the lock, and its destruction at return happens after the
    // lock is released. Render is therefore not held up while the decode thread joins.
    std::unique_ptr<Channel> channel;
    {
        std::lock_guard lock(channelsMutex_);
        auto found = channels_.find(stream);
        if (found == channels_.end()) return false;
        channel = std::move(found->second);
        channels_.erase(found);
    }
    return true;  // the channel's decode thread is joined here, outside the lock
}

std::int64_t Engine::Heard() const {
    return output_ ? output_->FramesHeard() : 0;
}

// The call runs under channelsMutex_, so the channel cannot be freed or mixed meanwhile. Unknown
// handles get fallback.
template <typename Result, typename Call>
Result Engine::WithChannel(Handle stream, Result fallback, Call call) {
    std::lock_guard lock(channelsMutex_);
    auto found = channels_.find(stream);
    return found == channels_.end() ? fallback : call(*found->second);
}

// For a pending handle, playing is recorded and any recorded pause is cleared.
bool Engine::ChannelPlay(Handle stream, bool restart) {
    if (Pending* pending = PendingOf(stream)) {
        pending->playing = true;
        pending->paused = false;
        return true;
    }
    const std::int64_t heard = Heard();
    const bool played = WithChannel(stream, false, [&](Channel& c) { return c.Play(restart, heard); });
    if (played) output_->Wake();
    return played;
}

bool Engine::ChannelPause(Handle stream) {
    if (Pending* pending = PendingOf(stream)) {
        if (!pending->playing) return false;  // as a stopped channel
        pending->paused = true;
        return true;
    }
    const std::int64_t heard = Heard();
    return WithChannel(stream, false, [&](Channel& c) { return c.Pause(heard); });
}

int Engine::ChannelIsActive(Handle stream) {
    // Pending: not yet played reads as Stopped, a recorded pause as Paused, and otherwise Stalled.
    // An unknown handle gives 0.
    if (const Pending* pending = PendingOf(stream))
        return !pending->playing ? Stopped : pending->paused ? Paused : Stalled;
    const std::int64_t heard = Heard();
    return WithChannel(stream, 0, [&](Channel& c) { return c.Activity(heard); });
}

bool Engine::ChannelSetPosition(Handle stream, std::int64_t bytes) {
    if (PendingOf(stream) != nullptr) return false;  // no places known yet
    const bool moved = WithChannel(stream, false, [&](Channel& c) { return c.SetPosition(bytes); });
    if (moved) output_->Wake();  // a stream that had played out plays again
    return moved;
}

std::int64_t Engine::ChannelGetPosition(Handle stream) {
    if (PendingOf(stream) != nullptr) return 0;
    const std::int64_t heard = Heard();
    return WithChannel(stream, std::int64_t{-1}, [&](Channel& c) { return c.Position(heard); });
}

std::int64_t Engine::ChannelGetLength(Handle stream) {
    if (PendingOf(stream) != nullptr) return -1;  // not known yet
    return WithChannel(stream, std::int64_t{-1}, [](Channel& c) { return c.Length(); });
}

double Engine::ChannelBytes2Seconds(Handle stream, std::int64_t bytes) {
    // The stream's own format is not known yet: the output's stands in.
    if (PendingOf(stream) != nullptr)
        return static_cast<double>(bytes) / (static_cast<double>(rate_) * kOutputChannels * 2);
    return WithChannel(stream, -1.0, [&](Channel& c) { return c.BytesToSeconds(bytes); });
}

std::int64_t Engine::ChannelSeconds2Bytes(Handle stream, double seconds) {
    // PendingOf is not consulted here, so a pending handle gets -1 and is not promoted by this
    // call.
    return WithChannel(stream, std::int64_t{-1}, [&](Channel& c) { return c.SecondsToBytes(seconds); });
}

std::int32_t Engine::ChannelGetData(Handle stream, float* buffer, std::uint32_t flags) {
    // Only the 2048-point FFT request is served. The return is the byte count of kFftBins floats.
    if (buffer == nullptr || flags != kDataFft2048) return -1;
    if (PendingOf(stream) != nullptr) {  // nothing heard yet
        std::fill(buffer, buffer + kFftBins, 0.0f);
        return static_cast<std::int32_t>(kFftBins * sizeof(float));
    }
    const std::int64_t heard = Heard();
    // The window is copied under the lock. The spectrum is computed from window_ after the lock is
    // released, so mixing is not held up.
    const bool found = WithChannel(stream, false, [&](Channel& c) {
        c.HeardWindow(heard, window_.data());
        return true;
    });
    if (!found) return -1;
    spectrum_.Compute(window_.data(), buffer);
    return static_cast<std::int32_t>(kFftBins * sizeof(float));
}

bool Engine::ChannelSetAttribute(Handle stream, int attribute, float value) {
    if (attribute != kAttributeVolume) return false;
    if (Pending* pending = PendingOf(stream)) {
        // A pending volume above 1 is clamped to 1. For an open channel, Channel::SetVolume
        // decides what it accepts.
        if (!(value >= 0.0f)) return false;  // also NaN
        pending->volume = std::min(value, 1.0f);
        return true;
    }
    return WithChannel(stream, false, [&](Channel& c) { return c.SetVolume(value); });
}

std::string Engine::ChannelGetTags(Handle stream) {
    if (PendingOf(stream) != nullptr) return {};  // nothing read yet
    return WithChannel(stream, std::string(), [](Channel& c) { return c.StreamTitle(); });
}

bool Engine::StreamDecodedAhead(Handle stream, std::int64_t frames) {
    if (PendingOf(stream) != nullptr) return false;  // nothing decoded yet
    // An unknown handle answers true, and a pending one false.
    return WithChannel(stream, true, [&](Channel& c) { return c.DecodedAhead(frames); });
}

// Mixes every channel in float and rounds the result. A sample is clamped before conversion, so
// 40000.0 becomes 32767. The return says whether any channel still plays.
bool Engine::Render(std::int16_t* out, int frames, std::int64_t firstFrame) {
    mix_.assign(static_cast<std::size_t>(frames) * kOutputChannels, 0.0f);
    bool playing = false;
    {
        std::lock_guard lock(channelsMutex_);
        for (auto& [handle, channel] : channels_)
            playing = channel->MixInto(mix_.data(), frames, firstFrame) || playing;
    }
    for (std::size_t i = 0; i < mix_.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(mix_[i], -32768.0f, 32767.0f)));
    return playing;
}

}  // namespace audio
