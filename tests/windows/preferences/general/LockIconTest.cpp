// The lock button of the preferences window shows the picture of the shown panel's lock state:
// 1214 open, 1215 locked, following the password-guarded toggle.
#include "windows/preferences/PreferencesWindowFixture.h"

#include "windows/framework/Icons.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/PreferencePanels.h"
#include "windows/preferences/general/GeneralPanelViewClasses.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

constexpr short kGeneralOptionsPanel = 15;

class LockIcon : public vorn::test::PreferencesWindowTest {
protected:
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerGeneralPanelViewClasses();
    }
    // The picture the lock button shows, at the resolution it was drawn at.
    QImage shownPicture() {
        // The cast is unchecked, so the view with the id "lock" has to be a QPushButton.
        auto& button = static_cast<QPushButton&>(kit().widget(fourCC("lock")));
        // Asks for 32 by 32 points at a ratio of 2, that is up to 64 by 64 pixels. Both this image
        // and the one from picture() are converted to the same format, since QImage counts images
        // of different formats as unequal.
        QImage shown =
            button.icon().pixmap(QSize(32, 32), 2.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(1.0);
        return shown;
    }
    static QImage picture(short id) { return iconResource(id).convertToFormat(QImage::Format_ARGB32_Premultiplied); }
};

TEST_F(LockIcon, FollowsTheLockOfTheShownPanel) {
    // Asserted first, because the picture comparisons below would prove nothing if the resources
    // were absent.
    ASSERT_TRUE(hasIconResource(kOpenPictureID));
    ASSERT_TRUE(hasIconResource(kLockedPictureID));
    struct tStep {
        const char* name;
        std::optional<std::string> password;
        short picture;
    };
    open(getItemNumberFromConstant(kGeneralOptionsPanel));
    EXPECT_EQ(shownPicture(), picture(kOpenPictureID));
    // Each step starts from the lock state the one before it left, so the order of the rows is
    // part of the test.
    for (const tStep& step : {tStep{"wrong password keeps it open", "nope", kOpenPictureID},
                              tStep{"right password locks", vorn::test::kTestPassword, kLockedPictureID},
                              tStep{"cancelled password keeps it locked", std::nullopt, kLockedPictureID},
                              tStep{"right password opens", vorn::test::kTestPassword, kOpenPictureID}}) {
        SCOPED_TRACE(step.name);
        fDialog.answers.push_back(step.password);
        kit().click(fourCC("lock"));
        // Checks the id the window reports and then the pixels on the button, as either could
        // change without the other.
        EXPECT_EQ(window().LockPictureID(), step.picture);
        EXPECT_EQ(shownPicture(), picture(step.picture));
    }
}

TEST_F(LockIcon, ALockedPanelShowsLockedWhenComeBackTo) {
    setPanelLocked(kGeneralOptionsPanel, true);
    open(getItemNumberFromConstant(kGeneralOptionsPanel));
    EXPECT_EQ(shownPicture(), picture(kLockedPictureID));
    kit().screenshot("preferences-locked-panel");
    // Goes to an unlocked panel in the same window, so the picture must follow the panel shown and
    // not the last one drawn.
    chooseRow(getItemNumberFromConstant(kEditableTextPanel));
    EXPECT_EQ(shownPicture(), picture(kOpenPictureID));
    chooseRow(getItemNumberFromConstant(kGeneralOptionsPanel));
    EXPECT_EQ(shownPicture(), picture(kLockedPictureID));
}

} // namespace
