// The priority desktop audio programs give the threads that feed the sound
// device, asked for the calling thread. Refusal is normal (no rights, no
// rtkit): the thread then runs on at its usual priority.
#pragma once

namespace audio {

// A decode thread: above ordinary programs, below the device's own thread.
void RaiseDecodeThreadPriority();
// The device's thread, where SDL's request for the real-time class was
// refused (no rtkit): a raised nice level instead, as a sound server's own.
void RaiseOutputThreadPriorityIfOrdinary();

}  // namespace audio
