/*
 * Checks how a group photo slot finds its picture and draws it, in print and in the designer. The
 * slot's file name is looked up in the sitting folder, which comes from a replaceable global
 * source, and the picture is fitted into the slot without cropping. The tests write PNG files into
 * folders on disk, draw the slot at 300 dpi and read pixels. When the sitting has no such picture,
 * the designer turns to the graphics folder, while the print leaves the slot empty.
 */
#include "layout/design/DesignTools.h"
#include "layout/drawing/SlotDrawingSupport.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/graphics/GraphicsFolder.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderTreeFixture.h"

namespace {

class GroupPhotoPrint : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        makeFolder("Sitting");
        const FSSpec sitting = folderForm("Sitting");
        // The lambda holds its own copy of the folder, because it is called after SetUp has
        // returned. install hands back the former source, which TearDown puts in again.
        fBefore = gSittingFolderSource.install([sitting] { return std::optional<FSSpec>(sitting); });
        fResize = *getMyResizePrefs();
        *getMyResizePrefs() = tResizePrefStruct{kResampleBoxOrLinear, kResampleBoxOrLinear};
    }
    void TearDown() override {
        // Unset after each test, since the folder it may name belongs to that test's tree.
        gOverlayFilesFSSpec = unsetFolderSpec();
        *getMyResizePrefs() = fResize;
        gSittingFolderSource.install(fBefore);
        FolderTreeTest::TearDown();
    }
    // A landscape picture, twice as wide as high, in the sitting folder (or another folder),
    // red (or blue).
    void writePicture(const char* name, const std::filesystem::path& folder = "Sitting", bool blue = false) {
        auto picture = colouredPage(200, 100, kRed);
        // Overwrites the whole red page and sets alpha to 255. The choice of red or blue lets a
        // test tell apart two files for the same slot name.
        fillWords(picture.get(), 255, blue ? 0 : 255, 0, blue ? 255 : 0);
        vorn::CLockedPixels pixels(picture.get());
        const vorn::tPixelView& v = pixels.view();
        const vorn::tImageRows rows{v.base, v.rowBytes, v.width, v.height};
        ASSERT_TRUE(vorn::writeImageFile(disk() / folder / name, vorn::tWriteFormat::png, rows, {}));
    }
    // A group photo slot of 2 x 2 inches at (1, 1) inch.
    static std::unique_ptr<TGroupPhotoObject> groupSlot(const char* name) {
        auto group = TGroupPhotoObject::New(pointsRect(0, 0, 1, 1));
        placed(*group, 72, 72, 216, 216);
        group->fPictureFile.name.assign(name);
        return group;
    }

    tSittingFolderSource fBefore;
    tResizePrefStruct fResize;
};

TEST_F(GroupPhotoPrint, PictureIsFittedIntoTheSlotKeepingItsProportions) {
    writePicture("Group Photo 1.png");
    auto page = whitePage(1000, 1000);
    // The slot's name has no extension, yet Group Photo 1.png is found by it.
    ASSERT_TRUE(groupSlot("Group Photo 1")->Draw4Printing(page.get(), 300, nullptr));
    // 601 x 601 pixels from 300: the picture 601 wide and 300 high, centred: rows 450 to 750.
    EXPECT_EQ(rgbAt(page.get(), 600, 600), 0xFF0000u);
    EXPECT_EQ(rgbAt(page.get(), 300, 460), 0xFF0000u);
    EXPECT_EQ(rgbAt(page.get(), 600, 420), 0xFFFFFFu) << "above the fitted picture";
    EXPECT_EQ(rgbAt(page.get(), 600, 780), 0xFFFFFFu) << "below it";
    EXPECT_EQ(rgbAt(page.get(), 299, 600), 0xFFFFFFu);
}

TEST_F(GroupPhotoPrint, NoPictureInTheSittingPrintsNothingAndSucceeds) {
    auto page = whitePage(1000, 1000);
    EXPECT_TRUE(groupSlot("Group Photo 2")->Draw4Printing(page.get(), 300, nullptr));
    EXPECT_EQ(rgbAt(page.get(), 600, 600), 0xFFFFFFu);
}

TEST_F(GroupPhotoPrint, AnUnreadablePictureFailsThePage) {
    // The file is found under the slot's name but holds no picture. That fails the page, unlike an
    // absent file, which leaves an empty slot and succeeds.
    writeFile("Sitting/Group Photo 3.jpg", "not a picture");
    auto page = whitePage(1000, 1000);
    EXPECT_FALSE(groupSlot("Group Photo 3")->Draw4Printing(page.get(), 300, nullptr));
}

TEST_F(GroupPhotoPrint, ASlotDrawnInTheDesignerNamesTheFirstGroupPhotoAndShowsTheSittingsPicture) {
    writePicture("Group Photo 1.png");
    std::unique_ptr<TLayoutObject> made = newObjectOfKind(fourCC("grou"), pointsRect(0, 0, 1, 1));
    // The factory returns the base type; the cast proves that this kind makes a group photo slot
    // and gives access to its file name.
    auto* group = dynamic_cast<TGroupPhotoObject*>(made.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(std::string(group->fPictureFile.name.text()), "Group Photo 1") << "named before any Apply";
    placed(*group, 72, 72, 216, 216);
    auto page = whitePage(1000, 1000);
    group->Draw4DesignerAt(page.get(), 300);
    EXPECT_EQ(rgbAt(page.get(), 600, 600), 0xFF0000u) << "the designer shows the picture, not an empty box";
}

// Without the group's picture in the sitting, the designer shows the group photo folder's
// picture of the slot's name (the placeholder the station makes) where the group photo will go,
// fitted as the print fits it; the print itself still leaves the slot empty. A new slot keeps the
// place of that picture, as its settings window sets it.
TEST_F(GroupPhotoPrint, WithoutTheSittingsPictureTheDesignerShowsTheGroupPhotoFoldersPicture) {
    const char* const graphicsFolder = "App/VORN GRAPHICS FOLDER \u0192";
    makeFolder(std::filesystem::path(graphicsFolder) / "GROUP PHOTO FILES");
    // Set before the slot is made, because a new slot takes the place of its picture from this
    // folder, as the parID check below expects.
    gOverlayFilesFSSpec = folderForm(graphicsFolder);
    const struct {
        const char* name;
        bool inTheSitting;
        tRGB designer;
        tRGB printed;
    } cases[] = {
        {"the sitting's picture", true, 0xFF0000u, 0xFF0000u},
        {"the group photo folder's picture", false, 0x0000FFu, 0xFFFFFFu},
    };
    // This picture stays for both cases and is blue, while the sitting's is red, so the colour at
    // (600, 600) tells which file was drawn.
    writePicture("Group Photo 1", std::filesystem::path(graphicsFolder) / "GROUP PHOTO FILES", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier case left; remove does not fail when the file is not there.
        std::filesystem::remove(disk() / "Sitting" / "Group Photo 1.png");
        if (c.inTheSitting)
            writePicture("Group Photo 1.png");
        std::unique_ptr<TLayoutObject> made = newObjectOfKind(fourCC("grou"), pointsRect(0, 0, 1, 1));
        auto* group = dynamic_cast<TGroupPhotoObject*>(made.get());
        ASSERT_NE(group, nullptr);
        const FSSpec kept = group->fPictureFile;
        EXPECT_EQ(kept.parID, folderForm(std::filesystem::path(graphicsFolder) / "GROUP PHOTO FILES").parID);
        EXPECT_EQ(std::string(kept.name.text()), "Group Photo 1");
        placed(*group, 72, 72, 216, 216);
        auto designer = whitePage(1000, 1000);
        group->Draw4DesignerAt(designer.get(), 300);
        // Fitted as the print fits it: 601 wide, 300 high, rows 450 to 750.
        EXPECT_EQ(rgbAt(designer.get(), 600, 600), c.designer);
        EXPECT_EQ(rgbAt(designer.get(), 600, 420), 0xFFFFFFu) << "above the fitted picture";
        auto printed = whitePage(1000, 1000);
        // Succeeds in both cases. In the second the page stays white, though the same object has
        // just shown the blue picture in the designer.
        EXPECT_TRUE(group->Draw4Printing(printed.get(), 300, nullptr));
        EXPECT_EQ(rgbAt(printed.get(), 600, 600), c.printed);
        EXPECT_EQ(std::string(group->fPictureFile.name.text()), "Group Photo 1") << "drawing leaves the name";
    }
}

} // namespace
