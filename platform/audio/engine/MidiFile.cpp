/*
 * Finds the soundfont to use across a list of folders and tells a MIDI file by its first four
 * bytes; neither throws, as filesystem errors are taken through error codes.
 */
#include "platform/audio/engine/MidiFile.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <system_error>

namespace audio {

std::filesystem::path FindSoundFont(const std::vector<std::filesystem::path>& folders) {
    std::error_code error;
    for (const auto& folder : folders)
        if (std::filesystem::is_regular_file(folder / "default-GM.sf2", error))
            return folder / "default-GM.sf2";
    // Only when no folder has default-GM.sf2: each folder's .sf2 files are gathered, the lowest
    // path wins, and a folder that cannot be listed yields nothing.
    for (const auto& folder : folders) {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".sf2" && entry.is_regular_file(error))
                found.push_back(entry.path());
        if (!found.empty()) return *std::min_element(found.begin(), found.end());
    }
    return {};
}

bool LooksLikeMidi(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    // A file shorter than four bytes fails the read and so is not taken as MIDI.
    return in.read(magic, 4) && std::string_view(magic, 4) == "MThd";
}

}  // namespace audio
