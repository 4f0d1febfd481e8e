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

struct tReporterSlot {
    std::mutex mutex;
    tDefaultsReporter reporter;
};

tReporterSlot& reporterSlot() {
    static tReporterSlot instance;
    return instance;
}

// Reported once the store's lock is released, so that a reporter may use the store.
void reportWriteFailure(OSErr err) {
    if (err != noErr)
        reportDefaultsProblem({eDefaultsProblem::storeWriteFailed, err, {},
                               "writing the user defaults out failed"});
}

} // namespace

MUserDefaultsBackend* setUserDefaultsBackend(MUserDefaultsBackend* backend) {
    tStore& s = store();
    // Loaded outside the lock: a backend may report what it found, and a reporter may use the store.
    tDefaultsEntries loaded = backend ? backend->load() : s.builtIn.load();
    std::lock_guard lock(s.mutex);
    MUserDefaultsBackend* previous = s.backend == &s.builtIn ? nullptr : s.backend;
    s.backend = backend ? backend : &s.builtIn;
    s.entries = std::move(loaded);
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
    OSErr err = noErr;
    {
        std::lock_guard lock(s.mutex);
        s.entries.insert_or_assign(std::string(key), value);
        if (synchronize)
            err = s.backend->save(s.entries);
    }
    reportWriteFailure(err);
}

OSErr synchronize() {
    tStore& s = store();
    OSErr err = noErr;
    {
        std::lock_guard lock(s.mutex);
        err = s.backend->save(s.entries);
    }
    reportWriteFailure(err);
    return err;
}

bool holdsValueOfOtherKind(std::string_view key) {
    tStore& s = store();
    std::lock_guard lock(s.mutex);
    return !key.empty() && !s.entries.contains(key) && s.backend->holdsOtherKind(key);
}

std::optional<tDefaultsData> defaultsData(std::optional<tDefaultsValue> value) {
    if (!value || !std::holds_alternative<tDefaultsData>(*value))
        return std::nullopt;
    return std::get<tDefaultsData>(std::move(*value));
}

tDefaultsReporter setDefaultsReporter(tDefaultsReporter reporter) {
    tReporterSlot& slot = reporterSlot();
    std::lock_guard lock(slot.mutex);
    return std::exchange(slot.reporter, std::move(reporter));
}

void reportDefaultsProblem(const tDefaultsReport& report) {
    tDefaultsReporter reporter;
    {
        tReporterSlot& slot = reporterSlot();
        std::lock_guard lock(slot.mutex);
        reporter = slot.reporter;
    }
    if (reporter) {
        reporter(report);
        return;
    }
    std::fprintf(stderr, "defaults: %s%s%s (%d)\n", report.detail.c_str(),
                 report.path.empty() ? "" : ": ", report.path.c_str(), int(report.err));
}
