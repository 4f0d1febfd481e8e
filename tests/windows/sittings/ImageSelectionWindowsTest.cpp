// The image selection windows: the places of the layout filled with the thumbnails and names of
// the images found, the ticked ones handed to the input handler, no match told, and the whole
// exchange from the folder id through the image number to the selection, with a folder that is
// not in the main images folder asked again.

#include "windows/sittings/ImageSelectionWindows.h"
#include "SittingWindowsFixture.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "sittings/ChangeCodes.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

using vorn::test::whilePosed;

// Drives the image selection window over a folder of four painted pictures, first by itself and
// then through the chain of windows that gotoSelectImageWindow opens. The selection preferences
// and gLastFolderName are shared state, so the fixture sets known values before each test, then
// restores the preferences and clears the name. Two tests fill a window directly with
// SetImageToShowSpecs. The other two script the chain with nested whilePosed calls, in the order
// in which the windows appear.
class ImageSelectionWindows : public SittingWindowsFixture {
protected:
    void SetUp() override {
        SittingWindowsFixture::SetUp();
        fSavedSelect = *getMySelectImagePrefs();
        *getMySelectImagePrefs() = tSelectImagePrefStruct{};
        // This is a choice of layout and not a count: 3 gives five places in the first test, while
        // 1 gives a single place.
        getMySelectImagePrefs()->imagesPerViewItem = 3;
        getMySelectImagePrefs()->showAfterSelecting = 1;
        fSmith = makeFolder("MAIN/Smith");
        const UInt32 colours[] = {0xCC3333, 0x33CC33, 0x3333CC, 0xCCCC33};
        for (int n = 1; n <= 4; ++n)
            paintedImage(fSmith / ("Smith_000" + std::to_string(n) + ".png"), colours[n - 1]);
        gLastFolderName.clear();
    }
    void TearDown() override {
        *getMySelectImagePrefs() = fSavedSelect;
        gLastFolderName.clear();
        SittingWindowsFixture::TearDown();
    }
    // Paints vertical bars straight into the pixel memory and saves them as a PNG. The rectangle
    // lists top, left, bottom and right, so the picture is 450 wide and 300 high.
    void paintedImage(const std::filesystem::path& file, UInt32 rgb) {
        const Rect bounds{0, 0, 300, 450};
        vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
        PixMapHandle pm = GetGWorldPixMap(world.get());
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 450; ++x) {
                // A row may take more memory than its 450 x 4 bytes of pixels, so the step from
                // row to row comes from GetPixRowBytes.
                UInt8* p = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)) + y * GetPixRowBytes(pm) + x * 4;
                // Bars are 50 pixels wide: x = 30 gives 0, which is even and coloured, and x = 60
                // gives 1, which is light grey.
                const bool stripe = (x / 50) % 2 == 0;
                // Byte 0 stays zero and red, green and blue follow, so 0xCC3333 is stored as 0,
                // 204, 51, 51.
                p[0] = 0, p[1] = stripe ? UInt8(rgb >> 16) : 240, p[2] = stripe ? UInt8(rgb >> 8) : 240,
                p[3] = stripe ? UInt8(rgb) : 240;
            }
        const FSSpec spec = itemSpec(file.parent_path(), file.filename().string());
        ASSERT_EQ(writeGWorldToImageFile(world.get(), &spec, kFileTypePNG, 72), noErr);
    }
    static QAbstractButton* place(vorn::test::CWindowKit& kit, short n) {
        // The code must be four characters long, so n has to be a single digit; 3 gives icn3. A
        // widget that is not a button gives a null pointer.
        return qobject_cast<QAbstractButton*>(&kit.widget(fourCCFromString("icn" + std::to_string(n))));
    }

    tSelectImagePrefStruct fSavedSelect;
    std::filesystem::path fSmith;
};

TEST_F(ImageSelectionWindows, PlacesShowTheImagesFoundAndTheTickedOnesJoinTheList) {
    vorn::test::CWindowKit kit(kSelectImageViewID);
    auto& window = dynamic_cast<TSelectImageWindow&>(kit.window());
    ASSERT_TRUE(window.SetImageToShowSpecs(folderSpec(fMain), 2, "Smith"));
    vorn::test::processEvents();

    // Five places for choice 3: number 2 first, then 1, 3 and 4 (0 is no number); the fifth empty.
    const char* captions[] = {"Smith_0002.png", "Smith_0001.png", "Smith_0003.png", "Smith_0004.png", ""};
    for (short n = 1; n <= 5; ++n) {
        EXPECT_EQ(kit.textOf(fourCCFromString("txt" + std::to_string(n))), captions[n - 1]) << n;
        EXPECT_EQ(kit.isEnabled(fourCCFromString("icn" + std::to_string(n))), n <= 4) << n;
        EXPECT_EQ(!place(kit, n)->icon().isNull(), n <= 4) << n;
    }
    EXPECT_FALSE(kit.has(fourCC("icn6")));
    EXPECT_TRUE(place(kit, 1)->isChecked()) << "the first place starts ticked";

    // The operator ticks the third place by mouse and the fourth from the keyboard.
    kit.click(fourCC("icn3"));
    // The space bar acts on the button that has the focus, so the focus is set first.
    place(kit, 4)->setFocus();
    kit.key(Qt::Key_Space);
    // The first place was ticked from the start, so this click takes its tick away and leaves the
    // third and fourth.
    kit.click(fourCC("icn1"));
    kit.screenshot("image-selection");
    // The window is answered with OK before its ticked images are handed over, and the number
    // handed over is the result of the next call.
    EXPECT_EQ(kit.poseModally([](vorn::test::CWindowKit& k) { k.click(kOKIdentifier); }), kOKIdentifier);
    EXPECT_EQ(window.PutSelectedImagesInMainFileList(), 2);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Smith_0003.png", "Smith_0004.png"}));
}

TEST_F(ImageSelectionWindows, OnePlaceForChoiceOneAndNoMatchIsTold) {
    getMySelectImagePrefs()->imagesPerViewItem = 1;
    {
        vorn::test::CWindowKit kit(kSelectImageViewID);
        auto& window = dynamic_cast<TSelectImageWindow&>(kit.window());
        ASSERT_TRUE(window.SetImageToShowSpecs(folderSpec(fMain), 3, ""));
        EXPECT_TRUE(kit.has(fourCC("icn1")));
        EXPECT_FALSE(kit.has(fourCC("icn2")));
        EXPECT_EQ(kit.textOf(fourCC("txt1")), "Smith_0003.png");
    }
    // The inner block has ended, so the first window's kit is gone before this one is made. No
    // picture has the number 99: the call returns false, the message repeats the folder and the
    // number, and no places are created.
    vorn::test::CWindowKit kit(kSelectImageViewID);
    auto& window = dynamic_cast<TSelectImageWindow&>(kit.window());
    EXPECT_FALSE(window.SetImageToShowSpecs(folderSpec(fMain), 99, "Smith"));
    EXPECT_TRUE(shown("Cannot Find Your Image:\rFolder ID: Smith\rImage ID: 99"));
    EXPECT_FALSE(kit.has(fourCC("icn1"))) << "no places without images";
}

void typeInto(TWindow& window, const char* field, const std::string& text) {
    auto* edit = findSubViewAs<TEditText>(window, fourCCFromString(field));
    ASSERT_NE(edit, nullptr) << field;
    edit->SetText(text);
}

// As in typeInto, a missing control ends only this helper, and the script around it continues.
void pressIn(TWindow& window, OSType button) {
    auto* found = findSubViewAs<TButton>(window, button);
    ASSERT_NE(found, nullptr);
    found->Press();
}

// Four windows follow each other: the folder id refused, the folder id again, the image number and
// the selection. The name smith is accepted for the folder Smith despite the small letter, and
// gLastFolderName keeps it as typed.
TEST_F(ImageSelectionWindows, TheWholeExchangeAsksAgainForAFolderOutsideTheMainFolder) {
    // A name left from before, which the first window must offer in its field.
    gLastFolderName = "earlier";
    std::string prefilled;
    whilePosed(fourCC("kfld"), [&prefilled](TWindow& w) {
        if (auto* edit = findSubViewAs<TEditText>(w, fourCC("fldr")))
            prefilled = edit->GetText();
        typeInto(w, "fldr", "Elsewhere");
        pressIn(w, kOKIdentifier);
        whilePosed(fourCC("kfld"), [](TWindow& again) {
            typeInto(again, "fldr", "smith");
            pressIn(again, kOKIdentifier);
            whilePosed(fourCC("kimg"), [](TWindow& number) {
                typeInto(number, "imag", "3");
                pressIn(number, kOKIdentifier);
                whilePosed(fourCC("slct"), [](TWindow& selection) {
                    vorn::test::processEvents();
                    QWidget* widget = widgetOf(selection);
                    ASSERT_NE(widget, nullptr);
                    widget->grab().save(QString::fromStdString(
                        (vorn::test::screenshotFolder() / "image-selection-exchange.png").string()));
                    // No tick is changed here; the first place, ticked from the start, is enough
                    // to hand over Smith_0003.png.
                    pressIn(selection, kOKIdentifier);
                });
            });
        });
    });
    // All the scripts run within this call, so prefilled can be read only after it.
    EXPECT_TRUE(gotoSelectImageWindow());
    EXPECT_EQ(prefilled, "earlier");
    EXPECT_TRUE(shown("Please Select a Folder Inside the MAIN IMAGES FOLDER!"));
    EXPECT_EQ(gLastFolderName, "smith");
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Smith_0003.png"}));
    EXPECT_EQ(fChanges.fCodes.back(), cJumpToImage);
}

// With searchAllFolders set, the exchange starts at the image number and asks for no folder.
// Leaving with done still returns true, so the result does not tell whether images were added; the
// list does.
TEST_F(ImageSelectionWindows, DoneLeavesTheListAlone) {
    getMySelectImagePrefs()->searchAllFolders = 1;
    whilePosed(fourCC("kimg"), [](TWindow& number) {
        typeInto(number, "imag", "1");
        pressIn(number, kOKIdentifier);
        whilePosed(fourCC("slct"), [](TWindow& selection) { pressIn(selection, fourCC("done")); });
    });
    EXPECT_TRUE(gotoSelectImageWindow());
    EXPECT_TRUE(listedNames().empty());
}

} // namespace
