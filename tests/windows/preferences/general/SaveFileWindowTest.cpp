// The save-file window of the CD-write and removable-disk output, and the CD-write panel that
// opens it for the chosen canvas slot.
#include "windows/preferences/PreferencesWindowFixture.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/SaveFileSettings.h"
#include "windows/preferences/general/CanvasSlotPopup.h"
#include "windows/preferences/general/GeneralPanelViewClasses.h"
#include "windows/preferences/general/SaveFileWindow.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"

#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using vorn::test::CWindowKit;

// The controls of a window another one poses, as the operator would use them.
class CPosedWindow {
public:
    // Keeps only a reference, so it may be used no longer than the window poses; the tests create
    // it inside the callback that runs during the pose.
    explicit CPosedWindow(TWindow& window) : fWindow(window) {}
    void click(OSType id) { findSubViewAs<TButton>(fWindow, id)->Press(); }
    void choose(OSType id, short item) { findSubViewAs<TPopup>(fWindow, id)->Choose(item); }
    // Asks whether the control would be visible if the window were, so a control inside a hidden
    // group counts as hidden while the state of the window itself plays no part.
    bool isShown(OSType id) { return widgetOf(*fWindow.FindSubView(id))->isVisibleTo(widgetOf(fWindow)); }
    std::string textOf(OSType id) { return findSubViewAs<TEditText>(fWindow, id)->GetText(); }
    void screenshot(const std::string& name) {
        widgetOf(fWindow)->grab().save(
            QString::fromStdString((vorn::test::screenshotFolder() / (name + ".png")).string()));
    }

private:
    TWindow& fWindow;
};

constexpr short kCDWritePanel = 32;

tSaveFilePref nonFactoryEntry() {
    tSaveFilePref entry;
    // Factory values come first, so that fields not set below are defined as well.
    setMySaveFilePrefToFactoryDefaults(&entry);
    entry.fileType = 9;
    entry.nameSource = kSaveNameFromBaseName;
    entry.baseName = Str31("Gala");
    entry.extension = Str31(".PNG");
    entry.forceOrientation = 1;
    entry.wantedOrientation = 2;
    entry.rotation = 1;
    // A mark in a reserved byte, which describe prints as 90 (0x5A), so the tests notice if the
    // window drops bytes it has no control for.
    entry.reserved[0] = 0x5A;
    return entry;
}

// Puts the fields into one line in the order type, name source, base name, extension, forced
// orientation, wanted orientation, rotation, reserved byte. nonFactoryEntry gives
// "9/1/Gala/.PNG/1/2/1/90".
std::string describe(const tSaveFilePref& e) {
    return std::to_string(e.fileType) + "/" + std::to_string(e.nameSource) + "/" + e.baseName.toUtf8() + "/" +
           e.extension.toUtf8() + "/" + std::to_string(e.forceOrientation) + "/" + std::to_string(e.wantedOrientation) +
           "/" + std::to_string(e.rotation) + "/" + std::to_string(e.reserved[0]);
}

class SaveFileWindow : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerGeneralPanelViewClasses();
    }
    // The window showing `entry`; `act` runs while it poses, then OK or Cancel is pressed.
    static tSaveFilePref edit(tSaveFilePref entry, const std::function<void(CPosedWindow&)>& act, OSType dismisser) {
        // Queued before the window is opened, because the call below returns only once the window
        // is dismissed. The callback then runs in the window's own event loop, so capturing the
        // parameters by reference is valid.
        QTimer::singleShot(0, [&] {
            auto* window = dynamic_cast<TCDWritePrefWindow*>(frontWindow());
            ASSERT_NE(window, nullptr);
            CPosedWindow posed(*window);
            act(posed);
            posed.click(dismisser);
        });
        goToSaveFilePrefSettingsWindow(&entry);
        // The entry was passed by value, so the caller's own stays unchanged and the result is
        // what the window wrote into this copy.
        return entry;
    }
};

TEST_F(SaveFileWindow, OkTakesWhatTheControlsSayAndCancelNothing) {
    struct tCase {
        const char* name;
        std::function<void(CPosedWindow&)> act;
        OSType dismisser;
        std::string expected;
    };
    const tSaveFilePref start = nonFactoryEntry();
    // Each row starts again from the same entry, so only the named fields may differ. In the
    // rotation row item 1 turns the rotation from 1 into 2, "land" turns the wanted orientation
    // from 2 into 1, and "foor" switches the forcing from 1 to 0, which gives
    // "9/1/Gala/.PNG/0/1/2/90".
    for (const tCase& c : {
             tCase{"unchanged", [](CPosedWindow&) {}, fourCC("ok  "), describe(start)},
             tCase{"type proposes its extension", [](CPosedWindow& k) { k.choose(fourCC("frmt"), 3); }, fourCC("ok  "),
                   "3/1/Gala/.jpg/1/2/1/90"},
             tCase{"rotation item 1 stores 2, portrait to landscape",
                   [](CPosedWindow& k) {
                       k.choose(fourCC("rota"), 1);
                       k.click(fourCC("land"));
                       k.click(fourCC("foor"));
                   },
                   fourCC("ok  "), "9/1/Gala/.PNG/0/1/2/90"},
             tCase{"name from the current image", [](CPosedWindow& k) { k.choose(fourCC("nmtp"), 3); }, fourCC("ok  "),
                   "9/3/Gala/.PNG/1/2/1/90"},
             tCase{"cancel", [](CPosedWindow& k) { k.choose(fourCC("frmt"), 2); }, fourCC("canc"), describe(start)},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(edit(start, c.act, c.dismisser)), c.expected);
    }
}

TEST_F(SaveFileWindow, PartsShowOnlyWhereTheyApply) {
    tSaveFilePref entry = nonFactoryEntry();
    // Type 1 means that no file is written, so the group "vw02" starts hidden, and the name source
    // is already the canvas when a type is chosen.
    entry.fileType = 1;
    entry.nameSource = kSaveNameFromCanvas;
    edit(
        entry,
        [](CPosedWindow& k) {
            EXPECT_FALSE(k.isShown(fourCC("vw02"))) << "no file: nothing about it";
            k.choose(fourCC("frmt"), 3);
            EXPECT_TRUE(k.isShown(fourCC("vw02")));
            EXPECT_FALSE(k.isShown(fourCC("bsnm"))) << "the canvas names the file";
            k.choose(fourCC("nmtp"), 1);
            EXPECT_TRUE(k.isShown(fourCC("bsnm")));
            k.screenshot("save-file-window");
            // Going back to type 1 must hide the group again, so visibility follows each choice
            // and not only the opening state.
            k.choose(fourCC("frmt"), 1);
            EXPECT_FALSE(k.isShown(fourCC("vw02")));
        },
        fourCC("canc"));
}

class CDWritePanel : public vorn::test::PreferencesWindowTest {
protected:
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerGeneralPanelViewClasses();
        // The canvas table outlives the test, so the three names changed here are kept and put
        // back in TearDown.
        tNewCanvasSizesVersion14* table = canvasTableOf(kCDWritePrinterType);
        ASSERT_NE(table, nullptr);
        for (int slot = 0; slot < 3; ++slot)
            fSavedNames[slot] = table[slot].name;
        table[0].name = Str31("Wallet");
        // A canvas named "-" is a separator and not a size.
        table[1].name = Str31("-");
        table[2].name = Str31("Portrait 8x10");
        getMyCDWritePrefs()->entries[3] = nonFactoryEntry();
        SavePreferences();
    }
    void TearDown() override {
        tNewCanvasSizesVersion14* table = canvasTableOf(kCDWritePrinterType);
        for (int slot = 0; slot < 3; ++slot)
            table[slot].name = fSavedNames[slot];
        PreferencesWindowTest::TearDown();
    }
    Str31 fSavedNames[3];
};

TEST_F(CDWritePanel, TheSlotPopupListsTheCanvasesWithSeparatorsInTheirPlace) {
    open(getItemNumberFromConstant(kCDWritePanel));
    const std::vector<std::string> items = kit().viewAs<TPopup>(fourCC("size")).GetItemTexts();
    // The separator keeps its own place in the list, so items and slots stay in step: table[2] is
    // still found at items[2].
    ASSERT_EQ(items.size(), 40u);
    EXPECT_EQ(items[0], "Wallet");
    EXPECT_EQ(items[1], kSeparatorCanvasText);
    EXPECT_EQ(items[2], "Portrait 8x10");
    kit().screenshot("cd-write-panel");
}

TEST_F(CDWritePanel, EditsTheChosenSlotsEntryUntilTheWindowIsCancelled) {
    struct tCase {
        OSType dismisser;
        SInt16 storedType;
    };
    for (const tCase c : {tCase{fourCC("ok  "), 2}, tCase{fourCC("canc"), 9}}) {
        SCOPED_TRACE(fourCCToString(c.dismisser));
        // Set anew in each round, because the OK round leaves type 2 in both record and store.
        getMyCDWritePrefs()->entries[3] = nonFactoryEntry();
        SavePreferences();
        open(getItemNumberFromConstant(kCDWritePanel));
        pose([&](CWindowKit& k) {
            k.choose(fourCC("size"), 3);
            // Has to be queued before "edit" is clicked, as that click does not return until the
            // inner window is closed.
            QTimer::singleShot(0, [] {
                auto* window = dynamic_cast<TCDWritePrefWindow*>(frontWindow());
                ASSERT_NE(window, nullptr);
                CPosedWindow inner(*window);
                EXPECT_EQ(inner.textOf(fourCC("bsnm")), "Gala") << "the entry of slot 3";
                inner.choose(fourCC("frmt"), 2);
                // The inner window is confirmed in both rounds; only the way the outer window is
                // closed differs.
                inner.click(fourCC("ok  "));
            });
            k.click(fourCC("edit"));
            EXPECT_EQ(getMyCDWritePrefs()->entries[3].fileType, 2) << "taken at once";
            k.click(c.dismisser);
        });
        // After Cancel the entry must be 9 again although the inner OK had already made it 2, so
        // the outer window has to undo a change taken at once. The reading below then checks the
        // store for the same value.
        EXPECT_EQ(getMyCDWritePrefs()->entries[3].fileType, c.storedType);
        ReadPreferences();
        EXPECT_EQ(getMyCDWritePrefs()->entries[3].fileType, c.storedType);
    }
}

} // namespace
