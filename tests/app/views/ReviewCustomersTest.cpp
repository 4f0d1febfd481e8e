// Next and Previous Customer in the review window: in school photography outside a running
// sitting, with the special database mode (the list holds one customer's images), the commands
// step through the customer files of the folder shown; at the last customer alert 1069 offers to
// go round to the first.

#include "app/views/ReviewWindowFixture.h"

#include "app/CurrentInputHandler.h"
#include "capture/CameraHandler.h"
#include "capture/SchoolModeFiles.h"
#include "preferences/general/InputSettings.h"
#include "review/ReviewCommands.h"
#include "review/views/ThumbnailStripWindow.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

namespace {

class ReviewCustomersTest : public ReviewWindowFixture {
protected:
    void SetUp() override {
        ReviewWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        fSavedInput = *getMyInputPrefs();
        std::filesystem::remove(fFolder / "A_0001.jpg");
        std::filesystem::remove(fFolder / "A_0002.jpg");
        std::filesystem::remove(fFolder / "A_0003.jpg");
        for (const char* customer : {"ANN", "BOB", "CAT"})
            std::ofstream(fFolder / (std::string(customer) + ".info")) << "";
        picture("ANN_0001.jpg", 300, 200, 0xFF0000);
        picture("BOB_0001.jpg", 300, 200, 0x00FF00);
        picture("BOB_0002.jpg", 200, 300, 0x00FF00);
        picture("CAT_0001.jpg", 300, 200, 0x0000FF);
    }
    void TearDown() override {
        gIsSpecialDbMode = false;
        *getMyInputPrefs() = fSavedInput;
        ReviewWindowFixture::TearDown();
    }

    // The customer mode's review window, showing BOB.
    TPreviewImageWindow& openOnBob() {
        TPreviewImageWindow& review = openOnTheSitting();
        getMyInputPrefs()->schoolPhotographyMode = 1;
        gIsSpecialDbMode = true;
        EXPECT_TRUE(review.SetForNewCustomer("BOB"));
        vorn::test::processEvents();
        return review;
    }

    static std::vector<std::string> listed() {
        std::vector<std::string> names;
        TVORNFileHandler* handler = getCurrentInputHandler();
        for (long n = 1; handler && n <= handler->GetNumberOfFiles(); ++n)
            names.push_back(handler->GetImage(n)->GetFileName().toUtf8());
        return names;
    }
    static std::string student() { return getCurrentCameraHandler()->GetCurrentStudent().toUtf8(); }

    tInputPrefs fSavedInput;
};

TEST_F(ReviewCustomersTest, NextAndPreviousStepThroughTheFoldersCustomers) {
    TPreviewImageWindow& review = openOnBob();
    ASSERT_NE(getCurrentCameraHandler(), nullptr);
    EXPECT_EQ(listed(), (std::vector<std::string>{"BOB_0001.jpg", "BOB_0002.jpg"}));
    EXPECT_EQ(review.GetShownPosition(), 1);

    EXPECT_TRUE(vorn::test::chooseMenuCommand(cNextCustomer));
    EXPECT_EQ(student(), "CAT");
    EXPECT_EQ(listed(), std::vector<std::string>{"CAT_0001.jpg"});
    EXPECT_EQ(review.GetShownPosition(), 1);
    EXPECT_EQ(label(*review.GetPreviewMainView(kSingleImageReviewMode)), "CAT_0001.jpg   (1 of 1)");
    if (TThumbnailStripWindow* strip = findThumbnailStrip()) {
        EXPECT_EQ(strip->GetPages().GetCount(), 1);
    }

    // Past the last customer: asked, and round to the first on its first button.
    THeadlessAlerts::shared().queueAnswer(1069, 1);
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cNextCustomer));
    EXPECT_EQ(student(), "ANN");
    EXPECT_EQ(listed(), std::vector<std::string>{"ANN_0001.jpg"});
    screenshot(review, "review-next-customer");

    // Before the first there is none: nothing changes.
    EXPECT_FALSE(review.GetPreviousCustomer());
    EXPECT_EQ(student(), "ANN");
    EXPECT_TRUE(review.GetNextCustomer());
    EXPECT_TRUE(review.GetPreviousCustomer());
    EXPECT_EQ(student(), "ANN");

    // Past the last customer with the other answer: the customer stays.
    ASSERT_TRUE(review.SetForNewCustomer("CAT"));
    THeadlessAlerts::shared().queueAnswer(1069, 2);
    EXPECT_FALSE(review.GetNextCustomer());
    EXPECT_EQ(student(), "CAT");
}

TEST_F(ReviewCustomersTest, TheStepsAreOffOutsideTheCustomerMode) {
    TPreviewImageWindow& review = openOnBob();
    struct tCase {
        const char* name;
        SInt16 school;
        bool special;
    };
    for (const tCase& c : {tCase{"not school photography", 0, true}, tCase{"no special database mode", 1, false}}) {
        getMyInputPrefs()->schoolPhotographyMode = c.school;
        gIsSpecialDbMode = c.special;
        EXPECT_FALSE(vorn::test::chooseMenuCommand(cNextCustomer)) << c.name << ": disabled";
        EXPECT_FALSE(vorn::test::chooseMenuCommand(cPreviousCustomer)) << c.name << ": disabled";
    }
    getMyInputPrefs()->schoolPhotographyMode = 0;
    EXPECT_FALSE(review.GetNextCustomer());
    EXPECT_EQ(student(), "BOB");
}

} // namespace
