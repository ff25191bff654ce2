// The decoders that bring large libraries with them, reached through a table
// of entry points: FFmpeg for what the engine's own decoders do not take, and
// FluidSynth for MIDI files. The player loads each as a module of its own the
// first time a stream needs it; tests and tools link them in.
//
// Threads: FfmpegModule and MidiModule may be called from any thread (the GUI
// thread for files, a stream's opening thread for URLs); the first call loads
// the module, later ones return the same table.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/engine/ByteSource.h"
#include "platform/audio/engine/Decoder.h"

namespace audio {

class NetworkGuard;

struct FfmpegEntries {
    std::unique_ptr<Decoder> (*openFile)(const std::filesystem::path& path, int outputRate,
                                         std::string& error);
    // A network stream over source, open at its first byte; name is its URL.
    std::unique_ptr<Decoder> (*openStream)(std::unique_ptr<ByteSource> source,
                                           const std::string& name, int outputRate,
                                           std::shared_ptr<NetworkGuard> guard, std::string& error);
};

struct MidiEntries {
    std::unique_ptr<Decoder> (*open)(const std::filesystem::path& path,
                                     const std::filesystem::path& soundFont, int outputRate,
                                     std::string& error);
};

// The tables as their libraries define them (FfmpegEntries.cpp, MidiEntries.cpp).
const FfmpegEntries& FfmpegEntryTable();
const MidiEntries& MidiEntryTable();

// The table, or null and why not when its module cannot be loaded.
const FfmpegEntries* FfmpegModule(std::string& error);
const MidiEntries* MidiModule(std::string& error);

}  // namespace audio
