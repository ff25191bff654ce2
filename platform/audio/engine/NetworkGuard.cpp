/*
 * Keeps the deadline as nanoseconds in an atomic, so any thread may set it while another polls,
 * and swaps or calls the waker only under its mutex.
 */
#include "platform/audio/engine/NetworkGuard.h"

namespace audio {

void NetworkGuard::SetDeadline(Clock::time_point deadline) {
    deadlineNs_.store(
        std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count());
}

NetworkGuard::Clock::time_point NetworkGuard::Deadline() const {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(deadlineNs_.load())));
}

int NetworkGuard::Check(void* opaque) {
    const auto& guard = *static_cast<const NetworkGuard*>(opaque);
    if (guard.interrupted_.load()) return 1;
    const Clock::time_point deadline = guard.Deadline();
    // A zero deadline means none, so only an interrupt ends the wait.
    if (deadline == Clock::time_point{}) return 0;
    return Clock::now() >= deadline ? 1 : 0;
}

void NetworkGuard::SetWaker(std::function<void()> wake) {
    std::lock_guard lock(wakeMutex_);
    wake_ = std::move(wake);
}

void NetworkGuard::Wake() {
    std::lock_guard lock(wakeMutex_);
    if (wake_) wake_();
}

}  // namespace audio
