#pragma once
// A hash of a text that stays the same from run to run and build to build (std::hash need not),
// for names of cache files kept between runs: 64-bit FNV-1a.

#include "platform/toolbox/MacTypes.h"

#include <string_view>

inline UInt64 stableHash(std::string_view text) {
    UInt64 hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}
