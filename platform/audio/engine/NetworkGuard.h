// Stops a stream's network work from another thread: an interrupt (the stream
// is freed), a deadline (the open's time limit) and a cancelled seek (a newer
// one is coming). Whatever blocks on the network polls it, and may register a
// waker so that an interrupt or a cancel ends its wait at once.
//
// Threads: written from any thread; read on whichever thread blocks on the
// network (the opening thread, then the decode thread). The flags are atomics;
// the waker is set, cleared and called under wakeMutex_. All inline: the
// engine and its decoder modules each use it without sharing symbols.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

namespace audio {

class NetworkGuard {
public:
    using Clock = std::chrono::steady_clock;

    void Interrupt() {
        interrupted_.store(true);
        Wake();
    }
    bool Interrupted() const { return interrupted_.load(); }
    // A deadline of zero means none.
    void SetDeadline(Clock::time_point deadline) {
        deadlineNs_.store(
            std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch())
                .count());
    }
    void ClearDeadline() { deadlineNs_.store(0); }
    // Zero when there is none.
    Clock::time_point Deadline() const {
        return Clock::time_point(std::chrono::duration_cast<Clock::duration>(
            std::chrono::nanoseconds(deadlineNs_.load())));
    }
    // Nonzero once interrupted or past the deadline; fits FFmpeg's AVIOInterruptCB.
    static int Check(void* opaque) {
        const auto& guard = *static_cast<const NetworkGuard*>(opaque);
        if (guard.Interrupted()) return 1;
        const Clock::time_point deadline = guard.Deadline();
        return deadline != Clock::time_point{} && Clock::now() >= deadline ? 1 : 0;
    }

    // A newer seek is coming: the one under way may give up (any thread).
    void CancelSeek() {
        seeksAsked_.fetch_add(1);
        Wake();
    }
    // The decode thread brackets each seek; SeekCancelled holds within one
    // once a newer one was asked for.
    void BeginSeek() {
        seekStartedAt_.store(seeksAsked_.load());
        seeking_.store(true);
    }
    void EndSeek() { seeking_.store(false); }
    bool SeekCancelled() const {
        return seeking_.load() && seeksAsked_.load() != seekStartedAt_.load();
    }

    // Called on Interrupt and CancelSeek, on the calling thread; it must not
    // block. Cleared (null) before whatever it wakes goes away.
    void SetWaker(std::function<void()> wake) {
        std::lock_guard lock(wakeMutex_);
        wake_ = std::move(wake);
    }

private:
    void Wake() {
        std::lock_guard lock(wakeMutex_);
        if (wake_) wake_();
    }

    std::atomic<bool> interrupted_{false};
    std::atomic<std::uint64_t> seeksAsked_{0};
    std::atomic<std::uint64_t> seekStartedAt_{0};
    std::atomic<bool> seeking_{false};
    std::atomic<std::int64_t> deadlineNs_{0};
    std::mutex wakeMutex_;
    std::function<void()> wake_;  // guarded by wakeMutex_
};

}  // namespace audio
