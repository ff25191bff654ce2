// libFuzzer target: MIDI files built from the input, a few bytes an event, so
// that delta times of any size, tempo changes, SMPTE divisions, many tracks
// and long runs of events are reached with small inputs. Each file's timing is
// read; those whose first byte has its top bit set are also played as the
// engine plays a local file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/audio/engine/MidiTiming.h"
#include "tests/fuzz/EngineFileFuzz.h"
#include "tests/fuzz/InputFile.h"

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t Word(int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | Byte();
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void PutBig(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutVariable(std::string& out, std::uint32_t value) {  // at most 0x0FFFFFFF
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while (value >>= 7) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    out += bytes;
}

// The delta time an event byte asks for: none, small, the largest, or any.
std::uint32_t Delta(Input& in, std::uint8_t op) {
    switch (op >> 6) {
        case 0: return 0;
        case 1: return in.Byte();
        case 2: return 0x0FFFFFFF;
        default: return in.Word(4) & 0x0FFFFFFF;
    }
}

std::string BuildFile(Input& in, bool& play) {
    const std::uint8_t first = in.Byte();
    const std::uint8_t format = (first & 0x7F) % 3;
    play = (first & 0x80) != 0;
    const std::uint32_t division = in.Word(2);
    std::string tracks;
    int count = 0;
    std::string track;
    std::string lastEvent;
    auto endTrack = [&](bool marker) {
        if (marker) track += std::string("\x00\xFF\x2F\x00", 4);
        tracks += "MTrk";
        PutBig(tracks, static_cast<std::uint32_t>(track.size()), 4);
        tracks += track;
        track.clear();
        lastEvent.clear();
        ++count;
    };
    while (!in.AtEnd() && count < 16 && tracks.size() + track.size() < 4 * 1024 * 1024) {
        const std::uint8_t op = in.Byte();
        std::string event;
        PutVariable(event, Delta(in, op));
        switch (op & 0x3F) {
            case 0:  // end of this track, with or without its marker
            case 1:
                endTrack((op & 1) == 0);
                continue;
            case 2: {  // repeat the last event up to 64 Ki times
                const std::uint32_t times = in.Word(2) + 1;
                for (std::uint32_t i = 0; i < times && !lastEvent.empty(); ++i) track += lastEvent;
                continue;
            }
            case 3: {  // a tempo change
                event += std::string("\xFF\x51\x03", 3);
                PutBig(event, in.Word(3), 3);
                break;
            }
            case 4: {  // a meta event of any type and length
                event += '\xFF';
                event += static_cast<char>(in.Byte());
                const std::uint8_t length = in.Byte() % 16;
                PutVariable(event, length);
                for (int i = 0; i < length; ++i) event += static_cast<char>(in.Byte());
                break;
            }
            case 5: {  // a system exclusive message
                event += '\xF0';
                const std::uint8_t length = in.Byte() % 16;
                PutVariable(event, length);
                for (int i = 0; i < length; ++i) event += static_cast<char>(in.Byte());
                break;
            }
            case 6: {  // running status: data bytes only
                event += static_cast<char>(in.Byte() & 0x7F);
                event += static_cast<char>(in.Byte() & 0x7F);
                break;
            }
            case 7: {  // raw bytes as they come
                const std::uint8_t length = in.Byte() % 8;
                for (int i = 0; i < length; ++i) event += static_cast<char>(in.Byte());
                break;
            }
            default: {  // a channel message
                const std::uint8_t status = 0x80 | in.Byte();
                event += static_cast<char>(status);
                event += static_cast<char>(in.Byte() & 0x7F);
                if ((status >> 4) != 0xC && (status >> 4) != 0xD) event += static_cast<char>(in.Byte() & 0x7F);
                break;
            }
        }
        track += event;
        lastEvent = event;
    }
    if (!track.empty() || count == 0) endTrack(true);

    std::string file = "MThd";
    PutBig(file, 6, 4);
    PutBig(file, format, 2);
    PutBig(file, static_cast<std::uint32_t>(count), 2);
    PutBig(file, division, 2);
    return file + tracks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    bool play = false;
    const std::string file = BuildFile(in, play);
    if (const auto timing = audio::MidiTiming::Parse(file)) {
        if (timing->TotalTicks() < 0 || timing->TotalTicks() > INT32_MAX) std::abort();
        const double length = timing->SecondsAt(timing->TotalTicks());
        if (!std::isfinite(length) || length < 0) std::abort();
    }
    // Loading a synthesiser costs some 30 ms: only inputs that ask for it.
    if (!play) return 0;
    const std::string path = WriteInputFile("midi-structure", reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    if (!path.empty()) PlayFile(path, 0.1);
    return 0;
}
