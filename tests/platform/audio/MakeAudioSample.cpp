// Writes a second of tone to FOLDER/tone.wav, and through FFmpeg's encoders to
// FOLDER/tone.mp3, tone.flac and tone.ogg (when the encoders are there), and a
// note to FOLDER/note.mid,
// for tests whose own process must not have FFmpeg in it.
#include <cstdio>
#include <filesystem>

#include "tests/platform/audio/AudioFixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    audio::testing::Tone tone;
    tone.seconds = 1.0;
    audio::testing::WriteFile(folder / "tone.wav", audio::testing::SineWav(tone));
    const std::string mp3 = audio::testing::SineMp3(tone);
    const std::string flac = audio::testing::SineEncoded(tone, "flac", "flac");
    if (mp3.empty() || flac.empty()) return 1;
    audio::testing::WriteFile(folder / "tone.mp3", mp3);
    audio::testing::WriteFile(folder / "tone.flac", flac);
    const std::string ogg = audio::testing::SineEncoded(tone, "libvorbis", "ogg", 64000);
    if (!ogg.empty()) audio::testing::WriteFile(folder / "tone.ogg", ogg);
    audio::testing::WriteFile(folder / "note.mid", audio::testing::OneNoteMidi(1.0));
    return 0;
}
