/*
 * Checks that the graphics of a category can be walked one preview at a time. Each test points the
 * global graphics folder at a tree made by the fixture, writes pictures there and calls
 * getThumbnailFromFile until it returns an empty name.
 */
#include "capture/GraphicThumbnails.h"

#include "imaging/ImageFileWriting.h"
#include "imaging/LockedPixels.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/graphics/GraphicsFolder.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const kGraphics = "App/VORN GRAPHICS FOLDER \u0192";

class GraphicThumbnails : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        gOverlayFilesFSSpec = folderForm(kGraphics);
    }
    void TearDown() override {
        gOverlayFilesFSSpec = unsetFolderSpec();
        FolderTreeTest::TearDown();
    }
    void writePicture(const std::string& relative, SInt16 width, SInt16 height) {
        // The category folder must exist before the picture is written. Rect takes top, left,
        // bottom, right, so the height comes before the width.
        makeFolder((std::filesystem::path(kGraphics) / relative).parent_path());
        const Rect bounds{0, 0, height, width};
        vorn::tOwnedOffscreen picture(myNewGWorld(&bounds));
        ASSERT_EQ(writeGWorldToImageFile(picture.get(), disk() / kGraphics / relative, kFileTypePNG, 72), noErr);
    }
};

TEST_F(GraphicThumbnails, EachCallGivesTheNextGraphicsPreviewUntilTheCategoryEnds) {
    writePicture("School/frame.png", 400, 200);
    writePicture("School/logo.png", 100, 300);
    writeFile(std::filesystem::path(kGraphics) / "School/.hidden.png", "h");
    short index = 1;
    std::vector<std::string> names;
    for (;;) {
        Str255 name;
        // Nothing here raises the index, so the call itself has to move it on, or the loop would
        // not end. "SCHOOL" must find the folder "School", and the hidden file is passed over.
        vorn::tOwnedOffscreen preview(getThumbnailFromFile(Str31("SCHOOL"), index, name));
        if (name.empty()) {
            EXPECT_FALSE(preview) << "the end of the category has no preview";
            break;
        }
        ASSERT_TRUE(preview) << name.text();
        const vorn::CLockedPixels pixels(preview.get());
        EXPECT_EQ(std::max(pixels.view().width, pixels.view().height), 128) << name.text();
        names.emplace_back(name.text());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame.png", "logo.png"})) << "the names that open the files";

    for (const char* category : {"MISSING", kNoGraphicCategory, "../App"}) {
        index = 1;
        // The old text shows that a failed call clears the name, also for a category that tries to
        // climb out of the folder.
        Str255 name("left over");
        EXPECT_FALSE(getThumbnailFromFile(Str31(category), index, name)) << category;
        EXPECT_TRUE(name.empty()) << category;
    }
}

} // namespace
