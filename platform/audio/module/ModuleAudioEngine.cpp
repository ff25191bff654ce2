/*
 * Forwards each AudioEngine call to an engine made by a separately loaded module. Creating a
 * stream goes through Loaded, which starts the single loader thread and blocks until Load
 * publishes its result. Every other call goes through IfLoaded, which never waits and answers as
 * for handle 0 while nothing is loaded or no engine exists. Load publishes engine_, library_ and
 * loaded_ under mutex_ and wakes every waiter on done_.
 */
#include "platform/audio/module/ModuleAudioEngine.h"

#include <cstdio>

#include "platform/audio/module/AudioModules.h"
#include "platform/modules/OwnModules.h"

namespace audio {

ModuleAudioEngine::ModuleAudioEngine(std::vector<std::filesystem::path> folders)
    : folders_(std::move(folders)) {}

ModuleAudioEngine::~ModuleAudioEngine() {
    // Joining first means Load can no longer be writing engine_ or library_ while they are
    // destroyed.
    if (loader_.joinable()) loader_.join();
    engine_.reset();  // its threads end before the module is let go
}

void ModuleAudioEngine::StartLoading() {
    // Once started, loader_ stays joinable until the destructor, so later stream creations start
    // no second thread and Load runs at most once.
    if (!loader_.joinable()) loader_ = std::thread([this] { Load(); });
}

void ModuleAudioEngine::Load() {
    std::string error;
    std::unique_ptr<AudioEngine> engine;
    std::optional<skinlibrary::SharedLibrary> library =
        modules::OpenModule(kEngineModuleFile, folders_, error);
    if (library) {
        if (const auto create = library->Find<EngineFactory>(kEngineFactorySymbol)) {
            // The engine is owned from the moment the factory returns it; a null return is the
            // "made no engine" case.
            engine.reset(create());
            if (!engine) error = std::string(kEngineModuleFile) + " made no engine";
        } else {
            error = std::string(kEngineModuleFile) + " has no " + kEngineFactorySymbol;
        }
    }
    // Printed once, since Load runs once; from then on every call fails as on handle 0.
    if (!engine) std::fprintf(stderr, "audio: %s; nothing will play\n", error.c_str());

    // Init checks loaded_ under this same lock, so each Init either was stored before this point
    // and is replayed here, or sees loaded_ true and reaches the engine itself; none is lost.
    std::lock_guard lock(mutex_);
    // Init said true already; what the engine answers now has no one to hear it.
    if (engine && init_) engine->Init(init_->device, init_->frequency);
    // The library is kept only when it produced an engine; otherwise the optional is destroyed at
    // the end of Load, unloading it.
    if (engine) library_ = std::move(*library);
    engine_ = std::move(engine);
    // Set even without an engine, so waiters in Loaded return null instead of blocking forever.
    loaded_ = true;
    done_.notify_all();
}

AudioEngine* ModuleAudioEngine::Loaded() {
    StartLoading();
    std::unique_lock lock(mutex_);
    // The predicate also covers a Load that finished before this wait began.
    done_.wait(lock, [this] { return loaded_; });
    return engine_.get();
}

AudioEngine* ModuleAudioEngine::IfLoaded() {
    std::lock_guard lock(mutex_);
    // Reading loaded_ under the lock pairs with Load's publish, so true means engine_ is already
    // set.
    return loaded_ ? engine_.get() : nullptr;
}

bool ModuleAudioEngine::Init(int device, int frequency) {
    {
        std::lock_guard lock(mutex_);
        if (!loaded_) {
            // Only the latest call is kept: Init(1, 44100) then Init(2, 48000) replays only device
            // 2 at 48000.
            init_ = InitCall{device, frequency};
            return true;
        }
    }
    // After loaded_ is true, engine_ no longer changes, so it is read here outside the lock.
    return engine_ ? engine_->Init(device, frequency) : false;
}

Handle ModuleAudioEngine::StreamCreateFile(const std::string& path) {
    AudioEngine* engine = Loaded();
    return engine ? engine->StreamCreateFile(path) : 0;
}

Handle ModuleAudioEngine::StreamCreateUrl(const std::string& url) {
    AudioEngine* engine = Loaded();
    return engine ? engine->StreamCreateUrl(url) : 0;
}

// Every handle comes from a created stream, so until then the engine would
// only ever be asked about handles it never gave: each call answers as on 0.

bool ModuleAudioEngine::StreamFree(Handle stream) {
    AudioEngine* engine = IfLoaded();
    return engine ? engine->StreamFree(stream) : false;
}

bool ModuleAudioEngine::ChannelPlay(Handle stream, bool restart) {
    AudioEngine* engine = IfLoaded();
    return engine ? engine->ChannelPlay(stream, restart) : false;
}

bool ModuleAudioEngine::ChannelPause(Handle stream) {
    AudioEngine* engine = IfLoaded();
    return engine ? engine->ChannelPause(stream) : false;
}

int ModuleAudioEngine::ChannelIsActive(Handle stream) {
    AudioEngine* engine = IfLoaded();
    return engine ? engine->ChannelIsActive(stream) : Stopped;
}

bool ModuleAudioEngine::ChannelSetPosition(Handle stream, std::int64_t bytes) {
    AudioEngine* engine = IfLoaded();
    return engine ? engine->ChannelSetPosition(stream, bytes) : false;
}

std::int64_t ModuleAudioEngine::ChannelGetPosition(Handle stream) {
    AudioEngine* engine = IfLoaded();
    return engine ? engine->ChannelGetPosition(stream) : -1;
}

std::int64_t ModuleAudioEngine::ChannelGetLength(Handle stream) {
    AudioEngine* engine = IfLoaded();
    return engine ? engine->ChannelGetLength(stream) : -1;
}

double ModuleAudioEngine::ChannelBytes2Seconds(Handle stream, std::int64_t bytes) {
    AudioEngine* engine = IfLoaded();
    return engine ? engine->ChannelBytes2Seconds(stream, bytes) : -1.0;
}

std::int64_t ModuleAudioEngine::ChannelSeconds2Bytes(Handle stream, double seconds) {
    AudioEngine* engine = IfLoaded();
    return engine ? engine->ChannelSeconds2Bytes(stream, seconds) : -1;
}

std::int32_t ModuleAudioEngine::ChannelGetData(Handle stream, float* buffer, std::uint32_t flags) {
    AudioEngine* engine = IfLoaded();
    return engine ? engine->ChannelGetData(stream, buffer, flags) : -1;
}

bool ModuleAudioEngine::ChannelSetAttribute(Handle stream, int attribute, float value) {
    AudioEngine* engine = IfLoaded();
    return engine ? engine->ChannelSetAttribute(stream, attribute, value) : false;
}

std::string ModuleAudioEngine::ChannelGetTags(Handle stream) {
    AudioEngine* engine = IfLoaded();
    return engine ? engine->ChannelGetTags(stream) : std::string();
}

}  // namespace audio
