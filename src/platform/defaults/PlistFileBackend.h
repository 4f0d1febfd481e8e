#pragma once
// The user defaults kept in one property-list file. Reads XML and binary files; writes binary:
// the values are opaque byte blocks, which XML would only turn into base64 (a third larger and
// no more readable), and binary is what the other platform wrote for its defaults.
//
// A file that cannot be read is kept aside as "<name>.damaged-YYYYMMDD-HHMMSS" (local time) and
// reported, and the store starts empty, so the factory values apply. Values of other kinds in the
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
    OSErr save(const tDefaultsEntries& entries) override;

    const std::filesystem::path& file() const { return fFile; }

private:
    std::filesystem::path fFile;
    ePropertyListFormat fFormat;
    tPropertyListDictionary fForeign;
    // A file that could be neither read nor kept aside is never written over.
    OSErr fRefusedErr = noErr;
};
