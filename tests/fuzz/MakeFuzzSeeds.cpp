// Writes the seeds of the engine's fuzz targets into FOLDER/<target>/: tiny
// files of every kind the engine plays, made by the tests' own fixtures, and
// inputs for the MIDI structure target.
//   make_fuzz_seeds FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/platform/audio/AudioFixtures.h"

using audio::testing::Tone;

// A literal's bytes, zeros included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::filesystem::path engine = root / "engine_file_fuzz";
    const std::filesystem::path midi = root / "midi_structure_fuzz";
    std::filesystem::create_directories(engine);
    std::filesystem::create_directories(midi);

    // A tenth of a second at a low rate keeps each seed a few kilobytes.
    const Tone mono{.seconds = 0.1, .rate = 8000, .channels = 1};
    const Tone stereo{.seconds = 0.1, .rate = 22050, .channels = 2};
    const auto put = [&engine](const std::string& name, const std::string& bytes) {
        if (!bytes.empty()) audio::testing::WriteFile(engine / name, bytes);
    };
    put("wav", audio::testing::SineWav(mono));
    put("mp3", audio::testing::SineMp3(stereo, 32000));
    put("mp3-raw", audio::testing::SineMp3(mono, 8000, true));
    put("mp3-vbr", audio::testing::SineMp3(stereo, 0));
    put("ogg", audio::testing::SineEncoded(stereo, "libvorbis", "ogg", 64000));
    put("flac", audio::testing::SineEncoded(mono, "flac", "flac"));
    put("mid", audio::testing::OneNoteMidi(0.1));

    // The structure target's inputs: format, division, then events (see MidiStructureFuzz.cpp).
    const auto structure = [&midi](const std::string& name, const std::string& bytes) {
        audio::testing::WriteFile(midi / name, bytes);
    };
    // A first byte from 0x80 plays the file through the synthesiser too.
    structure("one-note", Bytes("\x81\x01\xE0"           // format 1, 480 ticks a quarter
                                "\x03\x07\xA1\x20"       // 120 beats a minute
                                "\x08\x10\x45\x64"       // note on
                                "\x48\xF0\x00\x45\x00"   // note off 240 ticks later
                                "\x00"));                // end of track
    structure("slowest-and-longest", Bytes("\x80\x00\x01"       // one tick a quarter
                                           "\x03\xFF\xFF\xFF"   // the slowest tempo
                                           "\x88\x40\x00"       // the largest delta
                                           "\x02\x00\x06"));    // eight times in all
    structure("smpte-two-tracks", Bytes("\x01\xE7\x28"          // 25 frames of 40 ticks
                                        "\x48\x10\x10\x3C\x40"  // note on
                                        "\x01"                  // end without its marker
                                        "\x04\x03\x03" "abc"     // a meta event
                                        "\x05\x02\x7E\x7F"      // system exclusive
                                        "\x08\x20\x3C\x40"      // aftertouch
                                        "\x46\x10\x3C\x00"));   // running status
    // Every kind of event in turn, so inputs of some hundred bytes are tried
    // from the start.
    std::string many = Bytes("\x81\x00\x60");
    for (int round = 0; round < 8; ++round) {
        many += Bytes("\x48\x20\x10\x3C\x40");         // note on, small delta
        many += Bytes("\x46\x30\x3C\x00");             // running status
        many += Bytes("\x03\x07\xA1\x20");             // tempo
        many += Bytes("\xC4\x00\x00\x10\x00\x01\x01" "a");  // any delta, a meta event
        many += Bytes("\x45\x05\x01\x7F");             // system exclusive
        many += Bytes("\x07\x03\x90\x3C\x40");         // raw bytes: a note on
        many += Bytes("\x02\x00\x03");                 // the last event four times
        if (round % 3 == 2) many += Bytes("\x00");       // a new track now and then
    }
    structure("every-event", many);
    return 0;
}
