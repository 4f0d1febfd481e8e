/*
 * Checks the editing of predefined texts and labels, first in the editor windows alone and then
 * through the preferences panel. In the first test one handler serves the cases in turn: a window
 * is posed, its answer goes through takePredefinedTextsAnswer, and entry 20 is read back from the
 * handler. In the second the editor opens on top of the posed preferences window, and its text may
 * reach the store only when that outer window is confirmed.
 */
#include "windows/preferences/PredefinedTextsWindows.h"

#include "PreferencesWindowFixture.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "settings/PredefinedTexts.h"

#include <QTimer>

namespace vorn::test {
namespace {

constexpr OSType kEditTexts = fourCC("edst");

// Reads the entry from the settings and not from a window. A failed read gives an empty string,
// the same as an entry stored empty.
std::string storedText(short entry) {
    tPredefinedStrings stored;
    if (!readPredefinedStringsSettings(&stored, entry))
        return {};
    return stored.text.toUtf8();
}

// Answers the editor window the panel poses next: `entry`'s field becomes `text`, then OK.
void answerNextEditor(short entry, std::string text) {
    QTimer::singleShot(0, [entry, text] {
        TWindow* editor = frontWindow();
        // A fatal assertion leaves just this lambda, so the lines below are skipped but the test
        // itself goes on.
        ASSERT_NE(dynamic_cast<TEditPredefinedTextsWindow*>(editor), nullptr);
        findSubViewAs<TEditText>(*editor, predefinedFieldIdentifier(entry))->SetText(text);
        findSubViewAs<TButton>(*editor, kOKIdentifier)->Press();
    });
}

TEST(PredefinedTextsWindows, ShowTheEntriesAndGiveTheConfirmedFieldsToTheHandler) {
    ensureWidgetApplication();
    TPredefinedStringHandler handler;
    // The handler is a local destroyed at the end of the test, so saving on deletion is switched
    // off before a case changes it.
    handler.SetSaveOnDelete(false);
    struct tCase {
        const char* name;
        PredefinedSheetKind kind;
        std::string typed;
        OSType dismisser;
        std::string expected;
    };
    // The order matters: the cancelled case expects the text confirmed by the case before it. In
    // the label case 30 characters are typed and 25 are kept.
    const tCase cases[] = {
        {"a text confirmed", PredefinedSheetKind::texts, "Class of 2026", kOKIdentifier, "Class of 2026"},
        {"a text cancelled", PredefinedSheetKind::texts, "Never", kCancelIdentifier, "Class of 2026"},
        {"a label stops at 25", PredefinedSheetKind::labels, std::string(30, 'x'), kOKIdentifier, std::string(25, 'x')},
    };
    for (const tCase& c : cases) {
        CWindowKit kit(NewPredefinedTextsWindow(c.kind, handler));
        auto& window = static_cast<TEditPredefinedTextsWindow&>(kit.window());
        // The texts window captions each field with its label, the labels window with its number.
        EXPECT_EQ(kit.textOf(predefinedCaptionIdentifier(3)), "Label 3:") << c.name;
        const OSType field = predefinedFieldIdentifier(20);
        const OSType answer = kit.poseModally([&](CWindowKit& k) {
            k.widget(field).setFocus();
            // Entry 20 can already hold the text of an earlier case, so the field is emptied first
            // and the result is the typed text alone.
            findSubViewAs<TEditText>(window, field)->SetText("");
            k.type(field, c.typed);
            k.click(c.dismisser);
        });
        takePredefinedTextsAnswer(window, answer, handler);
        Str255 got;
        if (c.kind == PredefinedSheetKind::texts)
            handler.GetString(20, got);
        else
            handler.GetLabel(20, got);
        EXPECT_EQ(got.toUtf8(), c.expected) << c.name;
        kit.screenshot(c.kind == PredefinedSheetKind::texts ? "predefined-texts-window" : "predefined-labels-window");
    }
}

TEST_F(PreferencesWindowTest, TextsEditedInThePanelAreStoredOnlyWhenTheWindowIsConfirmed) {
    struct tCase {
        const char* name;
        OSType dismisser;
        bool stored;
    };
    const tCase cases[] = {
        {"Cancel", kCancelIdentifier, false},
        {"OK", kOKIdentifier, true},
    };
    for (const tCase& c : cases) {
        const std::string before = storedText(1);
        // The case name makes the two texts differ, so what one case leaves behind can't satisfy
        // the other.
        const std::string typed = std::string("Senior Prom ") + c.name;
        open(getItemNumberFromConstant(kEditableTextPanel));
        // Counted after the window has opened, so that writes made while setting up don't enter
        // the difference.
        const int saves = fBackend.saveCount();
        const bool confirmed = pose([&](CWindowKit& k) {
            // Queued first, because the click on the next line brings up the editor that this
            // answers.
            answerNextEditor(1, typed);
            k.click(kEditTexts);
            EXPECT_EQ(fBackend.saveCount(), saves) << c.name << ": nothing written before the window is confirmed";
            EXPECT_TRUE(k.isEnabled(fourCC("rvrt"))) << c.name;
            k.screenshot("preferences-editable-text");
            k.click(c.dismisser);
        });
        EXPECT_EQ(confirmed, c.stored) << c.name;
        EXPECT_EQ(storedText(1), c.stored ? typed : before) << c.name;
        EXPECT_EQ(fBackend.saveCount() - saves, c.stored ? 1 : 0) << c.name << ": one write at OK";
    }
}

} // namespace
} // namespace vorn::test
