/*
 * Runs a worker's change on the GUI thread, blocking the worker until the change has run or its
 * stop is requested. The posted task and the worker share one ticket through a shared_ptr, so a
 * task that runs after the worker has left still finds its ticket alive.
 */
#include "platform/gui/HandOff.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace gui {

HandOffResult HandOff::RunOnGuiThread(std::function<void()> change, std::stop_token stop) const {
    if (stop.stop_requested()) return HandOffResult::Cancelled;
    if (std::this_thread::get_id() == guiThread_) {
        change();
        return HandOffResult::Applied;
    }
    // Shared with the posted task: a cancelled worker returns before it runs.
    struct Ticket {
        std::function<void()> change;
        std::stop_token stop;
        std::mutex mutex;
        std::condition_variable_any done;
        bool applied = false;
    };
    auto ticket = std::make_shared<Ticket>();
    ticket->change = std::move(change);
    ticket->stop = stop;
    gui_.PostToGuiThread([ticket] {
        // Checked on the GUI thread, so a stop requested there before the task runs keeps the
        // change from running.
        if (ticket->stop.stop_requested()) return;
        ticket->change();
        const std::lock_guard lock(ticket->mutex);
        ticket->applied = true;
        ticket->done.notify_all();
    });
    std::unique_lock lock(ticket->mutex);
    // Returns once applied is set or the stop is requested; a stop that arrives after the change
    // has run still reports Applied.
    ticket->done.wait(lock, stop, [&] { return ticket->applied; });
    return ticket->applied ? HandOffResult::Applied : HandOffResult::Cancelled;
}

}  // namespace gui
