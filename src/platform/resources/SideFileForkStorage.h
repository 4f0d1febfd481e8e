#pragma once
// The resource-fork storage of the programs: each file's fork lives in its AppleDouble side
// file, through the file-system layer. Installed by default; tests may install another.

#include "platform/files/FileTypes.h"
#include "platform/resources/ResourceFile.h"

class CSideFileForkStorage final : public MResourceForkStorage {
public:
    [[nodiscard]] OSErr readResourceFork(const std::filesystem::path& file, std::vector<unsigned char>& bytes) override;
    [[nodiscard]] OSErr writeResourceFork(const std::filesystem::path& file,
                                          std::span<const unsigned char> bytes) override;
    [[nodiscard]] OSErr createFile(const std::filesystem::path& file, OSType creator, OSType fileType) override;
};

// The one instance the resource layer uses unless another storage is installed.
MResourceForkStorage& sideFileForkStorage();

// The file-specification forms of the resource-file calls.
void FSpCreateResFile(const FSSpec* spec, OSType creator, OSType fileType, SInt16 scriptTag);
[[nodiscard]] SInt16 FSpOpenResFile(const FSSpec* spec, SInt8 permission);
