#include "platform/defaults/UserDefaults.h"

#include "platform/toolbox/ResultCodes.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

struct tStore {
    std::mutex mutex;
    CMemoryUserDefaultsBackend builtIn;
    MUserDefaultsBackend* backend = &builtIn;
    tDefaultsEntries entries;
};

tStore& store() {
    static tStore instance;
    return instance;
}

OSErr saveLocked(tStore& s) {
    const OSErr err = s.backend->save(s.entries);
    if (err != noErr)
        std::fprintf(stderr, "defaults: writing the user defaults out failed (%d)\n", int(err));
    return err;
}

} // namespace

MUserDefaultsBackend* setUserDefaultsBackend(MUserDefaultsBackend* backend) {
    tStore& s = store();
    std::lock_guard lock(s.mutex);
    MUserDefaultsBackend* previous = s.backend == &s.builtIn ? nullptr : s.backend;
    s.backend = backend ? backend : &s.builtIn;
    s.entries = s.backend->load();
    return previous;
}

std::optional<tDefaultsValue> ReadFromMyUserDefaults(std::string_view key) {
    if (key.empty())
        return std::nullopt;
    tStore& s = store();
    std::lock_guard lock(s.mutex);
    const auto found = s.entries.find(key);
    if (found == s.entries.end())
        return std::nullopt;
    return found->second;
}

void WriteToMyUserDefaults(const tDefaultsValue& value, std::string_view key, bool synchronize) {
    if (key.empty())
        return;
    tStore& s = store();
    std::lock_guard lock(s.mutex);
    s.entries.insert_or_assign(std::string(key), value);
    if (synchronize)
        saveLocked(s);
}

OSErr synchronize() {
    tStore& s = store();
    std::lock_guard lock(s.mutex);
    return saveLocked(s);
}

std::optional<tDefaultsData> defaultsData(std::optional<tDefaultsValue> value) {
    if (!value || !std::holds_alternative<tDefaultsData>(*value))
        return std::nullopt;
    return std::get<tDefaultsData>(std::move(*value));
}
