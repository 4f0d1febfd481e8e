// The image popup's list and file commands on a sitting of three images: each item's effect on the
// list and the files, the items left to the views, and the copy the image editor is given.

#include "review/ImagePopupCommands.h"

#include "sittings/ChangeCodes.h"
#include "sittings/HandlerFixture.h"
#include "sittings/PerImageRecordFiles.h"
#include "utilities/files/FileObject.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The tests call the popup's commands, which work on the current input handler, and read the
// outcome from the list, the folder and the change codes announced. The fixture makes its own
// handler the current one and installs an editor start that only records the file names it is
// given. Both are process-wide, so the earlier ones are kept and put back. Positions count from 1,
// which makes b.jpg position 2 of a new sitting.
class ImagePopupCommandsTest : public HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        newSitting("sitting");
        fSavedHandler = setCurrentInputHandler(fHandler.get());
        fSavedEditor = gImageEditorStart.install([this](const FSSpec& file) {
            fEdited.push_back(file.name.toUtf8());
            return noErr;
        });
    }
    void TearDown() override {
        // The installed function holds a pointer to this fixture, so it must be gone before the
        // fixture is. The base class is torn down last, in the reverse order of SetUp.
        gImageEditorStart.install(fSavedEditor);
        setCurrentInputHandler(fSavedHandler);
        HandlerFixture::TearDown();
    }

    // The list holds a.jpg, b.jpg and c.jpg of a folder of their own, and nothing was announced.
    void newSitting(const std::string& folder) {
        fHandler->ClearFileList();
        fFolder = makeFolder(folder);
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            makeImage(fFolder, name);
        loadFolder(fFolder);
        // A failed ASSERT leaves only this function and the calling test goes on, so a wrong list
        // here can cause further failures there.
        ASSERT_EQ(listedNames(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
        // Cleared last, so that codes from emptying and loading the list do not count towards a
        // test's own.
        fChanges.fCodes.clear();
    }

    std::filesystem::path fFolder;
    TVORNFileHandler* fSavedHandler = nullptr;
    tImageEditorStart fSavedEditor;
    std::vector<std::string> fEdited;
};

TEST_F(ImagePopupCommandsTest, EachListItemActsOnTheImageAtItsPosition) {
    struct tCase {
        const char* name;
        short item;
        std::vector<std::string> listAfter;
        long announced; // the change code that tells the others
        std::function<void(TVORNFileHandler&, const std::filesystem::path&)> check;
    };
    // Position 2 is the middle image, so a move up, a move down and a removal each leave a
    // different list; the first or last image could not show both moves.
    const tCase cases[] = {
        {"mark",
         kImageItemMark,
         {"a.jpg", "b.jpg", "c.jpg"},
         cImageStateChanged,
         [](TVORNFileHandler& handler, auto&) { EXPECT_TRUE(handler.GetImage(2)->IsImageMarked()); }},
        {"to the top", kImageItemMoveToTop, {"b.jpg", "a.jpg", "c.jpg"}, cImageMovedToTop, nullptr},
        {"to the bottom", kImageItemMoveToBottom, {"a.jpg", "c.jpg", "b.jpg"}, cImageMovedToBottom, nullptr},
        {"removed, the file kept",
         kImageItemRemove,
         {"a.jpg", "c.jpg"},
         cImageRemoved,
         [](auto&, const std::filesystem::path& folder) { EXPECT_TRUE(std::filesystem::exists(folder / "b.jpg")); }},
        {"to the trash without asking",
         kImageItemTrash,
         {"a.jpg", "c.jpg"},
         cImageRemoved,
         [](auto&, const std::filesystem::path& folder) { EXPECT_FALSE(std::filesystem::exists(folder / "b.jpg")); }},
        {"yearbook image",
         kImageItemYearbook,
         {"a.jpg", "b.jpg", "c.jpg"},
         cImageStateChanged,
         [](TVORNFileHandler& handler, auto&) { EXPECT_TRUE(handler.GetImage(2)->IsSpecialImage()); }},
    };
    int n = 0;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, sitting1 to sitting6, because a case may reorder the
        // list, mark an image or take b.jpg off the disk.
        newSitting("sitting" + std::to_string(++n));
        EXPECT_TRUE(DoImagePopupMenuChoice(c.item, 2));
        EXPECT_EQ(listedNames(), c.listAfter);
        // Exactly one announcement is expected, so a change told twice fails as well as one not
        // told.
        EXPECT_EQ(countOf(c.announced), 1);
        // Calling an empty std::function throws, and the two moves have no check beyond their list
        // and code.
        if (c.check)
            c.check(*fHandler, fFolder);
    }
}

TEST_F(ImagePopupCommandsTest, TheViewsOwnItemsAndPositionsOutsideTheListAreDeclined) {
    struct tCase {
        const char* name;
        short item;
        long position;
    };
    // The first seven cases use position 2, which is valid, so the item alone is the reason they
    // are declined. The last three use items that work at position 2, with positions just outside
    // 1 to 3.
    for (const tCase& c :
         {tCase{"turning", kImageItemRotate90, 2}, tCase{"full screen", kImageItemFullScreen, 2},
          tCase{"one to one", kImageItemOneToOne, 2}, tCase{"side by side", kImageItemSideBySideAlso, 2},
          tCase{"crop marks", kImageItemCropMarks, 2}, tCase{"a drop page zoom", kImageItemPageZoom1, 2},
          tCase{"the menu's title", 1, 2}, tCase{"no image", kImageItemMark, -1},
          tCase{"position 0", kImageItemRemove, 0}, tCase{"past the end", kImageItemRemove, 4}}) {
        EXPECT_FALSE(DoImagePopupMenuChoice(c.item, c.position)) << c.name;
    }
    // The ten choices share one list, so a change made by any of them would still show here.
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_TRUE(fChanges.fCodes.empty());
}

TEST_F(ImagePopupCommandsTest, TheImageEditorGetsACopyWithTheRecordTurnedBackAndTheOriginalStaysAsItWas) {
    getMyInputPrefs()->keepImageProperties = 1;
    tImageProperties record;
    record.rotation = 90;
    record.zoom = 12;
    const FSSpec original = itemSpec(fFolder, "b.jpg");
    ASSERT_EQ(savePropertiesToFile(original, &record), noErr);
    // The listed image gets the same turn as its saved record, as if the operator had turned it.
    fHandler->GetImage(2)->SetRotation(90);

    EXPECT_TRUE(DoImagePopupMenuChoice(kImageItemImageEditor, 2));
    ASSERT_EQ(fEdited, (std::vector<std::string>{"b copy.jpg"}));
    tImageProperties copied;
    ASSERT_TRUE(loadPropertiesFromFile(itemSpec(fFolder, "b copy.jpg"), &copied));
    // Only the turn is taken back in the copy's record; the zoom of 12 shows that the rest is
    // carried over.
    EXPECT_EQ(copied.rotation, 0);
    EXPECT_EQ(copied.zoom, 12);
    tImageProperties kept;
    ASSERT_TRUE(loadPropertiesFromFile(original, &kept));
    EXPECT_EQ(kept.rotation, 90);
    EXPECT_EQ(fHandler->GetRotation(), 90) << "the handler turns as the image does";

    // "b copy.jpg" now exists, so the second copy needs the next free name.
    EXPECT_TRUE(DoImagePopupMenuChoice(kImageItemImageEditor, 2));
    EXPECT_EQ(fEdited.back(), "b copy 1.jpg") << "an earlier copy is never overwritten";
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"})) << "the copies are not listed";
}

// A raw file only an all-files handler converts: no copy, so neither the editor nor a record
// written over the original's (which would lose its turn for good).
TEST_F(ImagePopupCommandsTest, WithoutACopyTheEditorIsNotStartedAndTheOriginalsRecordIsLeft) {
    getMyInputPrefs()->keepImageProperties = 1;
    // Written after the list was loaded, so d.dcr has no position in it; the test builds the image
    // object and calls the function directly.
    writeFile(fFolder / "d.dcr", "raw");
    tImageProperties record;
    record.rotation = 270;
    const FSSpec raw = itemSpec(fFolder, "d.dcr");
    ASSERT_EQ(savePropertiesToFile(raw, &record), noErr);
    TImageFileObject image;
    image.IImageFileObject(std::make_unique<CFileObject>(raw), 270);

    EXPECT_FALSE(convertFileAndJump2ImageEditor(*fHandler, image));
    EXPECT_TRUE(fEdited.empty());
    tImageProperties kept;
    ASSERT_TRUE(loadPropertiesFromFile(raw, &kept));
    // A record turned back in place would read 0 here, as the copy's does in the test above.
    EXPECT_EQ(kept.rotation, 270);
}

} // namespace
