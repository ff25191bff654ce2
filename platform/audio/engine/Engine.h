// The AudioEngine on FFmpeg, SDL2 and FluidSynth: a table of channels by
// handle, one output, and the mixer that feeds it.
//
// Threads:
// - GUI thread: every AudioEngine call; none waits on the network. (In the
//   player, Init runs on the module's loading thread before any other call,
//   which the GUI thread waits for.) A URL is
//   opened on a UrlOpening thread; until it is, the handle is pending and the
//   calls on it are answered from what the program asked for.
// - Output thread: Render, which holds channelsMutex_ while it mixes. GUI calls
//   hold it only for short, non-blocking channel calls; StreamFree takes the
//   channel out under the lock and joins its decode thread after releasing it.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/engine/AudioOutput.h"
#include "platform/audio/engine/Channel.h"
#include "platform/audio/engine/ReconnectPolicy.h"
#include "platform/audio/engine/Spectrum.h"
#include "platform/audio/engine/UrlOpening.h"

namespace audio {

// The output Init opens: device -1 is the default device, 0 means silent.
using OutputFactory = std::function<std::unique_ptr<AudioOutput>(int device, int rate)>;

struct EngineOptions {
    std::chrono::milliseconds networkTimeout{5000};
    ReconnectPolicy reconnect;  // tests shorten it
    std::vector<std::filesystem::path> soundFontFolders{"/usr/share/sounds/sf2",
                                                        "/usr/share/soundfonts"};
    bool forceSilent = false;  // every Init opens the silent output
    int silentBlockFrames = 1024;  // what the silent output takes at a time
    OutputFactory openOutput;  // when empty: SDL, falling back to the silent output
};

// The decoder for a local file: MIDI by its name or first bytes, else FFmpeg.
// Null and the reason when it cannot be played.
std::unique_ptr<Decoder> OpenFileDecoder(const std::filesystem::path& file,
                                         const std::vector<std::filesystem::path>& soundFontFolders,
                                         int rate, std::string& error);

class Engine final : public AudioEngine {
public:
    explicit Engine(EngineOptions options);
    ~Engine() override;

    bool Init(int device, int frequency) override;
    Handle StreamCreateFile(const std::string& path) override;
    Handle StreamCreateUrl(const std::string& url) override;
    bool StreamFree(Handle stream) override;
    bool ChannelPlay(Handle stream, bool restart) override;
    bool ChannelPause(Handle stream) override;
    int ChannelIsActive(Handle stream) override;
    bool ChannelSetPosition(Handle stream, std::int64_t bytes) override;
    std::int64_t ChannelGetPosition(Handle stream) override;
    std::int64_t ChannelGetLength(Handle stream) override;
    double ChannelBytes2Seconds(Handle stream, std::int64_t bytes) override;
    std::int64_t ChannelSeconds2Bytes(Handle stream, double seconds) override;
    std::int32_t ChannelGetData(Handle stream, float* buffer, std::uint32_t flags) override;
    bool ChannelSetAttribute(Handle stream, int attribute, float value) override;
    std::string ChannelGetTags(Handle stream) override;

    // Whether the stream's next frames output frames are decoded, or its input
    // ended before them (true for no channel). For tests that move the
    // output's clock by hand: real time gives the decoder this head start.
    bool StreamDecodedAhead(Handle stream, std::int64_t frames);

private:
    std::unique_ptr<AudioOutput> OpenOutput(int device, int rate);
    Handle Add(std::unique_ptr<Decoder> decoder);
    // A stream still being opened: what the program asked of it so far.
    struct Pending {
        std::unique_ptr<UrlOpening> opening;
        std::string url;
        bool playing = false, paused = false;
        float volume = -1.0f;  // below 0 until set
    };
    // The pending stream of a handle, or null; a finished open becomes a channel
    // here, or, when it failed, the handle becomes one that no call accepts.
    Pending* PendingOf(Handle stream);
    void ReapCancelled();
    // Runs call on the channel under the table lock; fallback when there is none.
    template <typename Result, typename Call>
    Result WithChannel(Handle stream, Result fallback, Call call);
    std::int64_t Heard() const;
    bool Render(std::int16_t* out, int frames, std::int64_t firstFrame);

    EngineOptions options_;
    int rate_ = 0;

    std::mutex channelsMutex_;
    std::map<Handle, std::unique_ptr<Channel>> channels_;  // guarded by channelsMutex_
    Handle lastHandle_ = 0;                                // GUI thread only
    std::map<Handle, Pending> pending_;                    // GUI thread only
    std::vector<std::unique_ptr<UrlOpening>> cancelled_;   // GUI thread only; joined once finished

    std::vector<float> mix_;                                                 // output thread only
    Spectrum spectrum_;                                                      // GUI thread only
    std::vector<float> window_ = std::vector<float>(HeardHistory::kWindow);  // GUI thread only

    std::unique_ptr<AudioOutput> output_;  // last: stopped first, before channels go
};

}  // namespace audio
