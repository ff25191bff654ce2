// What the engine knows of MIDI files before the synthesiser is loaded: how
// to tell one, and where the soundfont lies.
#pragma once

#include <filesystem>
#include <vector>

namespace audio {

// The soundfont to use: default-GM.sf2 in the first folder that has one, else
// the first .sf2 file found; empty when there is none.
std::filesystem::path FindSoundFont(const std::vector<std::filesystem::path>& folders);

// True when the file starts like a Standard MIDI File.
bool LooksLikeMidi(const std::filesystem::path& path);

}  // namespace audio
