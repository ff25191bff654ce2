#include "platform/audio/engine/ThreadPriority.h"

#include <SDL.h>

namespace audio {

void RaiseDecodeThreadPriority() {
    // SDL lowers the thread's nice level itself where it may, else through rtkit.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
}

}  // namespace audio
