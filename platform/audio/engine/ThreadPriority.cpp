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
    // SDL's attempt leaves the reset-on-fork flag set even when it failed.
    if ((sched_getscheduler(0) & ~SCHED_RESET_ON_FORK) != SCHED_OTHER) return;  // real-time already
    SDL_LinuxSetThreadPriority(gettid(), -11);
}

}  // namespace audio
