/*
 * Tests the table of preference panels and the window that shows them, on the fixture's in-memory
 * store and scripted password dialog. A window test opens the window on a row, acts on it directly
 * or inside a pose, and lets the session turn the dismissing answer into a save or a return to the
 * old values. A change can show up in the live record, the stored values and the count of saves,
 * so the tests compare these separately. The last tests put a digits-only field into the shown
 * panel to make it refuse a value.
 */
#include "PreferencesWindowFixture.h"

#include "windows/framework/Controls.h"
#include "windows/framework/Widgets.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/InputSettings.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <QLayout>
#include <QLineEdit>


namespace vorn::test {
namespace {

constexpr OSType kFactory = fourCC("fact");
constexpr OSType kRevert = fourCC("rvrt");
constexpr OSType kLock = fourCC("lock");

// A panel has a fixed index and a row, its place in the list. The two are different numbers, and
// an index that is not in the list gives row 0.
short rowOf(short index) { return getItemNumberFromConstant(index); }

TEST(PreferencePanels, EveryRowOfTheListNamesAPanelAndBackAgain) {
    const short rows = countPanelRows();
    ASSERT_GT(rows, 1);
    for (short row = 1; row <= rows; ++row) {
        const short index = panelIndexOfRow(row);
        EXPECT_TRUE(isPanelIndex(index)) << "row " << row << " \"" << panelRowText(row) << "\"";
        // Goes from row to index and back, so two rows that share an index would fail here.
        EXPECT_EQ(getItemNumberFromConstant(index), row) << panelRowText(row);
    }
    EXPECT_EQ(GetPrefFromItemText("No Such Panel"), 0);
    EXPECT_EQ(GetPrefFromItemText("Sony"), 0) << "the indent is part of the name";
    // The two leading spaces belong to the name: with them the text finds index 11, without them
    // 0, which means no panel.
    EXPECT_EQ(GetPrefFromItemText("  Sony"), 11);
    EXPECT_EQ(getItemNumberFromConstant(24), 0) << "Freeze Frame Startup Prefs is not in the list";
    EXPECT_EQ(getItemNumberFromConstant(kEndOfPanels), 0);
}

TEST(PreferencePanels, WhichPanelsMayChangeNow) {
    struct tCase {
        const char* name;
        short index;
        tPanelAvailability now;
        bool available;
    };
    // Going by the cases, the three flags stand for the main window, a review window and colour
    // matching, in that order.
    const tCase cases[] = {
        {"input under the main window", kInputPanel, {true, false, true}, true},
        {"input without the main window", kInputPanel, {false, false, true}, false},
        {"start sitting without the main window", kStartSittingPanel, {false, false, true}, false},
        {"sitting folders always", kSittingFoldersPanel, {false, true, false}, true},
        {"canvases with a review window", kOutputCanvasesPanel, {true, true, true}, false},
        {"canvases without one", kOutputCanvasesPanel, {false, false, true}, true},
        {"colour matching missing", kColorSyncPanel, {true, false, false}, false},
        {"a later panel without the main window", 15, {false, false, true}, true},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(checkIfOptionAvailable(c.index, c.now), c.available) << c.name;
}

TEST_F(PreferencesWindowTest, OpensOnTheRowShownLastAndShowsItsName) {
    const short row = rowOf(15);
    open(row);
    EXPECT_EQ(window().CurrentPanelIndex(), 15);
    EXPECT_EQ(kit().textOf(fourCC("text")), "General Options");
    EXPECT_EQ(kit().viewAs<TPreferencesListView>(fourCC("cate")).GetSelectedItem(), row);
    EXPECT_FALSE(kit().isEnabled(kRevert)) << "nothing changed yet";
    EXPECT_TRUE(kit().isEnabled(kFactory));
}

TEST_F(PreferencesWindowTest, ChoosingARowReplacesThePanelAndIsRememberedForTheNextOpening) {
    open(1);
    const short row = rowOf(kSittingFoldersPanel);
    chooseRow(row);
    EXPECT_EQ(window().CurrentPanelIndex(), kSittingFoldersPanel);
    EXPECT_EQ(gLastSelectedPreference, row);
    EXPECT_TRUE(pose([](CWindowKit& k) { k.click(kOKIdentifier); }));
    // The remembered row is all that carries over, as open makes a new window and drops the old
    // one.
    open(gLastSelectedPreference);
    EXPECT_EQ(window().CurrentPanelIndex(), kSittingFoldersPanel);
}

TEST_F(PreferencesWindowTest, APanelThatMayNotChangeNowHasItsFactorySettingsDisabled) {
    // Without the main window the input panel may not change, while the sitting folders may.
    // Moving between them shows that the button follows the panel and is not set once at opening.
    open(rowOf(kInputPanel), {false, false, true});
    EXPECT_FALSE(kit().isEnabled(kFactory));
    chooseRow(rowOf(kSittingFoldersPanel));
    EXPECT_TRUE(kit().isEnabled(kFactory));
}

TEST_F(PreferencesWindowTest, TheLockAsksThePasswordAndHoldsForTheRun) {
    struct tCase {
        const char* name;
        std::optional<std::string> answer;
        bool locked;
    };
    // The right password has to come last, because the checks after the loop rely on the panel
    // still being locked.
    const tCase cases[] = {
        {"wrong password", std::string("Studio 43"), false},
        {"cancelled", std::nullopt, false},
        {"right password", std::string(kTestPassword), true},
    };
    const short index = 15;
    for (const tCase& c : cases) {
        // A lock outlives the window, so one left by an earlier case is cleared first.
        unlockAllPanels();
        open(rowOf(index));
        // The script holds a single answer. If the dialog were asked again, it would count as a
        // cancel.
        fDialog.answers = {c.answer};
        kit().click(kLock);
        EXPECT_EQ(isPanelLocked(index), c.locked) << c.name;
        EXPECT_EQ(window().LockPictureID(), c.locked ? kLockedPictureID : kOpenPictureID) << c.name;
        EXPECT_EQ(kit().isEnabled(kFactory), !c.locked) << c.name;
        EXPECT_FALSE(kit().isEnabled(kRevert)) << c.name;
        pose([](CWindowKit& k) { k.click(kCancelIdentifier); });
    }
    // Still locked when the window comes back, on another row and back again.
    open(rowOf(index));
    // The last session ended with Cancel and the lock still holds, so it is not among the values a
    // cancel gives back.
    EXPECT_EQ(window().LockPictureID(), kLockedPictureID);
    chooseRow(rowOf(kSittingFoldersPanel));
    // The lock belongs to one panel: another row shows the open picture, and coming back shows the
    // locked one.
    EXPECT_EQ(window().LockPictureID(), kOpenPictureID);
    chooseRow(rowOf(index));
    EXPECT_TRUE(window().CurrentPanel()->IsLocked());
    EXPECT_FALSE(kit().isEnabled(kFactory));
}

TEST_F(PreferencesWindowTest, CancelGivesEveryRecordBackAndLeavesTheStoreAlone) {
    const SInt16 type = getMyInputPrefs()->inputType;
    // A copy of the whole store, so a changed value under another key is noticed as well.
    const auto before = fBackend.saved();
    open(1);
    EXPECT_FALSE(pose([&](CWindowKit& k) {
        getMyInputPrefs()->inputType = SInt16(type + 1); // as a panel's store would
        k.click(kCancelIdentifier);
    }));
    EXPECT_EQ(getMyInputPrefs()->inputType, type);
    // The count catches a save that wrote the same values again, which comparing the contents
    // alone would miss.
    EXPECT_EQ(savesSinceOpen(), 0);
    EXPECT_EQ(fBackend.saved(), before);
}

TEST_F(PreferencesWindowTest, OKSavesEveryRecordOnce) {
    const SInt16 type = getMyInputPrefs()->inputType;
    open(1);
    EXPECT_TRUE(pose([&](CWindowKit& k) {
        getMyInputPrefs()->inputType = SInt16(type + 1);
        k.key(Qt::Key_Return);
    }));
    EXPECT_EQ(savesSinceOpen(), 1);
    // Puts the old value back in memory first. Without this the last check would pass on the value
    // still in the record, even if nothing had been stored.
    getMyInputPrefs()->inputType = type;
    ReadPreferences();
    EXPECT_EQ(getMyInputPrefs()->inputType, type + 1) << "read back from the store";
}

TEST_F(PreferencesWindowTest, EveryListedPanelOpens) {
    open(1);
    for (short row = 1; row <= countPanelRows(); ++row) {
        chooseRow(row);
        // Stops at the first row without a panel and names it, before the window is used further.
        ASSERT_NE(window().CurrentPanel(), nullptr) << panelRowText(row);
        EXPECT_EQ(window().CurrentPanelIndex(), panelIndexOfRow(row)) << panelRowText(row);
    }
    chooseRow(1);
    kit().screenshot("preferences-window");
}

} // namespace
} // namespace vorn::test

namespace vorn::test {
namespace {

// A field that refuses any text but digits, placed into the panel shown.
class TDigitsOnlyText final : public TEditText {
public:
    // Gives 0 when no character falls outside the digits. "12a" stops at the "a" and gives 1, and
    // an empty text is accepted.
    short GetValidationError() override {
        const std::string text = GetText();
        return text.find_first_not_of("0123456789") == std::string::npos ? 0 : 1;
    }
    std::string GetValidationMessage(short) override { return "Copies: type a whole number."; }
};

// The field goes into the panel shown at the time of the call, so the window must be open and the
// row chosen before it.
TEditText& addDigitsField(TPreferencesWindow& window) {
    TPreferencesView& panel = *window.CurrentPanel();
    auto field = std::make_unique<TDigitsOnlyText>();
    field->SetIdentifier(fourCC("copy"));
    auto* edit = new QLineEdit;
    // Adding the edit to the layout makes the panel's widget its parent, and Qt deletes it with
    // that parent. Nothing here may delete it.
    widgetOf(panel)->layout()->addWidget(edit);
    field->SetWidgetObject(edit);
    // The panel takes over the view and the local pointer is empty from here on, so later code
    // uses the returned reference.
    auto& added = static_cast<TEditText&>(*panel.AddSubView(std::move(field)));
    // Called by hand, once the view has its identifier, its widget and its place in the panel.
    added.DoPostCreate();
    return added;
}

TEST_F(PreferencesWindowTest, ARefusedValueIsNamedBesideItsFieldAndNothingIsWritten) {
    const SInt16 type = getMyInputPrefs()->inputType;
    open(getItemNumberFromConstant(15));
    TEditText& field = addDigitsField(window());
    const short row = gLastSelectedPreference;
    EXPECT_FALSE(pose([&](CWindowKit& k) {
        getMyInputPrefs()->inputType = SInt16(type + 1);
        k.type(fourCC("copy"), "12a");
        // The refused OK leaves the window up, so the steps below still run in the same pose.
        k.click(kOKIdentifier);
        EXPECT_EQ(window().ShownRefusal(), "Copies: type a whole number.") << "OK refused";
        // Choosing another row is refused too, and the panel, the remembered row and the selection
        // in the list must all stay where they were.
        chooseRow(getItemNumberFromConstant(kSittingFoldersPanel));
        EXPECT_EQ(window().CurrentPanelIndex(), 15) << "the panel stays while it refuses";
        EXPECT_EQ(gLastSelectedPreference, row);
        EXPECT_EQ(k.viewAs<TPreferencesListView>(fourCC("cate")).GetSelectedItem(), row);
        // Asks the window for its focus widget, since hasFocus would also depend on the window
        // being the active one.
        EXPECT_EQ(widgetOf(field)->window()->focusWidget(), widgetOf(field)) << "the refused field takes the keys";
        k.screenshot("preferences-refusal");
        // Cancel has to close the window although the field still holds a refused text.
        k.click(kCancelIdentifier);
    }));
    EXPECT_EQ(savesSinceOpen(), 0);
    EXPECT_EQ(getMyInputPrefs()->inputType, type);
}

TEST_F(PreferencesWindowTest, ACorrectedValueLetsTheWindowClose) {
    open(getItemNumberFromConstant(15));
    addDigitsField(window());
    EXPECT_TRUE(pose([&](CWindowKit& k) {
        k.type(fourCC("copy"), "x");
        k.click(kOKIdentifier);
        EXPECT_FALSE(window().ShownRefusal().empty());
        // Takes the "x" away again. Otherwise the field would read "x2" and the second OK would be
        // refused as well.
        k.key(Qt::Key_Backspace);
        k.type(fourCC("copy"), "2");
        k.click(kOKIdentifier);
    }));
    // OK was clicked twice but there is one save, so the refused click wrote nothing.
    EXPECT_EQ(savesSinceOpen(), 1);
}

} // namespace
} // namespace vorn::test
