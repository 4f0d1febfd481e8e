// The checked build's sanitizer settings, the same for every program it links (CMake adds this
// file to each): a test program or a checked vorn-x run by hand behaves as under CTest. The
// suppressions are read from this folder at run time.

#define VORN_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used, no_sanitize("address", "undefined", "coverage")))

VORN_SANITIZER_HOOK const char* __asan_default_options() {
    return "detect_leaks=1:check_initialization_order=1:allocator_may_return_null=1";
}

VORN_SANITIZER_HOOK const char* __lsan_default_options() {
    return "suppressions=" VORN_SANITIZER_SUPPRESSIONS "/lsan.supp:print_suppressions=0";
}

VORN_SANITIZER_HOOK const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1:suppressions=" VORN_SANITIZER_SUPPRESSIONS "/ubsan.supp";
}
