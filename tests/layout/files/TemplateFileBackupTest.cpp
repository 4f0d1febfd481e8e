// Opening template files for the designer: old-format files are backed up into their type's
// folder beside the application, one more copy each time they are opened until saved anew.
#include "layout/LayoutTestSupport.h"
#include "layout/files/LayoutVersions.h"
#include "layout/objects/PageObjects.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

namespace {

// Fixture that writes template files into a folder tree on disk and opens them as the designer
// does. The current layout version is global: fVersion takes it while the fixture is built, before
// the test body runs, and TearDown puts it back.
class TemplateFileOpening : public FolderTreeTest {
protected:
    void TearDown() override {
        setCurrentLayoutVersion(fVersion);
        FolderTreeTest::TearDown();
    }
    void writeBytes(const std::string& relative, const tBytes& bytes) {
        // The string is built from the byte range, not from a C string, so zero bytes inside a
        // template are kept.
        writeFile(relative, std::string(bytes.begin(), bytes.end()));
    }
    size_t filesIn(const std::string& relative) const {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(disk() / relative))
            count += entry.path().filename().string().rfind("._", 0) != 0;
        return count;
    }
    UInt32 fVersion = getCurrentLayoutVersion();
};

TEST_F(TemplateFileOpening, AnOldFileIsBackedUpEachTimeItIsOpened) {
    auto colour = TBackColorObject::New(pointsRect(0, 0, 72, 72));
    colour->SetConstants();
    writeBytes("Templates/Portrait", templateBytes(1101, 1, {writtenRecord(*colour)}, true));
    const FSSpec file = specIn("Templates", "Portrait");
    for (size_t opened = 1; opened <= 2; ++opened) {
        tTemplateLayout layout;
        ASSERT_EQ(readTemplateFile(file, kTemplateFileType, layout), kTemplateRead);
        EXPECT_FALSE(layout.untitled);
        EXPECT_EQ(layout.version, 1101u);
        EXPECT_EQ(layout.objects.size(), 1u);
        vorn::forgetFolderListings();
        // One copy is expected after the first opening and two after the second, so an earlier
        // backup is kept and not overwritten.
        EXPECT_EQ(filesIn("App/OLD TEMPLATES FOLDER \u0192"), opened);
    }
    // The first backup keeps the file's own name and must match it byte for byte.
    EXPECT_EQ(readFileText(disk() / "App/OLD TEMPLATES FOLDER \u0192/Portrait"),
              readFileText(disk() / "Templates/Portrait"));
}

// Version 1103 opens without a backup, while 1102 gets one in the folder for its type. The chroma
// key folder's name has no blank before its last character, unlike the other two.
TEST_F(TemplateFileOpening, ANewFileIsNotBackedUpAndNodesAndChromaKeyTemplatesHaveTheirFolders) {
    writeBytes("Templates/New", templateBytes(1103, 0));
    tTemplateLayout layout;
    ASSERT_EQ(readTemplateFile(specIn("Templates", "New"), kTemplateFileType, layout), kTemplateRead);
    EXPECT_FALSE(exists("App/OLD TEMPLATES FOLDER \u0192"));

    writeBytes("Nodes/Old", templateBytes(1102, 0, {}, true));
    ASSERT_EQ(readTemplateFile(specIn("Nodes", "Old"), kNodeFileType, layout), kTemplateRead);
    EXPECT_TRUE(exists("App/OLD NODES FOLDER \u0192/Old"));
    writeBytes("Keyed/Old", templateBytes(1102, 0, {}, true));
    ASSERT_EQ(readTemplateFile(specIn("Keyed", "Old"), kChromaKeyTemplateFileType, layout), kTemplateRead);
    EXPECT_TRUE(exists("App/OLD CHROMAKEY TEMPLATES FOLDER\u0192/Old"));
    // A type that is none of the layout types has no backup folder, so the call reports paramErr.
    EXPECT_EQ(backUpOldLayoutFile(specIn("Keyed", "Old"), fourCC("TEXT")), paramErr);
}

TEST_F(TemplateFileOpening, AMissingFileIsNoTemplate) {
    tTemplateLayout layout;
    EXPECT_EQ(readTemplateFile(specIn("Templates", "Missing"), kTemplateFileType, layout), kNotATemplate);
    // Comparing the whole list requires exactly one message, so a second one would fail too.
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"Invalid Layout File; probably from a unknown version!"});
}

} // namespace
