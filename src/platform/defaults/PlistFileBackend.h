#pragma once
// The user defaults kept in one property-list file. Reads XML and binary files; writes binary:
// the values are opaque byte blocks, which XML would only turn into base64 (a third larger and
// no more readable), and binary is what the other platform wrote for its defaults.
//
// A file that was read and found damaged is kept aside as "<name>.damaged-YYYYMMDD-HHMMSS" (local
// time) and reported, and the store starts empty, so the factory values apply. A file that cannot
// be read at all (permission denied, a failing disk) is not damaged: it is reported with the
// reason and left alone, and nothing is saved over it in this run. Values of other kinds in the
// file (strings, numbers, dictionaries, arrays that are not all byte blocks) are not the store's:
// they are kept and written back as they were, unless the store writes a value under their key.

#include "platform/defaults/PropertyListFile.h"
#include "platform/defaults/UserDefaults.h"

#include <filesystem>

class CPlistFileBackend final : public MUserDefaultsBackend {
public:
    explicit CPlistFileBackend(std::filesystem::path file,
                               ePropertyListFormat format = ePropertyListFormat::binary);

    tDefaultsEntries load() override;
    // Creates the file's folder (mode 0700) when it is missing, then replaces the file atomically.
    [[nodiscard]] OSErr save(const tDefaultsEntries& entries) override;

    bool holdsOtherKind(std::string_view key) const override { return fForeign.contains(key); }

    const std::filesystem::path& file() const { return fFile; }

private:
    std::filesystem::path fFile;
    ePropertyListFormat fFormat;
    tPropertyListDictionary fForeign;
    // A file that could not be read, or not be kept aside, is never written over.
    OSErr fRefusedErr = noErr;
};
