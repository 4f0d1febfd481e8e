/*
 * Writes one resource through the Toolbox-style calls with the side file storage installed, then
 * checks the side file and reads the resource back after reopening.
 */
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/resources/ResourceManager.h"
#include "platform/resources/SideFileForkStorage.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The programs' own storage: a fork written through the resource calls lands in the file's
// side file and opens again from there.
TEST(SideFileForkStorage, KeepsTheForkInTheSideFile) {
    TempDir dir;
    // Set before the first directory id is asked for, so the index stays in the temporary folder.
    setDirectoryIndexFile(dir / "index");
    vorn::CInstallations installations;
    installations.Install(gResourceForkStorage, &sideFileForkStorage());
    const auto file = dir / "Vorn Prefs";

    FSSpec spec{};
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ASSERT_EQ(directoryIdForPath(dir.path(), &vRefNum, &dirID), noErr);
    // fnfErr is expected: the file does not exist yet, but spec is filled in and can be used to
    // create it.
    ASSERT_EQ(FSMakeFSSpec(vRefNum, dirID, Str255("Vorn Prefs"), &spec), fnfErr);

    FSpCreateResFile(&spec, fourCC("KUVz"), fourCC("pref"), 0);
    ASSERT_EQ(ResError(), noErr);
    SInt16 refNum = FSpOpenResFile(&spec, 3);
    ASSERT_GT(refNum, 0);
    Handle h = NewHandle(4);
    std::memcpy(*h, "abcd", 4);
    // From here the handle belongs to the resource file, so the test does not dispose of it.
    AddResource(h, fourCC("Pref"), 5000, Str255("Image Properties"));
    ASSERT_EQ(ResError(), noErr);
    // Closing writes the changed fork, which the checks below depend on.
    CloseResFile(refNum);
    ASSERT_EQ(ResError(), noErr);

    EXPECT_TRUE(std::filesystem::exists(sideFilePath(file)));
    EXPECT_FALSE(readResourceFork(file).empty());

    refNum = FSpOpenResFile(&spec, 1);
    ASSERT_GT(refNum, 0);
    Handle loaded = Get1Resource(fourCC("Pref"), 5000);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(GetHandleSize(loaded), 4u);
    // Compared before the file is closed, because closing releases the loaded handle.
    EXPECT_EQ(std::memcmp(*loaded, "abcd", 4), 0);
    CloseResFile(refNum);
    installations.Restore();
}

} // namespace
