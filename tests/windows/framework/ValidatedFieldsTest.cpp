/*
 * Covers edit fields that check their own text: what each accepts, which error code it gives, how
 * it rewrites an accepted entry and how a window uses the checks before it closes. All the fields
 * sit in one form, which also supplies their limits, formats and starting values. A table of
 * entries tests the fields one at a time, and the later tests follow focus changes, events, beeps
 * and the modal OK and Cancel paths. Expected texts depend on the default locale, which the
 * fixture sets for the suite. Alerts are recorded, so tests can compare the exact messages.
 */
#include "windows/framework/ValidatedFields.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/FieldValidation.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/RecordingAlerts.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QWidget>

#include <string>
#include <vector>

using vorn::test::CWindowKit;

namespace {

// The expectations below rest on these properties: the price runs from 0 to 100 and starts at
// 12.5, the copies run from 1 to 99, and the menu name starts as "Portraits". The customer field
// starts empty, which it refuses, so a test that wants OK to succeed must fill it first.
// Identifiers have four characters, so "ok  " needs its two trailing spaces.
constexpr const char* kFieldsWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="flds">
  <property name="windowTitle"><string>Order Details</string></property>
  <property name="vornClass" stdset="0"><string>TFieldsWindow</string></property>
  <layout class="QFormLayout" name="form">
   <item row="0" column="0"><widget class="QLabel" name="l1"><property name="text"><string>Price:</string></property></widget></item>
   <item row="0" column="1"><widget class="QLineEdit" name="pric">
     <property name="vornClass" stdset="0"><string>TFloatText</string></property>
     <property name="minimum" stdset="0"><double>0</double></property>
     <property name="maximum" stdset="0"><double>100</double></property>
     <property name="format" stdset="0"><string>##0.00</string></property>
     <property name="value" stdset="0"><double>12.5</double></property></widget></item>
   <item row="1" column="0"><widget class="QLabel" name="l2"><property name="text"><string>Size:</string></property></widget></item>
   <item row="1" column="1"><widget class="QLineEdit" name="smal">
     <property name="vornClass" stdset="0"><string>TFloatText</string></property>
     <property name="format" stdset="0"><string>#0</string></property></widget></item>
   <item row="2" column="0"><widget class="QLabel" name="l3"><property name="text"><string>Date:</string></property></widget></item>
   <item row="2" column="1"><widget class="QLineEdit" name="date">
     <property name="vornClass" stdset="0"><string>TDateText</string></property></widget></item>
   <item row="3" column="0"><widget class="QLabel" name="l4"><property name="text"><string>Time:</string></property></widget></item>
   <item row="3" column="1"><widget class="QLineEdit" name="time">
     <property name="vornClass" stdset="0"><string>TTimeText</string></property></widget></item>
   <item row="4" column="0"><widget class="QLabel" name="l5"><property name="text"><string>Sitting at:</string></property></widget></item>
   <item row="4" column="1"><widget class="QLineEdit" name="spec">
     <property name="vornClass" stdset="0"><string>TSpecialTimeText</string></property>
     <property name="wantSeconds" stdset="0"><bool>true</bool></property></widget></item>
   <item row="5" column="0"><widget class="QLabel" name="l6"><property name="text"><string>Name:</string></property></widget></item>
   <item row="5" column="1"><widget class="QLineEdit" name="name">
     <property name="vornClass" stdset="0"><string>TNameEditText</string></property></widget></item>
   <item row="6" column="0"><widget class="QLabel" name="l7"><property name="text"><string>Customer:</string></property></widget></item>
   <item row="6" column="1"><widget class="QLineEdit" name="nemp">
     <property name="vornClass" stdset="0"><string>TNoEmptyStringEditText</string></property></widget></item>
   <item row="7" column="0"><widget class="QLabel" name="l8"><property name="text"><string>Menu name:</string></property></widget></item>
   <item row="7" column="1"><widget class="QLineEdit" name="ndsh">
     <property name="vornClass" stdset="0"><string>TNoDashEditText</string></property>
     <property name="text"><string>Portraits</string></property></widget></item>
   <item row="8" column="0"><widget class="QLabel" name="l9"><property name="text"><string>Copies:</string></property></widget></item>
   <item row="8" column="1"><widget class="QLineEdit" name="copy">
     <property name="vornClass" stdset="0"><string>TCheckNumberText</string></property>
     <property name="minimum" stdset="0"><number>1</number></property>
     <property name="maximum" stdset="0"><number>99</number></property>
     <property name="text"><string>1</string></property></widget></item>
   <item row="9" column="1"><layout class="QHBoxLayout" name="buttons">
     <item><widget class="QPushButton" name="canc"><property name="text"><string>&amp;Cancel</string></property></widget></item>
     <item><widget class="QPushButton" name="ok  "><property name="text"><string>&amp;OK</string></property><property name="default"><bool>true</bool></property></widget></item>
   </layout></item>
  </layout>
 </widget>
</ui>
)";

// Records the events the fields send.
class TFieldsWindow : public TWindow {
public:
    // Only events numbered 500 or higher that come from a view are logged, which keeps
    // lower-numbered traffic out of the exact comparisons. Every event is still passed to the base
    // class.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override {
        if (auto* view = dynamic_cast<TView*>(source); view && eventNumber >= 500)
            fSeen.emplace_back(eventNumber, fourCCToString(view->GetIdentifier()));
        TWindow::DoEvent(eventNumber, source);
    }
    std::vector<std::pair<EventNumber, std::string>> fSeen;
};

class ValidatedFieldsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerViewClass<TFieldsWindow>("TFieldsWindow");
        // Dates, times and the grouping comma are read by the default locale, so the table holds
        // only for US English. It is set before any test builds its window.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Puts the system's locale back as the default, so that later suites do not run with the one
    // chosen here.
    static void TearDownTestSuite() { QLocale::setDefault(QLocale::system()); }

    // The parameter is an array of five characters, four plus the terminating null, so an
    // identifier of the wrong length does not compile.
    template <class Field> Field& field(const char (&id)[5]) { return kit.viewAs<Field>(fourCC(id)); }
    TFieldsWindow& window() { return dynamic_cast<TFieldsWindow&>(kit.window()); }

    CWindowKit kit{NewWindowFromDesigner(kFieldsWindow)};
    CRecordingAlerts fAlerts;
};

struct tEntryCase {
    const char* label;
    const char* field;
    const char* typed;
    // Zero means accepted. The other codes have meaning only together with the field's class.
    short code;
    const char* shownAfter; // null: as typed
};

class FieldEntries : public ValidatedFieldsTest, public testing::WithParamInterface<tEntryCase> {};

// The text is compared after the check because an accepted entry may be rewritten: "3" in the
// price field reads "3.00" afterwards. A refused entry must stay exactly as typed, so the user can
// correct it. Each refusal must also have a message to show.
TEST_P(FieldEntries, AcceptOrRefuseWithTheirCode) {
    const tEntryCase& c = GetParam();
    auto& edit = kit.viewAs<TEditText>(fourCCFromString(c.field));
    edit.SetText(c.typed);
    EXPECT_EQ(edit.GetValidationError(), c.code);
    EXPECT_EQ(edit.GetText(), c.shownAfter ? c.shownAfter : c.typed);
    if (c.code != 0) {
        EXPECT_FALSE(edit.GetValidationMessage(c.code).empty());
    }
}

// The same code can mean different things: text that is not a number gives 1 in the price field
// but 4 in the copies field, where 4 in a real number field means that its format has no room. For
// example "123" does not fit the two places of "#0", while "12.4" is shown as "12". A comma is
// taken as a grouping mark even in an odd place, so "1,5" becomes 15.00. A number too long for a
// 64-bit integer is still reported as above the maximum, not as unreadable.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldEntries,
    testing::Values(
        // A real number from 0 to 100, shown as ##0.00.
        tEntryCase{"PriceRewrittenInItsFormat", "pric", "3", 0, "3.00"},
        tEntryCase{"PriceAtTheMaximum", "pric", "100", 0, "100.00"},
        tEntryCase{"PriceAtTheMinimum", "pric", "0", 0, "0.00"},
        tEntryCase{"PriceAboveTheMaximum", "pric", "100.01", 3, nullptr},
        tEntryCase{"PriceBelowTheMinimum", "pric", "-0.01", 2, nullptr},
        tEntryCase{"PriceNotANumber", "pric", "twelve", 1, nullptr}, tEntryCase{"PriceEmpty", "pric", "", 1, nullptr},
        tEntryCase{"PriceBestGuessTaken", "pric", "+7", 0, "7.00"},
        tEntryCase{"PriceGroupedOddlyTaken", "pric", "1,5", 0, "15.00"},
        tEntryCase{"SizeTooLargeForItsFormat", "smal", "123", 4, nullptr},
        tEntryCase{"SizeFits", "smal", "12.4", 0, "12"},
        // Dates and times in the locale's short forms.
        tEntryCase{"DateShort", "date", "12/13/26", 0, "12/13/26"},
        tEntryCase{"DateFourDigitYear", "date", "12/13/2026", 0, "12/13/26"},
        tEntryCase{"DateLongFormRefused", "date", "Sunday, December 13, 2026", 1, nullptr},
        tEntryCase{"DateOtherOrderRefused", "date", "13/12/26", 1, nullptr},
        tEntryCase{"DateEmpty", "date", "", 1, nullptr}, tEntryCase{"Time", "time", "2:05 PM", 0, "2:05 PM"},
        tEntryCase{"TimeWithSecondsShownWithout", "time", "2:05:30 PM", 0, "2:05 PM"},
        tEntryCase{"TimeOfAnotherLocale", "time", "14:05", 1, nullptr},
        // Names.
        tEntryCase{"NameWithApostrophe", "name", "O'Brien", 1, nullptr},
        tEntryCase{"NameEmptyAccepted", "name", "", 0, nullptr},
        tEntryCase{"NamePlain", "name", "Ann-Marie", 0, nullptr},
        tEntryCase{"NotEmptyRefusesEmpty", "nemp", "", 6, nullptr},
        tEntryCase{"NotEmptyTakesASpace", "nemp", " ", 0, nullptr}, tEntryCase{"NoDashEmpty", "ndsh", "", 1, nullptr},
        tEntryCase{"NoDashLeadingDash", "ndsh", "-Portraits", 1, nullptr},
        tEntryCase{"NoDashOnlyADash", "ndsh", "-", 1, nullptr},
        tEntryCase{"NoDashInside", "ndsh", "Class-4B", 0, nullptr},
        tEntryCase{"NoDashAfterASpace", "ndsh", " -", 0, nullptr},
        // Whole numbers from 1 to 99.
        tEntryCase{"CopiesLowest", "copy", "1", 0, nullptr}, tEntryCase{"CopiesHighest", "copy", "99", 0, nullptr},
        tEntryCase{"CopiesSpaced", "copy", " 42 ", 0, nullptr}, tEntryCase{"CopiesBelow", "copy", "0", 2, nullptr},
        tEntryCase{"CopiesNegative", "copy", "-5", 2, nullptr}, tEntryCase{"CopiesAbove", "copy", "100", 3, nullptr},
        tEntryCase{"CopiesFarAbove", "copy", "99999999999999999999999", 3, nullptr},
        tEntryCase{"CopiesNotWhole", "copy", "1.5", 4, nullptr}, tEntryCase{"CopiesLetters", "copy", "12a", 4, nullptr},
        tEntryCase{"CopiesEmpty", "copy", "", 4, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ValidatedFieldsTest, RealNumbersAreClampedIntoTheirBoundsAtOnce) {
    auto& price = field<TFloatText>("pric");
    EXPECT_EQ(price.GetValue(), 12.5); // from the resource
    EXPECT_EQ(price.GetText(), "12.50");
    // A value out of bounds is not a failure: 150 is lowered to 100 and the call still returns
    // true.
    EXPECT_TRUE(price.SetValue(150));
    EXPECT_EQ(price.GetValue(), 100);
    EXPECT_EQ(price.GetText(), "100.00");
    // Narrowing a limit moves the current value at once, here from 100 down to 50.
    price.SetMax(50);
    EXPECT_EQ(price.GetValue(), 50);
    // The maximum is raised again first, because a minimum of 60 would otherwise lie above it.
    // Raising it does not bring the earlier value back.
    price.SetMax(100);
    price.SetMin(60); // above the value: raises it
    EXPECT_EQ(price.GetValue(), 60);
    EXPECT_EQ(price.GetText(), "60.00");
    // A format that cannot be used is refused and the old one stays in force. A usable one redraws
    // the value straight away, so 60.00 becomes 60.0.
    EXPECT_FALSE(price.SetFormat("no places"));
    EXPECT_EQ(price.GetFormat(), "##0.00");
    EXPECT_TRUE(price.SetFormat("#0.0"));
    EXPECT_EQ(price.GetText(), "60.0");
    auto& size = field<TFloatText>("smal");
    // The form sets no limits for this field, so 1000 is refused for its four digits and not
    // lowered to fit.
    EXPECT_FALSE(size.SetValue(1000)); // the format cannot show it: nothing changes
    EXPECT_EQ(size.GetValue(), 0);
    EXPECT_EQ(size.GetText(), "0");
}

TEST_F(ValidatedFieldsTest, LeavingARealNumberRewritesAValidEntryAndTellsTheWindow) {
    // Typing adds to the existing text, so the starting "12.50" has to be removed for the entry to
    // be just "3".
    field<TFloatText>("pric").SetText("");
    kit.type(fourCC("pric"), "3");
    kit.widget(fourCC("name")).setFocus(); // leaves the field
    // Leaving the field is what triggers the check, and the events are processed before its
    // effects are read.
    vorn::test::processEvents();
    EXPECT_EQ(kit.textOf(fourCC("pric")), "3.00");
    EXPECT_EQ(field<TFloatText>("pric").GetValue(), 3);
    ASSERT_EQ(window().fSeen.size(), 1u);
    EXPECT_EQ(window().fSeen[0], std::make_pair(EventNumber(mFloatTextLeft), std::string("pric")));

    // The field now reads "3.00", so the added letter makes an entry that is not a number.
    kit.type(fourCC("pric"), "x"); // "3.00x"
    kit.widget(fourCC("name")).setFocus();
    vorn::test::processEvents();
    EXPECT_EQ(kit.textOf(fourCC("pric")), "3.00x"); // left as typed
    // The value keeps the last accepted number while the text shows the refused entry, so the two
    // can differ until it is corrected.
    EXPECT_EQ(field<TFloatText>("pric").GetValue(), 3);
    // Still the one event from the first time: a refused entry is not reported as left.
    EXPECT_EQ(window().fSeen.size(), 1u);
}

TEST_F(ValidatedFieldsTest, ATimeTypedIntoASpecialTimeFieldKeepsItsDate) {
    auto& sitting = field<TSpecialTimeText>("spec");
    // The field shows only a time, so the date is given separately. The value read later joins the
    // two: 1 June 2026 at 9:30.
    sitting.SetCurrentDate(QDate(2026, 6, 1));
    sitting.SetText("9:30 AM");
    // The check comes before the value is read, since it is what takes the typed text over.
    EXPECT_EQ(sitting.GetValidationError(), 0);
    EXPECT_EQ(sitting.GetValue(), classicDateTime(QDate(2026, 6, 1), QTime(9, 30)));
    EXPECT_EQ(sitting.GetText(), "9:30:00 AM"); // shown with seconds, as its resource asks
    auto& plain = field<TTimeText>("time");
    plain.SetText("9:30 AM");
    EXPECT_EQ(plain.GetValidationError(), 0);
    // A plain time field has no date to keep, so its value falls on 1 January 1904. Values from
    // the two classes can be compared only with that in mind.
    EXPECT_EQ(plain.GetValue(), classicDateTime(QDate(1904, 1, 1), QTime(9, 30)));
}

TEST_F(ValidatedFieldsTest, EveryWholeNumberCheckBeepsAndTellsTheWindow) {
    auto& copies = field<TCheckNumberText>("copy");
    // The beep counter is shared by the whole program, so it is cleared before the exact count
    // below.
    resetSysBeepCount();
    copies.SetText("5");
    EXPECT_EQ(copies.GetValidationError(), 0);
    copies.SetText("500");
    EXPECT_EQ(copies.GetValidationError(), 3);
    // The accepted 5 and the refused 500 each beep once. The window likewise gets the same event
    // for both, so the event tells it that a check took place, not how it ended.
    EXPECT_EQ(sysBeepCount(), 2);
    const std::pair<EventNumber, std::string> checked{mCheckNumberValidated, "copy"};
    EXPECT_EQ(window().fSeen, (std::vector{checked, checked}));
    // The 99 in the message is the maximum set in the form.
    EXPECT_EQ(copies.GetValidationMessage(3), "The number must be at most 99.");
}

TEST_F(ValidatedFieldsTest, OKIsRefusedWhileAFieldRefusesItsText) {
    // Without this the empty customer field would be refused as well, and the dash could not be
    // tested on its own.
    field<TEditText>("nemp").SetText("Ann");
    field<TEditText>("ndsh").SetText("-Specials");
    bool stillPosing = false;
    const OSType answer = kit.poseModally([&](CWindowKit& k) {
        // The first OK must leave the window up. The state is stored here because it can be
        // observed only while the window is posing.
        k.click(fourCC("ok  "));
        stillPosing = isPosingModally(k.window());
        // Selected for correcting.
        QWidget& dash = k.widget(fourCC("ndsh"));
        // Asks the window for its focus widget instead of asking the field whether it has the
        // focus, which would also require the window to be active.
        EXPECT_EQ(dash.window()->focusWidget(), &dash);
        EXPECT_EQ(dynamic_cast<QLineEdit&>(dash).selectedText(), "-Specials");
        k.viewAs<TEditText>(fourCC("ndsh")).SetText("Specials");
        // With the dash gone the second OK goes through and gives the answer checked below.
        k.click(fourCC("ok  "));
    });
    EXPECT_TRUE(stillPosing);
    EXPECT_EQ(answer, fourCC("ok  "));
    // One message in all: the first click stopped at the dash, and the second raised nothing.
    EXPECT_EQ(fAlerts.fMessages, std::vector<std::string>{"A name cannot begin with a dash (-)."});
}

TEST_F(ValidatedFieldsTest, ReturnValidatesAndCancelDoesNot) {
    // 'nemp' is empty: refused.
    const OSType answer = kit.poseModally([](CWindowKit& k) {
        // Return acts as the default OK button, so it runs the checks and is refused.
        k.key(Qt::Key_Return);
        // Escape ends the window although the empty entry is still there. The single recorded
        // message shows that cancelling ran no check.
        k.key(Qt::Key_Escape);
    });
    EXPECT_EQ(answer, fourCC("canc"));
    EXPECT_EQ(fAlerts.fMessages, std::vector<std::string>{"This entry cannot be empty."});
}

TEST_F(ValidatedFieldsTest, HiddenOrDisabledFieldsDoNotHoldTheWindowBack) {
    // Both fields hold text that they would refuse, one hidden and the other disabled, so the
    // check passes only if it skips them both.
    field<TEditText>("nemp").Show(false);
    field<TEditText>("ndsh").SetText("");
    field<TEditText>("ndsh").SetEnabled(false);
    EXPECT_TRUE(validateWindowFields(kit.window()));
    field<TEditText>("ndsh").SetEnabled(true);
    // The customer field is still hidden, so the one message comes from the menu name, whose text
    // was emptied above.
    EXPECT_FALSE(validateWindowFields(kit.window()));
    EXPECT_EQ(fAlerts.fMessages, std::vector<std::string>{"This entry cannot be empty."});
}

TEST_F(ValidatedFieldsTest, Screenshot) {
    // Fills fields with valid entries so that the picture shows a completed form. The date and
    // time follow the locale set for the suite.
    field<TEditText>("date").SetText("12/13/26");
    field<TEditText>("time").SetText("2:05 PM");
    field<TEditText>("nemp").SetText("Ann Miller");
    kit.screenshot("validated-fields");
}

} // namespace
