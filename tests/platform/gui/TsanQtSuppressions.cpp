// Qt is not built with ThreadSanitizer: its mutexes and semaphores wait on raw
// futexes the sanitizer cannot see, so handovers inside Qt (its thread pool,
// queued calls) look like races. Reports with a Qt frame are Qt's own; our
// code's handovers use std primitives and stay checked.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libQt6Core.so.6\n"
           "race:libQt6Gui.so.6\n"
           "race:libQt6Widgets.so.6\n"
           // The session bus: Qt D-Bus runs libdbus on a thread of its own.
           "race:libQt6DBus.so.6\n"
           "race:libdbus-1.so.3\n"
           "deadlock:libdbus-1.so.3\n"
           "race:libglib-2.0.so.0\n"
           // Qt's Wayland client (6.4) frees its event queues' locks before
           // it is done with them when the application object goes.
           "race:libQt6WaylandClient.so.6\n"
           "mutex:libQt6WaylandClient.so.6\n"
           "race:libwayland-client.so.0\n"
           "mutex:libwayland-client.so.0\n";
}
