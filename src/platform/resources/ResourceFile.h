#pragma once
// Resource files: opening a file's resource fork into memory, the chain of open files that the
// resource calls search, and writing a changed fork back whole through a storage interface.
// Like the rest of the resource layer, these are event-thread calls.

#include "platform/resources/ResourceFork.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Where resource forks live. The real storage keeps a file's fork in its AppleDouble side
// file; tests use CMemoryResourceForkStorage.
class MResourceForkStorage {
public:
    virtual ~MResourceForkStorage() = default;
    // The whole fork. An existing file without a resource fork gives noErr and no bytes; a
    // missing file gives fnfErr.
    [[nodiscard]] virtual OSErr readResourceFork(const std::filesystem::path& file,
                                                 std::vector<unsigned char>& bytes) = 0;
    // Replaces the whole fork at once: after a failure the old fork is still there, whole.
    [[nodiscard]] virtual OSErr writeResourceFork(const std::filesystem::path& file,
                                                  std::span<const unsigned char> bytes) = 0;
    // Creates an empty file of that type and creator; an existing file is left as it is (noErr).
    [[nodiscard]] virtual OSErr createFile(const std::filesystem::path& file, OSType creator, OSType fileType) = 0;
};

// Files held in memory, keyed by their lexically normal path.
class CMemoryResourceForkStorage final : public MResourceForkStorage {
public:
    struct tStoredFile {
        OSType creator = 0;
        OSType fileType = 0;
        std::vector<unsigned char> resourceFork;
    };

    [[nodiscard]] OSErr readResourceFork(const std::filesystem::path& file, std::vector<unsigned char>& bytes) override;
    [[nodiscard]] OSErr writeResourceFork(const std::filesystem::path& file,
                                          std::span<const unsigned char> bytes) override;
    [[nodiscard]] OSErr createFile(const std::filesystem::path& file, OSType creator, OSType fileType) override;

    // The file, or null when there is none.
    const tStoredFile* find(const std::filesystem::path& file) const;
    void put(const std::filesystem::path& file, tStoredFile content);
    void remove(const std::filesystem::path& file);

private:
    std::map<std::filesystem::path, tStoredFile> fFiles;
};

// The storage that the resource files are read from and written to: the one installed
// (borrowed), else the side files (sideFileForkStorage).
extern vorn::Installed<MResourceForkStorage*> gResourceForkStorage;

// Creates the file (with that type and creator) when missing and gives it an empty resource
// map. A file whose resource fork already holds bytes is left alone with dupFNErr. The script
// code is accepted for the old call's shape and not used.
void FSpCreateResFile(const std::filesystem::path& file, OSType creator, OSType fileType, SInt16 scriptTag);

// Opens a file's resource fork, puts it on top of the chain and makes it current; the answer is
// its reference number, or -1 with resFNotFound (no such file, or a file without a resource
// fork), mapReadErr (a fork that is not a valid resource fork) or the storage's error. A file
// that is already open keeps its reference number and becomes current. fsRdPerm (1) opens for
// reading only; any other permission allows changes, unless the fork's map is read-only.
[[nodiscard]] SInt16 FSpOpenResFile(const std::filesystem::path& file, SInt8 permission);

// Writes a changed file back (UpdateResFile), frees every resource handle still attached to it
// and takes it out of the chain. When it was current, the file opened before it becomes current
// (0 when none). A write error is reported by ResError; the file is closed all the same.
void CloseResFile(SInt16 refNum);
// Writes the file's fork back when anything in it changed: the changed resources' handles are
// taken as they stand now, and the whole fork is replaced at once.
void UpdateResFile(SInt16 refNum);
// Makes an open file current; 0 stands for no file (nothing is found there). An unknown number
// gives resFNotFound and leaves the current file.
void UseResFile(SInt16 refNum);
// The current file's reference number; 0 when no file is open or current.
SInt16 CurResFile();

namespace vorn {

// One resource of a file as its fork is stored, read past the chain, so any thread may call it:
// noErr with its bytes; resFNotFound when the file or its fork is missing, resNotFound when the
// fork holds no such resource, mapReadErr for a fork that is not one, or the storage's error.
// What a file open in the chain holds unwritten is not seen.
[[nodiscard]] OSErr readStoredResource(const std::filesystem::path& file, ResType type, SInt16 id,
                                       std::vector<unsigned char>& bytes);

// One open resource file: its fork in memory and the handles that stand for its resources.
class CResourceFile {
public:
    struct tLoaded {
        Handle handle = nullptr;
        bool changed = false;
    };

    CResourceFile(SInt16 refNum, std::filesystem::path path, tResourceFork fork, bool writable)
        : fRefNum(refNum), fPath(std::move(path)), fFork(std::move(fork)), fWritable(writable) {}

    SInt16 refNum() const { return fRefNum; }
    const std::filesystem::path& path() const { return fPath; }
    bool writable() const { return fWritable; }
    void allowWriting() { fWritable = !(fFork.mapAttributes & mapReadOnly); }
    tResourceFork& fork() { return fFork; }
    std::map<tResourceKey, tLoaded>& loaded() { return fLoaded; }
    // The key of a handle attached to this file, or null.
    const tResourceKey* keyOf(Handle handle) const;

    void markChanged() { fChanged = true; }
    bool changed() const { return fChanged; }
    // Takes the bytes of a handle marked as changed into the fork and clears the mark.
    void commit(const tResourceKey& key);
    // Commits every changed handle and writes the fork through the storage.
    [[nodiscard]] OSErr writeBack(MResourceForkStorage& storage);
    // Disposes of every handle still attached.
    void releaseHandles();

private:
    SInt16 fRefNum;
    std::filesystem::path fPath;
    tResourceFork fFork;
    bool fWritable;
    bool fChanged = false;
    std::map<tResourceKey, tLoaded> fLoaded;
};

// The open files, oldest first.
std::vector<CResourceFile*> resourceChain();
// The open file with that number, or null.
CResourceFile* findResourceFile(SInt16 refNum);
// The current file, or null.
CResourceFile* currentResourceFile();
// The open file and key that a handle stands for; false when it belongs to none.
bool findResourceHandle(Handle handle, CResourceFile*& file, tResourceKey& key);
// Closes every open file, newest first, writing changed ones back (at the end of the program
// and between tests).
void closeAllResourceFiles();

} // namespace vorn
