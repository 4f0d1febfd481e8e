#include "platform/defaults/UserDefaults.h"

#include "platform/defaults/PlistFileBackend.h"

#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

struct tStore {
    std::mutex mutex;
    CMemoryUserDefaultsBackend builtIn;
    MUserDefaultsBackend* backend = &builtIn;
    tDefaultsEntries entries;
    // A failed write is told once; the next write that succeeds lets the next failure be told.
    bool writeFailureTold = false;
};

tStore& store() {
    static tStore instance;
    return instance;
}

// Called under the store's lock after a save: whether the failure is to be told (once for a
// run of failures), with where the store saves.
bool noteWriteResult(tStore& s, OSErr err, std::string* location) {
    if (err == noErr) {
        s.writeFailureTold = false;
        return false;
    }
    if (s.writeFailureTold)
        return false;
    s.writeFailureTold = true;
    if (const auto* file = dynamic_cast<const CPlistFileBackend*>(s.backend))
        *location = file->file().string();
    return true;
}

// Reported once the store's lock is released, so that a diagnostics sink may use the store.
void reportWriteFailure(OSErr err, const std::string& location) {
    reportDefaultsProblem({eDefaultsProblem::storeWriteFailed, err, location, writeResultInWords(err)});
}

} // namespace

MUserDefaultsBackend* setUserDefaultsBackend(MUserDefaultsBackend* backend) {
    tStore& s = store();
    // Loaded outside the lock: a backend may report what it found, and a diagnostics sink may use the store.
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
    bool tell = false;
    std::string location;
    {
        std::lock_guard lock(s.mutex);
        s.entries.insert_or_assign(std::string(key), value);
        // Only a write of the store tells whether the store can be written: a value kept in
        // memory alone must not let the next failure of the same run be told again.
        if (synchronize) {
            err = s.backend->save(s.entries);
            tell = noteWriteResult(s, err, &location);
        }
    }
    if (tell)
        reportWriteFailure(err, location);
}

OSErr synchronize() {
    tStore& s = store();
    OSErr err = noErr;
    bool tell = false;
    std::string location;
    {
        std::lock_guard lock(s.mutex);
        err = s.backend->save(s.entries);
        tell = noteWriteResult(s, err, &location);
    }
    if (tell)
        reportWriteFailure(err, location);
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

void reportDefaultsProblem(const tDefaultsReport& report) {
    char code[16];
    std::snprintf(code, sizeof code, " (%d)", int(report.err));
    std::string line = "defaults: " + report.detail;
    if (!report.path.empty())
        line += ": " + report.path;
    line += code;
    reportDiagnostic(tDiagnostic{eDiagnosticCategory::defaults, std::move(line), int(report.problem), report.err,
                                 report.path, report.detail});
}

std::optional<tDefaultsReport> defaultsReportOf(const tDiagnostic& diagnostic) {
    if (diagnostic.category != eDiagnosticCategory::defaults)
        return std::nullopt;
    return tDefaultsReport{eDefaultsProblem(diagnostic.problem), diagnostic.err, diagnostic.path, diagnostic.detail};
}
