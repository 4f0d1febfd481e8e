#include "platform/threads/Processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace vorn {

std::size_t usableProcessorCount() {
    // hardware_concurrency counts the machine's processors, not the ones we may use: under a
    // narrower affinity the extra workers would only take turns on the same cores.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::size_t(std::max(1, CPU_COUNT(&allowed)));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace vorn
