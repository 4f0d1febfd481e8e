/*
 * Resource calls made by a test reach a CTestStorage through the global gResourceForkStorage,
 * which SetUp points at the fixture's own member and TearDown gives back. putFile and storedFork
 * go past that layer to its files member, so seeding and checking neither raise the write count
 * nor meet the injected errors. A test typically seeds a fork, opens it, changes it through the
 * resource calls and compares storedFork with what it expects.
 */
#pragma once
// The fixture of the resource file tests: an in-memory storage that counts writes and can be
// told to fail, installed for one test, with every file closed at its end.

#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"

#include "ResourceForkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace resource_test {

class CTestStorage final : public MResourceForkStorage {
public:
    OSErr readResourceFork(const std::filesystem::path& file, std::vector<unsigned char>& bytes) override {
        return readError ? readError : files.readResourceFork(file, bytes);
    }
    OSErr writeResourceFork(const std::filesystem::path& file, std::span<const unsigned char> bytes) override {
        // Counted before the error is chosen, so a write told to fail still counts as an attempt.
        ++writes;
        return writeError ? writeError : files.writeResourceFork(file, bytes);
    }
    OSErr createFile(const std::filesystem::path& file, OSType creator, OSType fileType) override {
        return files.createFile(file, creator, fileType);
    }

    CMemoryResourceForkStorage files;
    int writes = 0;
    OSErr readError = noErr;
    OSErr writeError = noErr;
};

constexpr ResType kPref = fourCC("Pref");
constexpr ResType kPict = fourCC("PICT");
constexpr SInt8 kReadPermission = 1;
constexpr SInt8 kReadWritePermission = 3;

inline Bytes handleBytes(Handle h) {
    // The bytes are copied out, so they outlive the handle; h and the pointer it holds must not be
    // null.
    const auto* p = reinterpret_cast<const unsigned char*>(*h);
    return Bytes(p, p + GetHandleSize(h));
}

inline Handle newHandleWith(const Bytes& bytes) {
    Handle h = NewHandle(bytes.size());
    std::copy(bytes.begin(), bytes.end(), *h);
    return h;
}

inline bool isResourceHandle(Handle h) { return HGetState(h) & kHandleIsResourceMask; }

class ResourceFileTest : public testing::Test {
protected:
    void SetUp() override { fInstallations.Install(gResourceForkStorage, &fStorage); }
    void TearDown() override {
        // Closing can still write changed forks, so it has to come while the test's storage is
        // installed.
        vorn::closeAllResourceFiles();
        fInstallations.Restore();
    }

    void putFile(const std::string& path, const vorn::tResourceFork& fork) {
        fStorage.files.put(path, {fourCC("KUVz"), fourCC("pref"), encode(fork)});
    }
    // The fork the storage holds now, read back.
    vorn::tResourceFork storedFork(const std::string& path) {
        vorn::tResourceFork fork;
        const auto* file = fStorage.files.find(path);
        EXPECT_NE(file, nullptr) << path;
        if (file) {
            EXPECT_EQ(vorn::decodeResourceFork(file->resourceFork, fork), noErr) << path;
        }
        return fork;
    }
    SInt16 openFile(const std::string& path, SInt8 permission = kReadWritePermission) {
        const SInt16 refNum = FSpOpenResFile(path, permission);
        // A function that returns a value cannot use ASSERT, so the test runs on with the bad
        // refNum.
        EXPECT_GT(refNum, 0) << path << ": ResError " << ResError();
        return refNum;
    }

    CTestStorage fStorage;
    vorn::CInstallations fInstallations;
};

} // namespace resource_test
