// The group photos before all orders print: each readable photo shown in turn under its title,
// Continue going on to the next and to printing, Don't Print (or Escape) printing nothing.

#include "windows/school/GroupPhotoWindow.h"

#include "SchoolWindowFixture.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "windows/framework/OffscreenPicture.h"

namespace {

using vorn::test::CWindowKit;

constexpr OSType kWindow = fourCC("grph");

class GroupPhotoWindowTest : public SchoolWindowFixture {
protected:
    // The Rect reads top, left, bottom, right, so the picture is 500 wide and 300 high. A failed
    // ASSERT leaves just this helper, not the test that called it.
    void photo(const std::string& name, RGBColor colour) {
        const Rect bounds{0, 0, 300, 500};
        const vorn::tOwnedOffscreen world(myNewColoredGWorld(&bounds, colour));
        ASSERT_EQ(writeGWorldToImageFile(world.get(), fSitting / name, kFileTypeJPEG, 72), noErr);
    }
};

TEST_F(GroupPhotoWindowTest, TheReadablePhotosAreShownAndDontPrintStopsThePrinting) {
    photo("GROUP PHOTO 1.jpg", RGBColor{0xFFFF, 0, 0});
    // The name passes for a photo but the content is text, so the file is still listed by
    // groupPhotosIn, and it is the showing that has to cope with it.
    writeFile(fSitting / "GROUP PHOTO 2.jpg", "not a picture");
    const std::vector<tGroupPhoto> photos = groupPhotosIn(fSitting);
    ASSERT_EQ(photos.size(), 2u);

    struct tCase {
        const char* name;
        OSType answer; // 0: Escape
        bool carryOn;
    };
    for (const tCase& c : {tCase{"continue", fourCC("ok  "), true}, tCase{"don't print", fourCC("cncl"), false},
                           tCase{"escape", 0, false}}) {
        SCOPED_TRACE(c.name);
        // Static storage lets the handler count without capturing it. The value outlives a pass of
        // the loop, hence the reset for each case.
        static int shown;
        shown = 0;
        // The handler has to be in place before showGroupPhotosOnScreen poses its window, since
        // that call returns after the answer.
        vorn::test::whilePosed(kWindow, [&c](TWindow& window) {
            CWindowKit kit(window);
            ++shown;
            EXPECT_EQ(kit.textOf(fourCC("file")), "GROUP PHOTO 1");
            EXPECT_TRUE(kit.viewAs<TOffscreenPicture>(fourCC("pict")).GetOffscreen() != nullptr);
            kit.screenshot("school-group-photo");
            if (c.answer)
                kit.click(c.answer);
            else
                kit.key(Qt::Key_Escape);
        });
        // Continue moves on to the unreadable second photo, which must neither pose a window nor
        // turn the answer to false.
        EXPECT_EQ(showGroupPhotosOnScreen(photos), c.carryOn);
        EXPECT_EQ(shown, 1) << "a photo that cannot be read is passed over";
    }
}

} // namespace
