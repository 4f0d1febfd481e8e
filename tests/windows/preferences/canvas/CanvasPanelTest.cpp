// The canvas panel inside the preferences window: what it shows of a printer's slots, what it
// takes into them, and what OK stores and Cancel gives back.
#include "windows/preferences/PreferencesWindowFixture.h"

#include "SampleCanvas.h"

#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "preferences/PreferencePanels.h"
#include "settings/CanvasModel.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/PrinterTypes.h"
#include "windows/preferences/canvas/CanvasPanel.h"
#include "windows/preferences/canvas/CanvasViewClasses.h"
#include "support/RecordingAlerts.h"
#include "support/TempDir.h"
#include "utilities/operator/ShownMessages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace {

using vorn::test::CWindowKit;

// This is a panel constant, not a menu position; openPanel() turns it into the item number that
// open() takes.
constexpr short kCanvasPanelIndex = 5;
constexpr SInt16 kType = 7;
// Slots count from 1. A slot other than the first lets the tests tell the current canvas from a
// panel that simply opens on slot 1.
constexpr SInt16 kSlot = 3;

class CanvasPanel : public vorn::test::PreferencesWindowTest {
protected:
    // The printer type, current canvas and table are saved before the sample goes in, because
    // TearDown puts back exactly what was read here.
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerCanvasViewClasses();
        fPrinterType = getMyPrinterType();
        fCurrentCanvas = getCurrentCanvas();
        std::copy_n(canvasTableOf(kType), kCanvasSlotCount, fTable.begin());
        setMyPrinterType(kType);
        slot(kSlot) = sampleCanvas("Wallets", 8);
        SetCurrentCanvas(&slot(kSlot));
        // The store holds the slot too, so that what it holds later tells what was saved.
        myWriteOutputCanvases(false);
    }
    // The table is copied back after the base class has finished, so whatever that step may still
    // do to the slots is overwritten.
    void TearDown() override {
        SetCurrentCanvas(fCurrentCanvas);
        setMyPrinterType(fPrinterType);
        PreferencesWindowTest::TearDown();
        std::copy(fTable.begin(), fTable.end(), canvasTableOf(kType));
    }

    // The number must lie between 1 and kCanvasSlotCount; nothing checks it.
    static tNewCanvasSizesVersion14& slot(SInt16 number) { return canvasTableOf(kType)[number - 1]; }
    void openPanel() { open(getItemNumberFromConstant(kCanvasPanelIndex)); }
    TCanvasPrefs& panel() { return kit().viewAs<TCanvasPrefs>(kPanelIdentifier); }
    // The slot as the store holds it now.
    static tNewCanvasSizesVersion14 storedSlot(SInt16 number) {
        // Reading the store overwrites this printer's whole table, and only the slot asked for
        // gets its values in memory back. Every other slot is left as the store has it, so call
        // this after checking the others.
        const tNewCanvasSizesVersion14 inMemory = slot(number);
        myReadOutputCanvasesForPrinter(kType);
        const tNewCanvasSizesVersion14 stored = slot(number);
        slot(number) = inMemory;
        return stored;
    }

private:
    SInt16 fPrinterType = 0;
    tNewCanvasSizesVersion14* fCurrentCanvas = nullptr;
    std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> fTable{};
};

// Slot 1 has the same name as the current slot 3, so a panel that looked the canvas up by name
// would show the wrong one; the address check catches that. The popup must list every slot, the
// separator in slot 2 included, so that item n is always slot n.
TEST_F(CanvasPanel, ShowsTheCurrentCanvasOfTheCurrentPrinter) {
    slot(1) = sampleCanvas("Wallets", 1); // the same name in an earlier slot
    slot(2) = sampleCanvas("-", 1);
    openPanel();
    EXPECT_EQ(panel().ShownCanvas(), &slot(kSlot));
    EXPECT_EQ(panel().ShownPrinterType(), kType);
    Str255 printer;
    GetStringFromPrinterType(kType, printer);
    EXPECT_EQ(kit().textOf(fourCC("prtr")), printer.toUtf8());
    EXPECT_EQ(kit().viewAs<TPopup>(fourCC("size")).CountItems(), kCanvasSlotCount);
    EXPECT_EQ(kit().viewAs<TPopup>(fourCC("size")).GetItemTexts()[1], kSeparatorSlotText);
    EXPECT_EQ(kit().textOf(fourCC("name")), "Wallets");
    EXPECT_EQ(kit().textOf(fourCC("dpi ")), "314");
    EXPECT_TRUE(kit().viewAs<TCheckBox>(fourCC("use ")).IsOn());
    EXPECT_EQ(kit().textOf(fourCC("file")), "< Please Link A Template Definition >");
    EXPECT_FALSE(kit().isShown(fourCC("spec"))) << "this printer has no media settings per canvas";
    kit().screenshot("canvas-panel");
}

// Every factory arrangement and both toning codes survive a save from the panel.
class PanelKeepsTheLayoutCode : public CanvasPanel, public testing::WithParamInterface<SInt16> {};

TEST_P(PanelKeepsTheLayoutCode, ThroughOKAndTheStore) {
    // Set in memory only, while the store still has the 8 written by SetUp. Finding the new code
    // there afterwards shows that OK saved it.
    slot(kSlot).layoutCode = GetParam();
    openPanel();
    EXPECT_TRUE(pose([](CWindowKit& k) { k.click(fourCC("ok  ")); }));
    EXPECT_EQ(slot(kSlot).layoutCode, GetParam());
    EXPECT_EQ(storedSlot(kSlot).layoutCode, GetParam());
}

INSTANTIATE_TEST_SUITE_P(CanvasPanel, PanelKeepsTheLayoutCode,
                         testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 98,
                                         99));

// The "usep" box belongs to the printer and not to the slot, so its result is read with
// getUsePrinter. The sepia box turns the slot's layout code 8 into 99.
TEST_F(CanvasPanel, OKStoresTheChangedFields) {
    openPanel();
    EXPECT_TRUE(pose([](CWindowKit& k) {
        k.viewAs<TEditText>(fourCC("dpi ")).SetText("250");
        k.viewAs<TEditText>(fourCC("name")).SetText("Wallets 8-up");
        k.viewAs<TCheckBox>(fourCC("cpia")).SetOn(true);
        k.viewAs<TCheckBox>(fourCC("usep")).SetOn(false);
        k.click(fourCC("ok  "));
    }));
    const tNewCanvasSizesVersion14 stored = storedSlot(kSlot);
    EXPECT_EQ(stored.resolution, 250);
    EXPECT_EQ(stored.name, Str31("Wallets 8-up"));
    EXPECT_EQ(stored.layoutCode, 99);
    EXPECT_EQ(getUsePrinter(kType), 0);
}

// Choosing another size writes the typed values into slot 3 before Cancel is pressed. Cancel
// therefore has to undo a change already made in memory, not merely ignore the fields.
TEST_F(CanvasPanel, CancelGivesTheSlotsBackAndLeavesTheStoreAlone) {
    const tNewCanvasSizesVersion14 before = slot(kSlot);
    openPanel();
    EXPECT_FALSE(pose([](CWindowKit& k) {
        k.viewAs<TEditText>(fourCC("dpi ")).SetText("600");
        k.viewAs<TCheckBox>(fourCC("use ")).SetOn(false);
        k.choose(fourCC("size"), 1); // the edited slot takes the values
        k.click(fourCC("canc"));
    }));
    EXPECT_EQ(slot(kSlot), before);
    EXPECT_EQ(savesSinceOpen(), 0);
}

// Typing alone does not change the slot; a popup choice takes all the fields with it. On a change
// of slot the values must go to the slot being left, so 333 lands in slot 3 before slot 1 is
// shown.
TEST_F(CanvasPanel, APopupChoiceKeepsTheValuesTypedSoFar) {
    slot(1) = sampleCanvas("Portrait", 1);
    openPanel();
    kit().viewAs<TEditText>(fourCC("dpi ")).SetText("222");
    kit().viewAs<TCheckBox>(fourCC("mirr")).SetOn(true);
    kit().choose(fourCC("page"), 3);
    EXPECT_EQ(slot(kSlot).resolution, 222);
    EXPECT_EQ(slot(kSlot).mirror, 1);
    EXPECT_EQ(slot(kSlot).pageIndex, 2);

    kit().viewAs<TEditText>(fourCC("dpi ")).SetText("333");
    kit().choose(fourCC("size"), 1);
    EXPECT_EQ(slot(kSlot).resolution, 333);
    EXPECT_EQ(panel().ShownCanvas(), &slot(1));
    EXPECT_EQ(kit().textOf(fourCC("name")), "Portrait");
    EXPECT_EQ(slot(kSlot).layoutCode, 8);
}

// Choosing the printer already shown is no change, so unlike the other popup choices it must not
// take the typed 222.
TEST_F(CanvasPanel, ChoosingTheSamePrinterAgainTakesNothing) {
    openPanel();
    kit().viewAs<TEditText>(fourCC("dpi ")).SetText("222");
    kit().choose(fourCC("prtr"), kit().viewAs<TPopup>(fourCC("prtr")).GetChosenItem());
    EXPECT_EQ(slot(kSlot).resolution, 314);
}

TEST_F(CanvasPanel, AnotherPrinterShowsItsFirstSlot) {
    openPanel();
    Str255 name;
    GetStringFromPrinterType(9, name);
    const std::vector<std::string> printers = kit().viewAs<TPopup>(fourCC("prtr")).GetItemTexts();
    const auto item = std::find(printers.begin(), printers.end(), name.toUtf8());
    // The test stops here if the printer is missing, since the item worked out from the end of the
    // list would not exist.
    ASSERT_NE(item, printers.end());
    // Items count from 1, so a name found at index 4 is item 5.
    kit().choose(fourCC("prtr"), SInt16(item - printers.begin() + 1));
    EXPECT_EQ(panel().ShownPrinterType(), 9);
    EXPECT_EQ(panel().ShownCanvas(), canvasTableOf(9));
    EXPECT_EQ(kit().viewAs<TPopup>(fourCC("size")).GetChosenItem(), 1);
    // Printer type 9 shows the media settings that stay hidden for type 7, so the panel must
    // update this view when the printer changes.
    EXPECT_TRUE(kit().isShown(fourCC("spec")));
}

// Real key strokes are sent to the line edit, because the popup's item has to follow the typing
// itself. The slot keeps its old name until the other values are taken too.
TEST_F(CanvasPanel, TypingANameRetitlesItsSlotAtOnce) {
    openPanel();
    auto& field = dynamic_cast<QLineEdit&>(kit().widget(fourCC("name")));
    field.setFocus();
    // With the old text selected, the first key replaces it and the name does not become
    // "WalletsPassport".
    field.selectAll();
    QTest::keyClicks(&field, "Passport");
    vorn::test::processEvents();
    EXPECT_EQ(kit().viewAs<TPopup>(fourCC("size")).GetItemTexts()[kSlot - 1], "Passport");
    EXPECT_EQ(slot(kSlot).name, Str31("Wallets")) << "the slot takes the name with the other values";
}

// A canvas name goes into menus and file names: "(", ")" and "/" are refused beside the field at
// OK, and the printer popup stays shut until the name is corrected.
TEST_F(CanvasPanel, ANameIsRefusedForTheCharactersThatBreakMenusAndFileNames) {
    struct tCase {
        const char* typed;
        bool refused;
    };
    const char* const kRefusal = "A name cannot contain “(”, “)” or “/”.";
    // Each refused character appears in at least one case, and "(" also stands alone. An empty
    // name is accepted.
    for (const tCase& c : {tCase{"Wallets (8)", true}, tCase{"8x10)", true}, tCase{"5/7", true},
                           tCase{"(", true}, tCase{"Wallets 8-up", false}, tCase{"", false}}) {
        SCOPED_TRACE(c.typed);
        const tNewCanvasSizesVersion14 before = slot(kSlot);
        openPanel();
        CRecordingAlerts alerts;
        const bool confirmed = pose([&](CWindowKit& k) {
            auto& field = dynamic_cast<QLineEdit&>(k.widget(fourCC("name")));
            field.clear();
            k.type(fourCC("name"), c.typed);
            auto& printers = dynamic_cast<QComboBox&>(k.widget(fourCC("prtr")));
            // Opening the printer popup is the first point where a bad name is refused, and it
            // does so with an alert. OK refuses the same name beside the field.
            k.click(fourCC("prtr"));
            EXPECT_EQ(printers.view()->isVisible(), !c.refused) << "the printer popup";
            // An opened popup is shut again before OK is clicked.
            printers.hidePopup();
            EXPECT_EQ(alerts.fMessages, c.refused ? std::vector<std::string>{kRefusal} : std::vector<std::string>{});
            k.click(fourCC("ok  "));
            EXPECT_EQ(window().ShownRefusal(), c.refused ? kRefusal : "");
            // A refused OK leaves the window posing, so Cancel is needed to end it, and pose()
            // then returns false.
            if (c.refused)
                k.click(fourCC("canc"));
        });
        EXPECT_EQ(confirmed, !c.refused);
        EXPECT_EQ(storedSlot(kSlot).name, c.refused ? before.name : Str31(c.typed));
        // This puts back the slot in memory only; the store keeps an accepted name. The refused
        // cases expect "Wallets" in the store, so they stand before the accepted ones.
        slot(kSlot) = before;
    }
}

// The stray file lies in a temporary folder of its own. Its name is still taken as the template
// and as the canvas name, but the canvas stays out of use and the message tells the user why.
TEST_F(CanvasPanel, ALinkedFileOutsideTheTemplatesIsRefused) {
    TempDir elsewhere;
    const std::filesystem::path file = elsewhere.path() / "Stray.tmpl";
    std::ofstream(file) << "not a template";
    // The answer is queued before the click, so the file dialog gets its choice without a user.
    THeadlessFileDialogs::shared().queueChoice(file);
    slot(kSlot).inUse = 0;
    openPanel();
    ShownMessages messages;
    kit().click(fourCC("link"));
    EXPECT_EQ(slot(kSlot).templateFileName, Str63("Stray.tmpl"));
    EXPECT_EQ(kit().textOf(fourCC("name")), "Stray.tmpl");
    EXPECT_FALSE(kit().viewAs<TCheckBox>(fourCC("use ")).IsOn());
    // The test stops when there is no message, since back() on an empty vector is undefined.
    ASSERT_FALSE(messages.texts().empty());
    EXPECT_EQ(messages.texts().back(), "Not a valid File");
}

// The printer's use flag is cleared first so that its return to 1 shows the factory settings at
// work. They change the slot at once but not the store, and Cancel must still bring the old slot
// back.
TEST_F(CanvasPanel, FactorySettingsReachTheStoreOnlyThroughOK) {
    const tNewCanvasSizesVersion14 before = slot(kSlot);
    setUsePrinter(kType, 0);
    openPanel();
    kit().click(fourCC("fact"));
    EXPECT_NE(slot(kSlot), before);
    EXPECT_EQ(getUsePrinter(kType), 1);
    EXPECT_TRUE(kit().viewAs<TCheckBox>(fourCC("usep")).IsOn());
    EXPECT_EQ(kit().textOf(fourCC("name")), slot(kSlot).name.toUtf8());
    EXPECT_EQ(storedSlot(kSlot), before);
    EXPECT_FALSE(pose([](CWindowKit& k) { k.click(fourCC("canc")); }));
    EXPECT_EQ(slot(kSlot), before);
    EXPECT_EQ(savesSinceOpen(), 0);
}

// The installed query makes the panel believe a review window is open. No popup is used here, so
// OK must leave the resolution at 314 although 250 was typed.
TEST_F(CanvasPanel, WhileAReviewRunsTheSlotKeepsWhatTheLastPopupChoiceGaveIt) {
    gReviewWindowOpenQuery.install([] { return true; });
    openPanel();
    EXPECT_TRUE(pose([](CWindowKit& k) {
        k.viewAs<TEditText>(fourCC("dpi ")).SetText("250");
        k.viewAs<TCheckBox>(fourCC("usep")).SetOn(false);
        k.click(fourCC("ok  "));
    }));
    // The query is global, so it is removed as soon as the window is done; left in place, it would
    // affect later tests.
    gReviewWindowOpenQuery.install(nullptr);
    EXPECT_EQ(slot(kSlot).resolution, 314);
    EXPECT_EQ(getUsePrinter(kType), 0) << "the printer's use flag is taken all the same";
}

// The list names the fields, boxes, popups and link button that edit a canvas or the printer's use
// flag. The printer and size popups are not in it, so this test says nothing about them.
TEST_F(CanvasPanel, ALockedPanelTakesNoEdits) {
    openPanel();
    panel().ViewsEnable(false);
    for (const char* identifier :
         {"name", "use ", "usep", "mirr", "colr", "dpi ", "prnt", "page", "rpea", "minm", "link", "cpia", "otph"})
        EXPECT_FALSE(kit().isEnabled(fourCCFromString(identifier))) << identifier;
}

} // namespace
