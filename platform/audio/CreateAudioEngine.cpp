#include "platform/audio/CreateAudioEngine.h"

#include <cstdlib>
#include <string_view>

#include "platform/audio/engine/Engine.h"

namespace audio {

std::unique_ptr<AudioEngine> CreateAudioEngine() {
    EngineOptions options;
    const char* output = std::getenv("MELOVIA_AUDIO_OUTPUT");
    options.forceSilent = output != nullptr && std::string_view(output) == "silent";
    // Nobody hears the silent output: blocks of some 90 ms wake its thread
    // less often than the display refresh.
    options.silentBlockFrames = 4096;
    return std::make_unique<Engine>(std::move(options));
}

}  // namespace audio
