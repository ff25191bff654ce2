// The files of the audio modules and the entry point each exports. The
// engine module holds the engine and its output; it loads the FFmpeg and MIDI
// modules from its own folder when a stream first needs them.
#pragma once

#include "platform/audio/AudioEngine.h"
#include "platform/audio/engine/DecoderModules.h"

namespace audio {

inline constexpr char kEngineModuleFile[] = "libmelovia-audio.so";
inline constexpr char kFfmpegModuleFile[] = "libmelovia-ffmpeg.so";
inline constexpr char kMidiModuleFile[] = "libmelovia-midi.so";

// The caller owns the engine; null when none could be made.
inline constexpr char kEngineFactorySymbol[] = "melovia_audio_engine_create";
using EngineFactory = AudioEngine* (*)();
// The tables live as long as the process.
inline constexpr char kFfmpegEntriesSymbol[] = "melovia_ffmpeg_entries";
using FfmpegEntriesFunction = const FfmpegEntries* (*)();
inline constexpr char kMidiEntriesSymbol[] = "melovia_midi_entries";
using MidiEntriesFunction = const MidiEntries* (*)();

}  // namespace audio
