// In a ThreadSanitizer build: cpp-httplib is not built for the sanitizer, and
// its thread pool hands connections between threads in code it cannot see, so
// those hand-offs read as races (and a report would spoil the exit status the
// tests check). Our own code's races are still reported.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libcpp-httplib.so\n";
}
