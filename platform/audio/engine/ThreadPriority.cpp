#include "platform/audio/engine/ThreadPriority.h"

#include <SDL.h>
#include <sched.h>
#include <unistd.h>

namespace audio {

void RaiseDecodeThreadPriority() {
    // SDL lowers the thread's nice level itself where it may, else through rtkit.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
}

void RaiseOutputThreadPriorityIfOrdinary() {
    if (sched_getscheduler(0) != SCHED_OTHER) return;  // real-time already
    SDL_LinuxSetThreadPriority(gettid(), -11);
}

}  // namespace audio
