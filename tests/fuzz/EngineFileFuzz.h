// What the engine does with a local file, for the fuzz targets that hand it
// one: open it as the engine does (sniffing, probe or MIDI), decode a little,
// seek, and ask a channel for its length and positions in bytes. Aborts on a
// broken promise; the sanitizers catch the rest.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/engine/Channel.h"
#include "platform/audio/engine/Engine.h"

extern "C" {
#include <libavutil/log.h>
}

inline constexpr int kFuzzRate = 44100;

// Reads up to frames output frames; the chunks must be whole stereo frames
// that move forward.
inline void DecodeSome(audio::Decoder& decoder, std::int64_t frames) {
    audio::PcmChunk chunk;
    std::int64_t read = 0;
    std::int64_t last = -1;
    while (read < frames && decoder.Read(chunk) == audio::DecodeResult::Data) {
        if (chunk.samples.empty() || chunk.samples.size() % 2 != 0) std::abort();
        if (chunk.sourceFrame < last) std::abort();
        last = chunk.sourceFrame;
        read += static_cast<std::int64_t>(chunk.samples.size() / 2);
    }
}

inline const std::vector<std::filesystem::path> kSoundFontFolders{"/usr/share/sounds/sf2",
                                                                 "/usr/share/soundfonts"};

// FluidSynth shares a soundfont's samples between the synthesisers of a
// process while one holds them: one MIDI decoder kept for the whole run spares
// every input reading the soundfont again.
inline void KeepSoundFontLoaded() {
    static const auto kept = [] {
        av_log_set_level(AV_LOG_QUIET);
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("melovia-fuzz-midi-" + std::to_string(::getpid()));
        const std::string bytes("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk\0\0\0\x04\0\xFF\x2F\0", 26);
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out != nullptr) {
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        }
        std::string error;
        auto decoder = audio::OpenFileDecoder(file, kSoundFontFolders, kFuzzRate, error);
        std::filesystem::remove(file);
        return decoder;
    }();
    (void)kept;
}

inline void PlayFile(const std::filesystem::path& file, double seconds) {
    KeepSoundFontLoaded();
    std::string error;
    auto decoder = audio::OpenFileDecoder(file, kSoundFontFolders, kFuzzRate, error);
    if (!decoder) return;
    const std::int64_t frames = static_cast<std::int64_t>(seconds * kFuzzRate);
    DecodeSome(*decoder, frames);
    const std::int64_t length = decoder->LengthFrames();
    if (length > 0 && decoder->Seek(length / 2)) DecodeSome(*decoder, frames / 4);
    decoder->Seek(0);

    audio::Channel channel(std::move(decoder), kFuzzRate);
    const std::int64_t bytes = channel.Length();
    if (bytes < -1) std::abort();
    const double total = channel.BytesToSeconds(bytes);
    if (bytes >= 0 && !(std::isfinite(total) && total >= 0)) std::abort();
    const std::int64_t position = channel.Position(0);
    // The decode thread may correct a header's length meanwhile (an MP3's
    // Xing count against the frames it really holds): a position stays
    // within the length as it was or as it is now.
    if (position < 0 || (bytes >= 0 && position > std::max(bytes, channel.Length()))) std::abort();
    if (bytes >= 0) {
        // Refused only once the corrected length no longer reaches there.
        if (!channel.SetPosition(bytes / 2) && channel.Length() >= bytes / 2) std::abort();
        channel.SecondsToBytes(total);
        const std::int64_t after = channel.Position(0);
        if (after < 0 || after > std::max(bytes, channel.Length())) std::abort();
    }
}
