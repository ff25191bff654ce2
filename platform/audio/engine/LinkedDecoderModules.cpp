// The decoder tables of a program that links FFmpeg and FluidSynth in.
#include "platform/audio/engine/DecoderModules.h"

namespace audio {

const FfmpegEntries* FfmpegModule(std::string&) { return &FfmpegEntryTable(); }

const MidiEntries* MidiModule(std::string&) { return &MidiEntryTable(); }

}  // namespace audio
