#pragma once
// The user defaults of the running program: one store of keys and values, read and changed in
// memory and written out through a backend when asked to synchronise. A value is a byte block
// (a streamed record) or an array of byte blocks (the canvases of one printer type).
//
// The backend decides where the store lives. Until one is installed it is the built-in memory
// backend, so that nothing outlives the process; the property-list file of each program is a
// backend of its own. Event-thread calls, guarded all the same.

#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/ResultCodes.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using tDefaultsData = std::vector<unsigned char>;
using tDefaultsArray = std::vector<tDefaultsData>;
using tDefaultsValue = std::variant<tDefaultsData, tDefaultsArray>;
using tDefaultsEntries = std::map<std::string, tDefaultsValue, std::less<>>;

// Where the store is kept between runs.
class MUserDefaultsBackend {
public:
    virtual ~MUserDefaultsBackend() = default;
    // Every stored entry. A store that does not exist yet, or cannot be read, gives none.
    virtual tDefaultsEntries load() = 0;
    // Replaces what is stored with these entries, all at once; noErr or the failure's code.
    [[nodiscard]] virtual OSErr save(const tDefaultsEntries& entries) = 0;
    // True when the store holds a value of another kind under the key (a string, a number), one
    // that load() left out.
    virtual bool holdsOtherKind(std::string_view) const { return false; }
};

// Keeps what was last saved in memory.
class CMemoryUserDefaultsBackend final : public MUserDefaultsBackend {
public:
    tDefaultsEntries load() override { return fSaved; }
    [[nodiscard]] OSErr save(const tDefaultsEntries& entries) override {
        fSaved = entries;
        ++fSaveCount;
        return noErr;
    }

    const tDefaultsEntries& saved() const { return fSaved; }
    int saveCount() const { return fSaveCount; }

private:
    tDefaultsEntries fSaved;
    int fSaveCount = 0;
};

// Installs a backend (borrowed; null: the built-in memory backend) and reloads the store from it;
// changes not yet synchronised are dropped. Returns the backend installed before.
MUserDefaultsBackend* setUserDefaultsBackend(MUserDefaultsBackend* backend);

// The value stored under the key; nothing when the key is absent or empty (a nil key).
std::optional<tDefaultsValue> ReadFromMyUserDefaults(std::string_view key);
// Stores the value under the key, replacing what was there, and with `synchronize` writes the
// store out at once. An empty key (a nil key) does nothing.
void WriteToMyUserDefaults(const tDefaultsValue& value, std::string_view key, bool synchronize);
// Writes the whole store out through the backend; noErr or the backend's code. A failure is
// reported by the store itself, so callers with nothing more to do may drop the result.
OSErr synchronize();

// True when the key holds a stored value of a kind the store cannot keep (a string, a number):
// ReadFromMyUserDefaults answers nothing for it, yet the key is not free.
bool holdsValueOfOtherKind(std::string_view key);

// The byte block of a value; nothing when there is no value or it is an array.
std::optional<tDefaultsData> defaultsData(std::optional<tDefaultsValue> value);

// Problems the layer meets on its own (a store that cannot be read or written, values it cannot
// keep), reported as diagnostics of the category defaults. The message path lives above this
// layer and shows them to the operator.
enum class eDefaultsProblem {
    storeWriteFailed = 1, // writing the store out failed; what is in memory is kept
    storeDamaged,         // the stored file was read, found damaged and kept aside; the store is empty
    storeUnreadable,      // the stored file could not be read; it is left alone, never written over
    valueIgnored,         // a stored value of a kind the store cannot keep was left out
};

struct tDefaultsReport {
    eDefaultsProblem problem;
    OSErr err;          // the failure's code, noErr when there is none
    std::string path;   // the file concerned, or the file it was kept aside as
    std::string detail; // one line in English for the log
};

// Reports the problem as a diagnostic: the line "defaults: <detail>[: <path>] (<code>)", and the
// report's fields. Called outside the store's lock.
void reportDefaultsProblem(const tDefaultsReport& report);
// The report a defaults diagnostic carries; nothing for other diagnostics.
std::optional<tDefaultsReport> defaultsReportOf(const tDiagnostic& diagnostic);
