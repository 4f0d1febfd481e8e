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
//
// A save of the entries the file already holds, the file untouched since this store read or
// wrote it, writes nothing: a rewrite would give other bytes for the same entries (the binary
// writer merges equal byte blocks only by chance), and a settings window only looked at leaves
// the file as it was.

#include "platform/defaults/PropertyListFile.h"
#include "platform/defaults/UserDefaults.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <sys/types.h>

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
    // The file as this store last read or wrote it: its content, and which file it was when.
    struct tKnownFile {
        tPropertyListDictionary content;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
    };
    // Nothing when the file is missing or cannot be looked at.
    std::optional<tKnownFile> lookAtFile() const;
    bool holdsAlready(const tPropertyListDictionary& content) const;
    void remember(tPropertyListDictionary content);

    std::filesystem::path fFile;
    ePropertyListFormat fFormat;
    tPropertyListDictionary fForeign;
    // A file that could not be read, or not be kept aside, is never written over.
    OSErr fRefusedErr = noErr;
    std::optional<tKnownFile> fKnown;
};
