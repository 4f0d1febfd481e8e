// The media dialog of a canvas, opened from the canvas panel's Media Settings button: what each
// kind of control takes into the slot's media entry on OK, what the window's Cancel gives back,
// and the cut popups that follow the chosen media.
#include "windows/preferences/PreferencesWindowFixture.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/PreferencePanels.h"
#include "preferences/printers/MitsubishiMediaSettings.h"
#include "windows/preferences/printers/MediaSettingsDialog.h"
#include "windows/preferences/printers/PrinterPanelViewClasses.h"
#include "settings/CanvasModel.h"
#include "settings/MediaSettingsStream.h"
#include "settings/PrinterTypes.h"
#include "windows/preferences/canvas/CanvasViewClasses.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using vorn::test::CWindowKit;

constexpr short kCanvasPanelIndex = 5;
// Slots count from 1. The media entries are indexed by the slot itself, whereas the canvas table
// starts at 0, so openOn subtracts 1 there and the entries are used with 4 directly.
constexpr SInt16 kSlot = 4;
constexpr OSType kMediaButton = fourCC("spec");

// Acts on the dialog posed next, then dismisses it with `dismisser`; `seen` tells whether it came.
void answerNextDialog(std::function<void(TWindow&)> act, OSType dismisser, bool* seen) {
    // The timer fires from the event loop that runs while the dialog is posed, so this must be
    // called before the click that opens it. The function is moved into the lambda because the
    // call has returned by then.
    QTimer::singleShot(0, [act = std::move(act), dismisser, seen] {
        TWindow* dialog = frontWindow();
        *seen = dynamic_cast<TMediaSettingsWindow*>(dialog) || dynamic_cast<TMitsuMediaWindow*>(dialog);
        // If some other window is in front, nothing is pressed in it, and the caller learns from
        // the false in seen that the dialog never came.
        if (!*seen)
            return;
        act(*dialog);
        findSubViewAs<TButton>(*dialog, dismisser)->Press();
    });
}

// The array parameter takes literals of exactly four characters plus the ending zero. A shorter
// identifier has to be padded by the caller, as in "cut ".
template <class C> C& control(TWindow& window, const char (&identifier)[5]) {
    C* found = findSubViewAs<C>(window, fourCC(identifier));
    if (!found)
        ADD_FAILURE() << "the dialog has no " << identifier;
    return *found;
}

// Puts the entry into one string, so a failed comparison shows all eight words at once. The spare
// bytes are left out and are checked separately.
std::string words(const tMediaTypePref& e) {
    return std::to_string(e.turnFlag) + "," + std::to_string(e.mediaType) + "," + std::to_string(e.cutChoice) + "," +
           std::to_string(e.option3) + "," + std::to_string(e.option4) + "," + std::to_string(e.option5) + "," +
           std::to_string(e.option6) + "," + std::to_string(e.option7);
}

// One printer's dialog: the entry before, what the operator does, and the words OK must leave.
struct tMediaCase {
    std::string name;
    SInt16 printerType;
    tMediaTypePref before;
    std::function<void(TWindow&)> act;
    std::string after; // turn, media, cut, options 3 to 7
};

// Options that are not given are 0. They are compared as well, so a dialog that writes to an
// option it has no control for is caught.
tMediaTypePref entry(SInt16 turn, SInt16 media, SInt16 cut, SInt16 o3 = 0, SInt16 o4 = 0, SInt16 o5 = 0, SInt16 o6 = 0,
                     SInt16 o7 = 0) {
    tMediaTypePref e;
    e.turnFlag = turn;
    e.mediaType = media;
    e.cutChoice = cut;
    e.option3 = o3;
    e.option4 = o4;
    e.option5 = o5;
    e.option6 = o6;
    e.option7 = o7;
    e.spare[0] = 0x5A; // never shown, carried along
    return e;
}

const std::vector<tMediaCase>& mediaCases() {
    static const std::vector<tMediaCase> cases{
        {"SonyCutBoxAndMedia", 9, entry(1, 3, 1),
         [](TWindow& w) {
             // The entry starts with cutting on, so this press turns it off and the third word
             // goes from 1 to 0.
             control<TCheckBox>(w, "cuth").Press();
             control<TPopup>(w, "type").Choose(5);
         },
         "1,5,0,0,0,0,0,0"},
        {"TurnFlag", 11, entry(0, 2, 0),
         [](TWindow& w) {
             EXPECT_EQ(control<TPopup>(w, "type").GetChosenItem(), 2);
             control<TCheckBox>(w, "turn").Press();
         },
         "1,2,0,0,0,0,0,0"},
        {"ZeroBasedCutPopup", 37, entry(0, 2, 2),
         [](TWindow& w) {
             // This printer stores the cut counted from 0 while popup items count from 1: the
             // stored 2 shows as item 3, and choosing item 1 stores 0.
             EXPECT_EQ(control<TPopup>(w, "cut ").GetChosenItem(), 3);
             control<TPopup>(w, "cut ").Choose(1);
         },
         "0,2,0,0,0,0,0,0"},
        {"LaminationOfTheUPGR700", 41, entry(1, 1, 0, 1, 2), [](TWindow& w) { control<TPopup>(w, "lami").Choose(3); },
         "1,1,0,1,3,0,0,0"},
        {"RibbonOfTheKodak9810", 33, entry(1, 2, 0, 0, 0, 1), [](TWindow& w) { control<TPopup>(w, "ribb").Choose(4); },
         "1,2,0,0,0,4,0,0"},
        {"PrintModeOfTheShinko1245", 15, entry(0, 2, 0, 0, 0, 0, 0, 1),
         [](TWindow& w) { control<TPopup>(w, "prmo").Choose(2); }, "0,2,0,0,0,0,0,2"},
        {"NoritsuOptionsAndALandscapeThatWasNeitherWay", 30, entry(1, 1, 0, 7, 1, 0, 1),
         [](TWindow& w) {
             // The entry holds 7 in option 3, which is neither landscape (1) nor portrait (2), and
             // the dialog shows it as portrait. The choices below then give 1 in option 3 for
             // landscape, 3 in option 4 for the surface and 2 in option 6 for the resolution.
             EXPECT_EQ(control<TCluster>(w, "orie").GetChosen(), fourCC("port"));
             control<TPopup>(w, "surf").Choose(3);
             control<TPopup>(w, "resi").Choose(2);
             control<TRadio>(w, "land").Press();
         },
         "1,1,0,1,3,0,2,0"},
        {"NoritsuPortraitStoresTwo", 30, entry(1, 1, 0, 1, 1, 0, 1),
         [](TWindow& w) { control<TRadio>(w, "port").Press(); }, "1,1,0,2,1,0,1,0"},
        {"Mitsubishi3800CutOnWidePaper", 44, entry(0, 2, 5),
         [](TWindow& w) {
             // Here the cut is stored as the item number itself, unlike the row with the cut
             // counted from 0: the stored 5 shows as item 5, and item 9 is stored as 9.
             EXPECT_EQ(control<TPopup>(w, "cutm").CountItems(), 12) << "menu 1083 for media type 2";
             EXPECT_EQ(control<TPopup>(w, "cutm").GetChosenItem(), 5);
             control<TPopup>(w, "cutm").Choose(9);
         },
         "0,2,9,0,0,0,0,0"},
        {"Mitsubishi3800PaperChangeResetsTheCut", 44, entry(0, 2, 5),
         [](TWindow& w) {
             // The new media type brings a shorter cut menu, 6 items in place of 12, and the popup
             // goes back to item 1. The old cut of 5 is dropped although the shorter menu would
             // still have room for it.
             control<TPopup>(w, "type").Choose(1);
             EXPECT_EQ(control<TPopup>(w, "cutm").CountItems(), 6) << "menu 1084 for media type 1";
             EXPECT_EQ(control<TPopup>(w, "cutm").GetChosenItem(), 1);
         },
         "0,1,1,0,0,0,0,0"},
    };
    return cases;
}

// The printer type and the current canvas are global settings that openOn changes, so they are
// noted before the test and put back after it, ahead of the base fixture's own clean-up.
class MediaDialogFixture : public vorn::test::PreferencesWindowTest {
protected:
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerCanvasViewClasses();
        registerPrinterPanelViewClasses();
        fPrinterType = getMyPrinterType();
        fCurrentCanvas = getCurrentCanvas();
    }
    void TearDown() override {
        SetCurrentCanvas(fCurrentCanvas);
        setMyPrinterType(fPrinterType);
        PreferencesWindowTest::TearDown();
    }
    // The canvas panel on slot kSlot of the printer type.
    void openOn(SInt16 printerType) {
        setMyPrinterType(printerType);
        SetCurrentCanvas(&canvasTableOf(printerType)[kSlot - 1]);
        // The panel is opened last, when the printer type and the canvas are already in place for
        // it to come up on.
        open(getItemNumberFromConstant(kCanvasPanelIndex));
    }

private:
    SInt16 fPrinterType = 0;
    tNewCanvasSizesVersion14* fCurrentCanvas = nullptr;
};

class MediaDialog : public MediaDialogFixture, public testing::WithParamInterface<tMediaCase> {};

// Two OKs are involved, and they are checked one after the other: the dialog's puts the choices
// into the entry in memory, and the window's writes that entry to the store.
TEST_P(MediaDialog, OkTakesTheControlsIntoTheSlotAndTheWindowsOkStoresThem) {
    const tMediaCase& c = GetParam();
    getMediaPrefsOfPrinter(c.printerType)->entries[kSlot] = c.before;
    SavePreferences();
    openOn(c.printerType);
    bool seen = false;
    EXPECT_TRUE(pose([&](CWindowKit& k) {
        ASSERT_TRUE(k.isEnabled(kMediaButton));
        // Queued before the button is clicked, since the click returns only when the dialog has
        // been dismissed.
        answerNextDialog(c.act, kOKIdentifier, &seen);
        k.click(kMediaButton);
        // Checked before the window's own OK, to show that the dialog's OK alone has already
        // changed the entry.
        EXPECT_EQ(words(getMediaPrefsOfPrinter(c.printerType)->entries[kSlot]), c.after);
        k.click(kOKIdentifier);
    }));
    EXPECT_TRUE(seen);
    ReadPreferences();
    const tMediaTypePref& stored = getMediaPrefsOfPrinter(c.printerType)->entries[kSlot];
    EXPECT_EQ(words(stored), c.after);
    // No control shows this byte. It must come through the dialog and the store unchanged, so the
    // dialog may not build the entry afresh from its controls.
    EXPECT_EQ(stored.spare[0], 0x5A);
}

// Covers both ways of backing out. The first round cancels the dialog itself. The second takes the
// dialog's OK, so the entry has changed by the time the window's Cancel has to restore it.
TEST_P(MediaDialog, CancelOfTheDialogOrOfTheWindowKeepsTheSlot) {
    const tMediaCase& c = GetParam();
    getMediaPrefsOfPrinter(c.printerType)->entries[kSlot] = c.before;
    SavePreferences();
    for (const OSType dialogAnswer : {kCancelIdentifier, kOKIdentifier}) {
        openOn(c.printerType);
        bool seen = false;
        EXPECT_FALSE(pose([&](CWindowKit& k) {
            answerNextDialog(c.act, dialogAnswer, &seen);
            k.click(kMediaButton);
            k.click(kCancelIdentifier);
        }));
        EXPECT_TRUE(seen);
        // Memory is compared first and the store afterwards, because reading the store would hide
        // an entry that Cancel had failed to restore.
        EXPECT_EQ(words(getMediaPrefsOfPrinter(c.printerType)->entries[kSlot]), words(c.before));
        ReadPreferences();
        EXPECT_EQ(words(getMediaPrefsOfPrinter(c.printerType)->entries[kSlot]), words(c.before));
    }
}

INSTANTIATE_TEST_SUITE_P(Printers, MediaDialog, testing::ValuesIn(mediaCases()),
                         [](const testing::TestParamInfo<tMediaCase>& info) { return info.param.name; });

class MitsubishiMediaDialog : public MediaDialogFixture {
protected:
    static tMitsubishiMediaPref& slotEntry() { return getMyMitsubishiPrefs()->entries[kSlot]; }
};

// Walks through three media types in one dialog. Type 4 shows cutM, type 1 shows no cut popup and
// type 3 shows cutL. Visibility follows the media type, whereas the cut check box decides whether
// the visible popup is enabled.
TEST_F(MitsubishiMediaDialog, ShowsOnlyTheCutOfTheChosenMediaDimmedWhileCuttingIsOff) {
    tMitsubishiMediaPref& e = slotEntry();
    setMyMitsubishiMediaPrefToFactoryDefaults(&e);
    e.mediaType = 4;
    // Each of these media types has a cut field of its own. This one is set to 3 so the end of the
    // test can show that choosing type 3 and a cut for it leaves the cut of type 4 alone.
    e.cutForType4 = 3;
    openOn(kGenericMitsubishiPrinterType);
    bool seen = false;
    EXPECT_TRUE(pose([&](CWindowKit& k) {
        answerNextDialog(
            [](TWindow& w) {
                for (const OSType id : {fourCC("cutX"), fourCC("cutL"), fourCC("cutW")})
                    EXPECT_FALSE(findSubViewAs<TPopup>(w, id)->IsShown()) << fourCCToString(id);
                EXPECT_TRUE(control<TPopup>(w, "cutM").IsShown());
                EXPECT_FALSE(control<TPopup>(w, "cutM").IsEnabled()) << "cutting is off";
                control<TPopup>(w, "type").Choose(1);
                for (const OSType id : {fourCC("cutX"), fourCC("cutL"), fourCC("cutM"), fourCC("cutW")})
                    EXPECT_FALSE(findSubViewAs<TPopup>(w, id)->IsShown()) << "media type 1 has no cut";
                control<TPopup>(w, "type").Choose(3);
                EXPECT_TRUE(control<TPopup>(w, "cutL").IsShown());
                EXPECT_FALSE(control<TPopup>(w, "cutL").IsEnabled());
                // The popup must become available as soon as the box is pressed. The press is also
                // needed for the choice below, which is made in a popup that was dimmed until now.
                control<TCheckBox>(w, "cuth").Press();
                EXPECT_TRUE(control<TPopup>(w, "cutL").IsEnabled());
                control<TPopup>(w, "cutL").Choose(2);
            },
            kOKIdentifier, &seen);
        k.click(kMediaButton);
        k.click(kOKIdentifier);
    }));
    EXPECT_TRUE(seen);
    EXPECT_EQ(slotEntry().mediaType, 3);
    EXPECT_EQ(slotEntry().cutFlag, 1);
    EXPECT_EQ(slotEntry().cutForType3, 2);
    EXPECT_EQ(slotEntry().cutForType4, 3) << "the cut of another media type stays";
}

// The factory entry is saved with the turn flag at 0. The dialog's OK sets it to 1 in memory, and
// the window's Cancel must bring the 0 back.
TEST_F(MitsubishiMediaDialog, WindowCancelGivesTheEntryBack) {
    tMitsubishiMediaPref& e = slotEntry();
    setMyMitsubishiMediaPrefToFactoryDefaults(&e);
    SavePreferences();
    openOn(kGenericMitsubishiPrinterType);
    bool seen = false;
    EXPECT_FALSE(pose([&](CWindowKit& k) {
        answerNextDialog([](TWindow& w) { control<TCheckBox>(w, "turn").Press(); }, kOKIdentifier, &seen);
        k.click(kMediaButton);
        EXPECT_EQ(slotEntry().turnFlag, 1);
        k.click(kCancelIdentifier);
    }));
    EXPECT_TRUE(seen);
    EXPECT_EQ(slotEntry().turnFlag, 0);
}

TEST_F(MediaDialogFixture, APrinterWithoutDialogKeepsTheButtonOffWithItsReason) {
    openOn(4); // the floppy's save-file dialog is not offered here
    EXPECT_TRUE(kit().isShown(kMediaButton));
    EXPECT_FALSE(kit().isEnabled(kMediaButton));
    // A dimmed button has to say why, so an empty tool tip counts as a failure. The wording itself
    // is not checked.
    EXPECT_NE(kit().widget(kMediaButton).toolTip().toStdString(), "");
    // The function has to refuse on its own, without relying on the dimmed button. Type 4 has no
    // dialog. Type 9 has one, as the first media case shows, so the next two calls fail because of
    // the entry number: 0 and 41 both lie outside the range.
    EXPECT_FALSE(goToMediaSettingsWindow(4, kSlot));
    EXPECT_FALSE(goToMediaSettingsWindow(9, 0)) << "entry 0 is never shown";
    EXPECT_FALSE(goToMediaSettingsWindow(9, 41));
}

TEST(MediaDialogs, Screenshots) {
    vorn::test::ensureWidgetApplication();
    registerPrinterPanelViewClasses();
    for (const auto& [type, name] : {std::pair<SInt16, const char*>{30, "media-dialog-noritsu"},
                                     {23, "media-dialog-generic-mitsubishi"},
                                     {44, "media-dialog-mitsubishi-3800"},
                                     {41, "media-dialog-sony-upgr700"}}) {
        // The view is made directly from the printer type, without the preferences window or a
        // canvas, so this test needs no store.
        CWindowKit kit(mediaDialogViewOf(type));
        tMediaTypePref factory;
        setMediaEntryToFactoryDefaults(type, &factory);
        tMitsubishiMediaPref mitsubishi;
        setMyMitsubishiMediaPrefToFactoryDefaults(&mitsubishi);
        // Cutting is switched on because the cut popups of this dialog are dimmed while it is off,
        // which would show in the picture.
        mitsubishi.cutFlag = 1;
        // The printer type decides which of the two window classes was built, and they take
        // different kinds of entry. The cast that does not fit gives null, so just the matching
        // entry is shown.
        if (auto* window = dynamic_cast<TMediaSettingsWindow*>(&kit.window()))
            window->ShowEntry(factory);
        if (auto* window = dynamic_cast<TMitsuMediaWindow*>(&kit.window()))
            window->ShowEntry(mitsubishi);
        kit.screenshot(name);
    }
}

} // namespace
