// Carrying a worker's changes to the GUI thread and waiting for them.
//
// Threads: RunOnGuiThread is called by a worker thread; the change runs on the
// GUI thread (inside its event wait or a modal loop), after every change the
// worker handed over before it, and the worker waits until it has run. The
// GUI thread never waits for a worker. The worker's stop (a std::stop_source
// the GUI thread owns) wakes every waiter at once with Cancelled; a change
// that has not run when the stop is requested never runs, and every later
// call returns Cancelled without posting. Requested on the GUI thread, a stop
// therefore guarantees that no change of that worker runs afterwards.
// Called on the GUI thread itself, the change runs at once.
#pragma once

#include <functional>
#include <stop_token>
#include <thread>

#include "platform/gui/Gui.h"

namespace gui {

enum class HandOffResult { Applied, Cancelled };

class HandOff {
public:
    // Built on the GUI thread, which it remembers.
    explicit HandOff(Gui& gui) : gui_(gui), guiThread_(std::this_thread::get_id()) {}

    HandOffResult RunOnGuiThread(std::function<void()> change, std::stop_token stop) const;
    Gui& gui() const { return gui_; }  // for the changes themselves, on the GUI thread

private:
    Gui& gui_;
    std::thread::id guiThread_;
};

}  // namespace gui
