// Libraries not built for ThreadSanitizer hand work between their own threads
// in ways it cannot see, so those hand-offs read as races. Only stacks running
// through them are muted; our code's races are still reported.
// - FluidSynth loads soundfont samples with OpenMP tasks (libgomp).
// - The loopback test server's library passes connections to its thread pool.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libgomp.so\n"
           "race:libcpp-httplib.so\n";
}
