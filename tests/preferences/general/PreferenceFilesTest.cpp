/*
 * Runs the preference-file look-ups inside the folder tree of the base fixture, with the defaults
 * folder pointed into it. GetChooserPrinterPrefFile creates its file there or finds the one
 * already present, and the tests read the captured diagnostics to tell which happened.
 */
#include "preferences/general/PreferenceFiles.h"

#include "platform/defaults/DefaultsDomain.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/CapturedDiagnostics.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class PreferenceFilesTest : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        // The base set-up has to run first because the path is built from disk().
        setDefaultsFolder(disk() / "config" / "vorn");
    }
    void TearDown() override {
        setDefaultsFolder({});
        FolderTreeTest::TearDown();
    }

    // Captures diagnostics for this one call only, so each expectation sees just the lines that
    // call wrote.
    static std::string reportedBy(const std::function<void()>& call) {
        CCapturedDiagnostics diagnostics;
        call();
        return diagnostics.lines();
    }
};

TEST_F(PreferenceFilesTest, NoPreferenceDocumentIsEverAttached) { EXPECT_EQ(GetPreferenceFile(), nullptr); }

TEST_F(PreferenceFilesTest, PrintSettingsFileIsCreatedInTheSettingsFolderThenReused) {
    std::unique_ptr<CFileObject> file;
    // The line is written on success too; 0 is noErr, meaning the file was newly created.
    EXPECT_EQ(reportedBy([&] { file = GetChooserPrinterPrefFile(); }), "create file error: 0\n");
    ASSERT_TRUE(file);
    const std::filesystem::path path = disk() / "config" / "vorn" / kChooserPrefFileName;
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&file->GetFileSpec(), &info), noErr);
    EXPECT_EQ(info.fdType, fourCC("pref"));
    EXPECT_EQ(info.fdCreator, fourCC("KUVz"));

    // What the print handler saved survives the next look-up.
    ASSERT_EQ(file->OpenFile(), noErr);
    long count = 5;
    ASSERT_EQ(file->WriteData("saved", count), noErr);
    // Lets go of the first file object before the same file is looked up again.
    file.reset();
    // The second look-up tries to create the file again, gets the duplicate-name result and goes
    // on with the existing file, contents intact.
    EXPECT_EQ(reportedBy([&] { file = GetChooserPrinterPrefFile(); }),
              "create file error: " + std::to_string(dupFNErr) + "\n");
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "saved");
}

TEST_F(PreferenceFilesTest, WithoutASettingsFolderTheFileNamesNothing) {
    // A plain file in the parent's place makes it impossible to create the folder below it.
    std::ofstream(disk() / "blocker") << "a file where the folder would go";
    setDefaultsFolder(disk() / "blocker" / "vorn");
    std::unique_ptr<CFileObject> file;
    EXPECT_EQ(reportedBy([&] { file = GetChooserPrinterPrefFile(); }), "");
    // The failure shows only when the file is opened: the look-up still returns an object, so a
    // null check is not enough.
    ASSERT_TRUE(file);
    EXPECT_NE(file->OpenFile(), noErr);
}

} // namespace
