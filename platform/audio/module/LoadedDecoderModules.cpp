// The decoder tables of the engine module: each comes from a module of its
// own, loaded from the engine module's folder the first time a stream needs it.
//
// Threads: the GUI thread (files) and streams' opening threads (URLs) may ask
// at once; a mutex per module makes the first load the only one. A module
// that failed to load is not tried again: each stream that needed it says why
// in its own failure line.
#include <mutex>
#include <optional>

#include "platform/audio/engine/DecoderModules.h"
#include "platform/audio/module/AudioModules.h"
#include "platform/modules/OwnModules.h"

namespace audio {

namespace {

const char kAnchor = 0;  // an address inside this module, to find its folder

template <typename Entries>
class SubModule {
public:
    using EntriesFunction = const Entries* (*)();

    SubModule(const char* file, const char* symbol) : file_(file), symbol_(symbol) {}

    const Entries* Get(std::string& error) {
        std::lock_guard lock(mutex_);
        if (!tried_) {
            tried_ = true;
            Load();
        }
        if (entries_ == nullptr) error = why_;
        return entries_;
    }

private:
    void Load() {
        std::optional<skinlibrary::SharedLibrary> library =
            modules::OpenModule(file_, {modules::FolderOf(&kAnchor)}, why_);
        if (!library) return;
        const auto entriesOf = library->Find<EntriesFunction>(symbol_);
        if (entriesOf == nullptr) {
            why_ = std::string(file_) + " has no " + symbol_;
            return;
        }
        entries_ = entriesOf();
        if (entries_ == nullptr) why_ = std::string(file_) + " gave no entry points";
        library_ = std::move(*library);
    }

    const char* const file_;
    const char* const symbol_;
    std::mutex mutex_;
    bool tried_ = false;                  // guarded by mutex_
    const Entries* entries_ = nullptr;    // guarded by mutex_
    std::string why_;                     // guarded by mutex_
    skinlibrary::SharedLibrary library_;  // guarded by mutex_
};

}  // namespace

const FfmpegEntries* FfmpegModule(std::string& error) {
    static SubModule<FfmpegEntries> ffmpeg(kFfmpegModuleFile, kFfmpegEntriesSymbol);
    return ffmpeg.Get(error);
}

const MidiEntries* MidiModule(std::string& error) {
    static SubModule<MidiEntries> midi(kMidiModuleFile, kMidiEntriesSymbol);
    return midi.Get(error);
}

}  // namespace audio
