// For the test programs that open cameras through libgphoto2: its camera drivers are loaded and
// unloaded again, so the quick stack walk of a leak made inside one stops at a module that is gone
// and the leak cannot be told from one of ours. The full walk reaches the library's own frames,
// which the leak suppressions name. (Only these programs pay for the slower walk: vorn_full_leak_stacks.)
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
