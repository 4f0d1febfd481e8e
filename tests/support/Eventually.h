#pragma once
// What a test waits for: the event it expects (a file, a window, a line in a log, a process's
// end), looked at again and again until it comes, within a bound a loaded machine cannot reach
// (the whole machine busy, the sanitized programs ten times slower than at rest). The event ends
// the wait at once, so the bound costs nothing at rest; only a fault waits it out.

#include <chrono>
#include <functional>
#include <thread>

namespace vorn::test {

inline constexpr std::chrono::seconds kPatience{120};

// True as soon as `done` holds, false once `limit` has passed without it. `between` runs between
// looks (an event loop's turn); without one the wait sleeps a little.
inline bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience,
                       const std::function<void()>& between = {}) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return done();
        if (between)
            between();
        std::this_thread::sleep_for(std::chrono::milliseconds(between ? 2 : 20));
    }
    return true;
}

} // namespace vorn::test
