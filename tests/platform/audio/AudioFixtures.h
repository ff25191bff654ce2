// Small audio files made by the tests themselves: sine WAVs, MP3s encoded with
// libavcodec's libmp3lame, a one-note MIDI file, and an output that records
// what the engine hands to it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/engine/AudioOutput.h"
#include "platform/audio/engine/SilentOutput.h"

namespace audio::testing {

struct Tone {
    double seconds = 1.0;
    int rate = 44100;
    int channels = 2;
    double frequency = 1000.0;
    double amplitude = 1.0;  // of full scale
    double sweep = 0.0;      // Hz added each second: the pitch tells the time
};

// A 16-bit PCM WAV file's bytes.
std::string SineWav(const Tone& tone);
// A CBR MP3 of the tone; without the Info header when raw, so copies can be
// concatenated into an endless stream. Empty when the encoder is missing.
std::string SineMp3(const Tone& tone, int bitRate = 128000, bool raw = false);
// The tone through any FFmpeg encoder and muxer ("flac", "flac"; "libvorbis",
// "ogg"); raw drops the MP3 muxer's headers; a bit rate of 0 asks for a
// variable one. Empty when the encoder is missing.
std::string SineEncoded(const Tone& tone, const std::string& encoder, const std::string& container,
                        int bitRate = 128000, bool raw = false);
// One note of the given length at 120 beats a minute.
std::string OneNoteMidi(double seconds);
// The slowest tempo at one tick a quarter, then the longest delta time
// (0x0FFFFFFF ticks, some 140 years) longestDeltas times: five bytes each.
std::string SlowestMidi(int longestDeltas);

void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// A fresh folder under the system's temporary folder, removed with its files.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The silent output, recording when the first sound was handed over.
class RecordingOutput final : public AudioOutput {
public:
    explicit RecordingOutput(int rate) : silent_(rate) {}
    int Rate() const override { return silent_.Rate(); }
    bool Start(RenderBlock render) override;
    void Stop() override { silent_.Stop(); }
    void Wake() override { silent_.Wake(); }
    std::int64_t FramesHeard() const override { return silent_.FramesHeard(); }

    // Nanoseconds of the steady clock when the first nonzero sample was handed; 0 before.
    std::int64_t FirstSoundNs() const { return firstSoundNs_.load(); }

private:
    SilentOutput silent_;
    std::atomic<std::int64_t> firstSoundNs_{0};
};

}  // namespace audio::testing
