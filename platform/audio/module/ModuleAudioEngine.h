// The audio engine kept in a module of its own (libmelovia-audio.so), so the
// window comes up without FFmpeg, SDL2 or FluidSynth in the process. Nothing
// is loaded until the first stream is created: that call starts the loading
// on a thread of its own and waits for it. Init is remembered until then and
// replayed on the loaded engine; its answer before that is true (start-up
// does not look at it). Calls before any stream exists need no engine: they
// fail as they do on handle 0. Without the module (no file, no factory) one
// line on stderr says so, and every call fails as on handle 0.
//
// Threads: every AudioEngine call comes from the GUI thread. The loader
// thread loads the module, makes the engine, replays Init and then publishes
// it under mutex_; from then on the engine is only read.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/skinlibrary/SharedLibrary.h"

namespace audio {

class ModuleAudioEngine final : public AudioEngine {
public:
    // folders: where to look for the module, in order.
    explicit ModuleAudioEngine(std::vector<std::filesystem::path> folders);
    ~ModuleAudioEngine() override;
    ModuleAudioEngine(const ModuleAudioEngine&) = delete;
    ModuleAudioEngine& operator=(const ModuleAudioEngine&) = delete;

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

private:
    struct InitCall {
        int device = 0;
        int frequency = 0;
    };

    void StartLoading();        // unless it has started
    void Load();                // the loader thread
    AudioEngine* Loaded();      // starts loading and waits for it; null without an engine
    AudioEngine* IfLoaded();    // null while not loaded, without waiting

    const std::vector<std::filesystem::path> folders_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool loaded_ = false;                  // guarded by mutex_
    std::optional<InitCall> init_;         // guarded by mutex_
    skinlibrary::SharedLibrary library_;   // set before loaded_, then read only
    std::unique_ptr<AudioEngine> engine_;  // set before loaded_, then read only
    std::thread loader_;                   // GUI thread only
};

}  // namespace audio
