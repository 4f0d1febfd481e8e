#pragma once
// A file written under a hidden temporary name beside its target (".vorn-write-<pid>-<n>-name")
// and renamed over the target only on commit, after its data reached the disk. Until then the
// target is untouched; an output dropped without commit removes its temporary file.

#include "platform/codecs/ImageWriters.h"

#include <cstdio>
#include <filesystem>

namespace vorn {

class CAtomicFileOutput final : public MByteOutput {
public:
    explicit CAtomicFileOutput(std::filesystem::path target);
    ~CAtomicFileOutput() override;
    CAtomicFileOutput(const CAtomicFileOutput&) = delete;
    CAtomicFileOutput& operator=(const CAtomicFileOutput&) = delete;

    bool isOpen() const { return fFile != nullptr; }
    std::FILE* file() const { return fFile; }
    const std::filesystem::path& temporaryPath() const { return fTemporary; }

    [[nodiscard]] bool write(const void* data, std::size_t size) override;
    // Closes the stream (libraries that wrote through their own handle close theirs first).
    [[nodiscard]] bool closeStream();
    // Flushes, syncs and renames over the target; false (target untouched) on any failure.
    [[nodiscard]] bool commit();

private:
    std::filesystem::path fTarget;
    std::filesystem::path fTemporary;
    std::FILE* fFile = nullptr;
    bool fFailed = false;
    bool fCommitted = false;
};

} // namespace vorn
