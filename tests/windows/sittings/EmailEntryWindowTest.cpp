// The customer's e-mail entry: Next only past a valid address, Previous back without a check,
// Clear empties the address; OK asks the customer to confirm each address and whether another
// follows; Cancel on a later record offers the addresses before it; without the station's
// location number nothing is asked.

#include "windows/sittings/EmailEntryWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/InternetUploadSettings.h"
#include "windows/sittings/SittingViewClasses.h"
#include "support/FakeDisplays.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <QSize>

namespace {

using vorn::test::whilePosed;

class EmailEntryWindow : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerSittingViewClasses();
        // The location number is a global setting, and enterEmailAddresses asks nothing while it
        // is 0. So 12 goes in for the tests and the earlier value comes back in TearDown.
        fLocationBefore = getMyInternetUploadPrefs()->locationNumber;
        getMyInternetUploadPrefs()->locationNumber = 12;
        THeadlessAlerts::shared().reset();
    }
    void TearDown() override {
        getMyInternetUploadPrefs()->locationNumber = fLocationBefore;
        THeadlessAlerts::shared().reset();
    }

    // Answers the confirmation of the address with `answer`, after checking what it shows.
    static void confirmNext(const char* answer, std::string firstName, std::string address) {
        // whilePosed queues a step for a coming pose of the window with that identifier, so this
        // has to be called before the press that poses it. The step runs after this function has
        // returned, hence the copies; answer is copied as a pointer and must stay valid, as a
        // string literal does.
        whilePosed(fourCC("emcf"), [=](TWindow& w) {
            EXPECT_EQ(text(w, "frst"), firstName);
            EXPECT_EQ(text(w, "emai"), address);
            press(w, answer);
        });
    }
    // Looks for a part of the text in the parameters of the alerts shown since the last reset,
    // which SetUp makes before each test.
    static bool told(const std::string& what) {
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            for (const std::string& param : alert.paramTexts)
                if (param.find(what) != std::string::npos)
                    return true;
        return false;
    }

    ShownMessages fMessages;
    SInt16 fLocationBefore = 0;

    // A missing view makes both casts yield null, so the caller compares against "(missing)" and
    // fails with a readable message.
    static std::string text(TWindow& window, const char* identifier) {
        TView* view = window.FindSubView(fourCCFromString(identifier));
        if (auto* edit = dynamic_cast<TEditText*>(view))
            return edit->GetText();
        if (auto* label = dynamic_cast<TStaticText*>(view))
            return label->GetText();
        return "(missing)";
    }
    static void type(TWindow& window, const char* field, const std::string& value) {
        auto* edit = findSubViewAs<TEditText>(window, fourCCFromString(field));
        ASSERT_NE(edit, nullptr) << field;
        edit->SetText(value);
    }
    static void press(TWindow& window, const char* button) {
        auto* found = findSubViewAs<TButton>(window, fourCCFromString(button));
        ASSERT_NE(found, nullptr) << button;
        found->Press();
    }
    // Expects the button to exist in the window; a view without a widget counts as disabled.
    static bool enabled(TWindow& window, const char* button) {
        QWidget* widget = widgetOf(*window.FindSubView(fourCCFromString(button)));
        return widget && widget->isEnabled();
    }
};

// The entry is the customer's whole screen, at the station's sizes.
TEST_F(EmailEntryWindow, TheEntryFillsTheDisplay) {
    for (const QSize& size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        // The rectangle runs top, left, bottom, right, so the height is passed before the width.
        CFakeDisplays displays({{{0, 0, SInt32(size.height()), SInt32(size.width())}, "station"}});
        vorn::CInstallations installed;
        installed.Install(gDisplaySource, static_cast<const MDisplaySource*>(&displays));
        QSize filled;
        // Capturing by reference works because the step runs inside enterEmailAddresses, while
        // filled and w are still alive.
        whilePosed(fourCC("emen"), [&](TWindow& w) {
            filled = widgetOf(w)->size();
            press(w, "canc");
        });
        (void)enterEmailAddresses(nullptr, {});
        EXPECT_EQ(filled, size);
    }
}

TEST_F(EmailEntryWindow, TheRecordsAreWalkedOnlyPastValidAddresses) {
    whilePosed(fourCC("emen"), [](TWindow& w) {
        EXPECT_EQ(text(w, "one "), "1 of 6");
        EXPECT_FALSE(enabled(w, "prvs")) << "nothing before the first";
        type(w, "emai", "not an address");
        press(w, "next");
        EXPECT_EQ(text(w, "one "), "1 of 6") << "an invalid address keeps the record";
        type(w, "emai", "anna@example.com");
        press(w, "next");
        EXPECT_EQ(text(w, "one "), "2 of 6");
        EXPECT_EQ(text(w, "emai"), "");
        type(w, "emai", "bert@example.org");
        press(w, "clea");
        EXPECT_EQ(text(w, "emai"), "");
        // Previous goes back to record 1 without checking this address, and the loop below
        // overwrites it as record 2.
        type(w, "emai", "carl@example.org");
        press(w, "prvs");
        EXPECT_EQ(text(w, "emai"), "anna@example.com");
        // From record 1 the loop writes x0 to x5 into records 1 to 6. The first five presses of
        // Next move on; the sixth finds Next disabled, so the entry stays at 6 of 6.
        for (int i = 0; i < 6; ++i) {
            type(w, "emai", "x" + std::to_string(i) + "@example.org");
            press(w, "next");
        }
        EXPECT_EQ(text(w, "one "), "6 of 6");
        EXPECT_FALSE(enabled(w, "next")) << "six at most";
        type(w, "emai", "x5@example.org");
        // The sixth confirmed ends the entry without asking for another.
        confirmNext("ok  ", "", "x5@example.org");
        press(w, "ok  ");
    });
    const auto records = enterEmailAddresses(nullptr, {});
    ASSERT_TRUE(records.has_value());
    // x0 to x4 were passed with Next and just the sixth went through the confirmation, yet the
    // result holds six records from x0 to x5.
    ASSERT_EQ(records->size(), 6u);
    EXPECT_EQ(records->front().address, "x0@example.org");
    EXPECT_EQ(records->back().address, "x5@example.org");

    whilePosed(fourCC("emen"), [](TWindow& w) { press(w, "canc"); });
    // A cancel on the first record gives up the entry, including the record it was opened with.
    EXPECT_FALSE(enterEmailAddresses(nullptr, {{"Anna", "", "anna@example.com"}}).has_value());
}

TEST_F(EmailEntryWindow, EachAddressIsConfirmedAndAnotherOnlyWhenTheCustomerAsks) {
    // Each pose of the entry is answered by the step queued before the last one ended: an empty
    // first address is refused while the entry stays posed; the customer corrects a typo found at the
    // confirmation, asks for a second address and ends with it.
    const auto second = [](TWindow& w) {
        EXPECT_EQ(text(w, "one "), "2 of 6");
        type(w, "emai", "bert@example.org");
        confirmNext("ok  ", "", "bert@example.org");
        whilePosed(fourCC("emmo"), [](TWindow& another) { press(another, "ok  "); });
        press(w, "ok  ");
    };
    // The steps are defined last to first, because a lambda can capture only one that already
    // exists. Read them from the bottom up: the refused empty address, then typo, corrected and
    // second.
    const auto corrected = [second](TWindow& w) {
        EXPECT_EQ(text(w, "one "), "1 of 6") << "a refused confirmation keeps the record";
        type(w, "emai", "anna@example.com");
        // The first name is expected although this step types just the address: what was entered
        // before the refused confirmation has been kept.
        confirmNext("ok  ", "Anna", "anna@example.com");
        whilePosed(fourCC("emmo"), [second](TWindow& another) {
            // Queued from inside the emmo step, so that second answers the pose that "more" brings
            // about and not an earlier one.
            whilePosed(fourCC("emen"), second);
            press(another, "more");
        });
        press(w, "ok  ");
    };
    const auto typo = [corrected](TWindow& w) {
        type(w, "name", "Anna");
        type(w, "emai", "ana@example.com");
        whilePosed(fourCC("emcf"), [corrected](TWindow& confirm) {
            // Refusing the confirmation poses the entry again, so its next step has to be waiting
            // before canc is pressed.
            whilePosed(fourCC("emen"), corrected);
            press(confirm, "canc");
        });
        press(w, "ok  ");
    };
    whilePosed(fourCC("emen"), [typo](TWindow& w) {
        type(w, "emai", "");
        // An unchanged pose number shows that the entry refused the address without closing and
        // being posed again. That is why typo is called directly on the same window and not
        // queued.
        const unsigned long pose = modalPoseNumber(w);
        press(w, "ok  ");
        EXPECT_TRUE(told("Invalid E-mail Address!")) << "refused while the entry is up";
        EXPECT_EQ(modalPoseNumber(w), pose) << "the entry stays so the address is corrected there";
        typo(w);
    });
    const auto records = enterEmailAddresses(nullptr, {});
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0], (tEmailRecord{"Anna", "", "anna@example.com"}));
    EXPECT_EQ((*records)[1].address, "bert@example.org");
}

TEST_F(EmailEntryWindow, CancellingALaterRecordOffersTheAddressesBeforeIt) {
    const std::vector<tEmailRecord> given = {
        {"", "", "a@example.com"}, {"", "", "b@example.com"}, {"", "", "c@example.com"}, {"", "", "d@example.com"}};
    struct tCase {
        const char* name;
        const char* summaryAnswer;
        bool sent;
    };
    for (const tCase& c : {tCase{"sent", "ok  ", true}, tCase{"not sent", "canc", false}}) {
        SCOPED_TRACE(c.name);
        whilePosed(fourCC("emen"), [&c](TWindow& w) {
            // The given addresses are valid, so three presses of Next lead from record 1 to record
            // 4, the one that is cancelled. The summary then lists records 1 to 3; its OK returns
            // those three, its canc returns nothing.
            for (int i = 0; i < 3; ++i)
                press(w, "next");
            EXPECT_EQ(text(w, "one "), "4 of 6");
            whilePosed(fourCC("emsu"), [&c](TWindow& summary) {
                EXPECT_EQ(text(summary, "eml1"), "a@example.com");
                EXPECT_EQ(text(summary, "eml3"), "c@example.com");
                EXPECT_EQ(text(summary, "eml4"), "") << "the record cancelled is not offered";
                vorn::test::CWindowKit(summary).screenshot("email-summary");
                press(summary, c.summaryAnswer);
            });
            press(w, "canc");
        });
        const auto records = enterEmailAddresses(nullptr, given);
        ASSERT_EQ(records.has_value(), c.sent);
        if (c.sent)
            EXPECT_EQ(*records, std::vector<tEmailRecord>(given.begin(), given.begin() + 3));
    }
    // Cancelled on the first record: nothing, and no summary.
    whilePosed(fourCC("emen"), [](TWindow& w) { press(w, "canc"); });
    EXPECT_FALSE(enterEmailAddresses(nullptr, given).has_value());
}

TEST_F(EmailEntryWindow, WithoutALocationNumberNothingIsAskedAndTheSettingsAreOffered) {
    getMyInternetUploadPrefs()->locationNumber = 0;
    // The selected row is global, so it is kept both to compare with and to put back at the end.
    const SInt16 rowBefore = gLastSelectedPreference;
    // Answer 1 leaves the selected preferences row alone; answer 2 further down moves it to the
    // internet upload panel. Both calls end without any records.
    THeadlessAlerts::shared().queueAnswer(kNoLocationNumberAlert, 1);
    EXPECT_FALSE(enterEmailAddresses(nullptr, {}).has_value());
    EXPECT_EQ(gLastSelectedPreference, rowBefore);
    EXPECT_EQ(findWindowByIdentifier(fourCC("emen")), nullptr);

    THeadlessAlerts::shared().queueAnswer(kNoLocationNumberAlert, 2);
    EXPECT_FALSE(enterEmailAddresses(nullptr, {}).has_value());
    EXPECT_EQ(gLastSelectedPreference, getItemNumberFromConstant(kInternetUploadPanel));
    gLastSelectedPreference = rowBefore;
    size_t shown = 0;
    // The comparison adds 1 for a matching alert and 0 for another, so a total of 2 means one such
    // alert for each call.
    for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
        shown += alert.alertID == kNoLocationNumberAlert;
    EXPECT_EQ(shown, 2u);
}

TEST_F(EmailEntryWindow, ConfirmationAndAnotherAddressWindowsLookRight) {
    whilePosed(fourCC("emcf"), [](TWindow& w) {
        vorn::test::CWindowKit(w).screenshot("email-confirm");
        press(w, "ok  ");
    });
    // check4CorrectEmail poses the emcf window itself and turns its OK into true, so the step
    // above has to be queued first.
    EXPECT_TRUE(check4CorrectEmail({"Anna", "Berg", "anna.berg@example.com"}));
    whilePosed(fourCC("emmo"), [](TWindow& w) {
        vorn::test::CWindowKit(w).screenshot("email-another-address");
        press(w, "more");
    });
    std::unique_ptr<TWindow> another = NewTemplateWindowOrNull(kAnotherEmailViewID);
    ASSERT_NE(another, nullptr);
    // This window is posed directly, without the entry around it; the result is the identifier of
    // the button that closed it.
    EXPECT_EQ(PoseModally(*another), fourCC("more"));
}

} // namespace
