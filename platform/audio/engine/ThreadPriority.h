// The priority desktop audio programs give the threads that feed the sound
// device, asked for the calling thread. Refusal is normal (no rights, no
// rtkit): the thread then runs on at its usual priority.
#pragma once

namespace audio {

// A decode thread: above ordinary programs, below the device's own thread.
void RaiseDecodeThreadPriority();

}  // namespace audio
