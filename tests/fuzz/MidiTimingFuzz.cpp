// libFuzzer target: any bytes as a MIDI file (local files come from anywhere).
// A file that parses maps times to ticks forwards and back within its length.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/audio/engine/MidiTiming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto timing = audio::MidiTiming::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!timing) return 0;
    if (timing->TotalTicks() < 0) std::abort();
    const double length = timing->SecondsAt(timing->TotalTicks());
    if (std::isnan(length) || length < 0) std::abort();
    if (timing->TickAt(0) != 0) std::abort();
    timing->TickAt(length / 2);
    return 0;
}
