// A bounded wait for something another thread does.
#pragma once

#include <chrono>
#include <thread>

// Polls until done() holds or limit passes; true when it held.
template <typename Done>
bool WaitFor(Done done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
