#pragma once
// The bytes the program holds allocated now: the sanitizer's count in the checked build, the C
// library's elsewhere. For tests that repeat work many times and look for growth.

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_LIVE_FROM_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORN_LIVE_FROM_SANITIZER 1
#endif

#ifdef VORN_LIVE_FROM_SANITIZER
#include <sanitizer/allocator_interface.h>
inline std::size_t LiveAllocatedBytes() { return __sanitizer_get_current_allocated_bytes(); }
#else
#include <malloc.h>
inline std::size_t LiveAllocatedBytes() { return mallinfo2().uordblks; }
#endif
