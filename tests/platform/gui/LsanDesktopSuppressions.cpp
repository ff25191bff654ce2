// The desktop's libraries keep allocations for the life of the process that
// LeakSanitizer reports at exit: Qt's Wayland client and the Mesa EGL it
// loads, libwayland's proxies, and the GTK3 theme's GLib and D-Bus. Leaks
// with one of their frames are theirs; full stacks let the frames show.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WaylandClient.so.6\n"
           "leak:libwayland-client.so.0\n"
           "leak:libEGL_mesa.so.0\n"
           "leak:libglib-2.0.so.0\n"
           "leak:libgobject-2.0.so.0\n"
           "leak:libgtk-3.so.0\n"
           "leak:libgdk-3.so.0\n"
           "leak:libdbus-1.so.3\n"
           "leak:libfontconfig.so.1\n";
}

extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
