// The engine module's one export.
#include "platform/audio/CreateAudioEngine.h"
#include "platform/audio/module/AudioModules.h"

extern "C" [[gnu::visibility("default")]] audio::AudioEngine* melovia_audio_engine_create() {
    return audio::CreateAudioEngine().release();
}
