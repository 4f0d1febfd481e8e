// The caption stamp window with its font style view, and the expert slide show's configuration
// window that opens it for stamps 1 to 5.
#include "windows/preferences/input/NextWindow.h"

#include "windows/framework/ColorPicker.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/graphics/Drawing.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/SlideShowSettings.h"
#include "windows/preferences/slideshow/SlideShowWindows.h"
#include "windows/preferences/slideshow/StampWindow.h"
#include "windows/preferences/canvas/FontStyleView.h"
#include "support/RecordingAlerts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using tAct = std::function<void(TWindow&)>;

// The id must belong to a button or check box of this window, because the result is used without a
// null test. Pressing a check box flips it, so the outcome depends on its state before the click.
void click(TWindow& window, OSType id) { findSubViewAs<TButton>(window, id)->Press(); }
void choose(TWindow& window, OSType id, short item) { findSubViewAs<TPopup>(window, id)->Choose(item); }
void setText(TWindow& window, OSType id, const std::string& text) {
    findSubViewAs<TEditText>(window, id)->SetText(text);
}
// Visibility is asked relative to the window's own widget, so the answer concerns the view's
// hidden state inside the window and not whether the window itself is on the screen.
bool isShown(TWindow& window, OSType id) { return widgetOf(*window.FindSubView(id))->isVisibleTo(widgetOf(window)); }
std::string titleOf(TWindow& window, OSType id) { return findSubViewAs<TButton>(window, id)->GetTitle(); }

// The description with one part changed (the part must be there).
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is changed, so the part passed in carries its label, such as "kind
    // 3", and cannot match a number elsewhere in the line.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // A missing part has already failed the test above; returning the text as it was avoids
    // replace() throwing out_of_range at npos.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The number starts at 0, so a family for which GetFNum stores nothing comes back as 0, which the
// cases below use as the system font.
SInt16 fontNumber(const char* name) {
    SInt16 number = 0;
    GetFNum(Str255(name), &number);
    return number;
}

// The font popup's item of an installed family; 0 when it is not offered.
short fontItem(TWindow& window, const std::string& family) {
    // The item is looked up by its text because the list depends on the fonts installed on the
    // machine.
    const std::vector<std::string> items = findSubViewAs<TPopup>(window, fourCC("PUFN"))->GetItemTexts();
    const auto found = std::find(items.begin(), items.end(), family);
    EXPECT_NE(found, items.end()) << family << " is installed";
    // Popup items count from 1 and the vector from 0: a family found at index 4 is item 5.
    return found == items.end() ? 0 : short(found - items.begin() + 1);
}

// A stamp whose values let every control in the cases below make a visible change. Described, it
// reads use 1, rlmo 0, hiex 1, top 1, kind 3, position 1, and the expected strings are edits of
// that line.
tMonitorStamp nonFactoryStamp() {
    tMonitorStamp stamp;
    stamp.useFlag = 1;
    stamp.firstOptionFlag = 0;
    stamp.kind = kStampFileName;
    stamp.secondOptionFlag = 1;
    stamp.position = 1;
    stamp.thirdOptionFlag = 1;
    // The values are red, green, blue, size, font, face and justification. In decimal the colour
    // is 4096,8192,12288, which is how the colour case names it.
    stamp.textStyle = tTextInfo{0x1000, 0x2000, 0x3000, 18, kHelveticaFont, 0, 1};
    // No case edits this byte. It is printed as 90 at the end of the description, so a window that
    // failed to carry it through would fail even the unchanged case.
    stamp.text[0] = 0x5A;
    return stamp;
}

// Puts the whole stamp on one labelled line. Comparing whole lines makes a case fail both when its
// own field is wrong and when an unrelated field moved with it.
std::string describe(const tMonitorStamp& s) {
    const tTextInfo& t = s.textStyle;
    return "use " + std::to_string(s.useFlag) + " rlmo " + std::to_string(s.firstOptionFlag) + " hiex " +
           std::to_string(s.secondOptionFlag) + " top " + std::to_string(s.thirdOptionFlag) + " kind " +
           std::to_string(s.kind) + " position " + std::to_string(s.position) + " colour " + std::to_string(t.red) +
           "," + std::to_string(t.green) + "," + std::to_string(t.blue) + " size " + std::to_string(t.size) + " font " +
           std::to_string(t.font) + " face " + std::to_string(t.face) + " just " + std::to_string(t.justification) +
           " text " + std::to_string(s.text[0]);
}

// The scripted colour picker answers a red.
bool pickRed(std::string_view, RGBColor& colour) {
    // Answering true confirms the choice. 0xFFFF is full intensity and is printed as 65535 in the
    // expected text.
    colour = RGBColor{0xFFFF, 0, 0};
    return true;
}

// Replaces the process-wide colour picker for the length of a test and drives the modal windows
// through scripted answers, so no test waits for a user.
class SlideShowWindows : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerSlideShowViewClasses();
        // install() hands back the picker it replaces; it is kept so that TearDown can put it back
        // for tests that run later in the same process.
        fOldPicker = gColorPicker.install(&pickRed);
    }
    void TearDown() override { gColorPicker.install(fOldPicker); }

    // The stamp window on `stamp`: `act` runs while it poses, then `dismisser` is pressed.
    static tMonitorStamp editStamp(tMonitorStamp stamp, const tAct& act, OSType dismisser, bool* confirmed = nullptr) {
        // The answer has to be set up before the window is opened, since editMonitorStamp returns
        // only once the window is dismissed. Capturing by reference works because the answer runs
        // during that call, while act and dismisser still exist.
        answerNextWindow([&](TWindow& window) {
            act(window);
            click(window, dismisser);
        });
        // The stamp is a by-value parameter edited in place, so the caller's original stays
        // unchanged and can be compared with the returned copy.
        const bool ok = editMonitorStamp(stamp);
        if (confirmed)
            *confirmed = ok;
        return stamp;
    }
    // The same arrangement as editStamp, for the complete slide show settings: the answer is set
    // up first, then the window runs and edits the local copy.
    static tSlideShowPrefStruct configure(tSlideShowPrefStruct prefs, const tAct& act, OSType dismisser,
                                          bool* confirmed = nullptr) {
        answerNextWindow([&](TWindow& window) {
            act(window);
            click(window, dismisser);
        });
        const bool ok = configureSlideShow(prefs);
        if (confirmed)
            *confirmed = ok;
        return prefs;
    }

private:
    ColorPicker fOldPicker = nullptr;
};

// Runs one action per case on a fresh copy of the same stamp and compares the complete
// description, so the cases do not depend on one another's order.
TEST_F(SlideShowWindows, TheStampWindowStoresEachControlOnOKAndNothingOnCancel) {
    struct tCase {
        const char* name;
        tAct act;
        OSType dismisser;
        std::string expected;
    };
    const tMonitorStamp start = nonFactoryStamp();
    const std::string shown = describe(start);
    const auto with = [&](const std::string& from, const std::string& to) { return replaced(shown, from, to); };
    // The number is asked for at run time, as it is not fixed like Helvetica's 21.
    const std::string serif = std::to_string(fontNumber("Liberation Serif"));
    // Each expected text is the starting description with one part replaced. The turn popup shows
    // that item numbers are not the stored codes: item 1 stores position 3, while item 2 stores 2.
    const tCase cases[] = {
        {"unchanged", [](TWindow&) {}, kOKIdentifier, shown},
        {"kind", [](TWindow& w) { choose(w, fourCC("stmp"), 5); }, kOKIdentifier, with("kind 3", "kind 5")},
        {"not drawn", [](TWindow& w) { click(w, fourCC("use ")); }, kOKIdentifier, with("use 1", "use 0")},
        {"along the window", [](TWindow& w) { click(w, fourCC("rlmo")); }, kOKIdentifier, with("rlmo 0", "rlmo 1")},
        {"extension shown", [](TWindow& w) { click(w, fourCC("hiex")); }, kOKIdentifier, with("hiex 1", "hiex 0")},
        {"near band", [](TWindow& w) { click(w, fourCC("top ")); }, kOKIdentifier, with("top 1", "top 0")},
        {"straight", [](TWindow& w) { choose(w, fourCC("rota"), 1); }, kOKIdentifier, with("position 1", "position 3")},
        {"reading upwards", [](TWindow& w) { choose(w, fourCC("rota"), 2); }, kOKIdentifier,
         with("position 1", "position 2")},
        {"font by name", [](TWindow& w) { choose(w, fourCC("PUFN"), fontItem(w, "Liberation Serif")); }, kOKIdentifier,
         with("font 21", "font " + serif)},
        {"system font", [](TWindow& w) { choose(w, fourCC("PUFN"), 1); }, kOKIdentifier, with("font 21", "font 0")},
        {"size from the list", [](TWindow& w) { choose(w, fourCC("PUSZ"), 6); }, kOKIdentifier,
         with("size 18", "size 24")},
        {"size typed", [](TWindow& w) { setText(w, fourCC("Size"), "30"); }, kOKIdentifier, with("size 18", "size 30")},
        {"bold and shadow",
         [](TWindow& w) {
             // Font faces are bits that add up: bold is 1 and shadow is 16, so ticking both turns
             // face 0 into 17.
             click(w, fourCC("Bold"));
             click(w, fourCC("Shad"));
         },
         kOKIdentifier, with("face 0", "face 17")},
        {"right justified", [](TWindow& w) { click(w, fourCC("jrgt")); }, kOKIdentifier, with("just 1", "just -1")},
        {"left justified", [](TWindow& w) { click(w, fourCC("jlft")); }, kOKIdentifier, with("just 1", "just 0")},
        {"colour picked", [](TWindow& w) { click(w, fourCC("clor")); }, kOKIdentifier,
         with("colour 4096,8192,12288", "colour 65535,0,0")},
        {"cancel",
         [](TWindow& w) {
             // Four kinds of control are changed before Cancel: popup, check box, colour and typed
             // text. The expected text is the untouched description, so none of them may write to
             // the stamp early.
             choose(w, fourCC("stmp"), 1);
             click(w, fourCC("Bold"));
             click(w, fourCC("clor"));
             setText(w, fourCC("Size"), "40");
         },
         kCancelIdentifier, shown},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool confirmed = false;
        EXPECT_EQ(describe(editStamp(start, c.act, c.dismisser, &confirmed)), c.expected);
        // The return value must agree with the button as well: true after OK, false after Cancel.
        EXPECT_EQ(confirmed, c.dismisser == kOKIdentifier);
    }
}

// Checks the conversion between stored position codes and popup items in both directions, then
// that an opened window uses it.
TEST_F(SlideShowWindows, TheTurnPopupListsStraightUpwardsDownwards) {
    struct tCase {
        SInt16 code;
        short item;
        SInt16 storedBack;
    };
    // Codes 3, 2 and 1 are items 1, 2 and 3 and survive the round trip. Codes outside that range,
    // here 0 and 7, show as item 1 and therefore come back as 3.
    for (const tCase& c : {tCase{3, 1, 3}, tCase{2, 2, 2}, tCase{1, 3, 1}, tCase{0, 1, 3}, tCase{7, 1, 3}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(stampPositionItem(c.code), c.item);
        EXPECT_EQ(stampPositionCode(stampPositionItem(c.code)), c.storedBack);
    }
    EXPECT_EQ(stampPositionCode(0), 3) << "no item chosen is straight";
    tMonitorStamp stamp = nonFactoryStamp();
    stamp.position = 2;
    // Code 2 is also item 2, so this checks the item chosen on opening. Nothing is stored, hence
    // Cancel and the ignored result.
    editStamp(
        stamp, [](TWindow& w) { EXPECT_EQ(findSubViewAs<TPopup>(w, fourCC("rota"))->GetChosenItem(), 2); },
        kCancelIdentifier);
}

TEST_F(SlideShowWindows, HidingTheExtensionIsOfferedOnlyForTheFileNameAndKeptMeanwhile) {
    tMonitorStamp stamp = nonFactoryStamp();
    const tMonitorStamp stored = editStamp(
        stamp,
        [](TWindow& w) {
            EXPECT_TRUE(isShown(w, fourCC("hiex")));
            // The box follows the kind as soon as the popup changes, without waiting for OK;
            // returning to the file name brings it back.
            choose(w, fourCC("stmp"), kStampDate);
            EXPECT_FALSE(isShown(w, fourCC("hiex")));
            choose(w, fourCC("stmp"), kStampFileName);
            EXPECT_TRUE(isShown(w, fourCC("hiex")));
            // Leaves the box hidden when OK is pressed, which sets up the check below that hiding
            // it does not clear the flag.
            choose(w, fourCC("stmp"), kStampFolderName);
        },
        kOKIdentifier);
    EXPECT_EQ(stored.kind, kStampFolderName);
    EXPECT_EQ(stored.secondOptionFlag, 1) << "a hidden box keeps its flag";

    // Opens the window on a kind other than the file name, so the box must be hidden by the
    // initial setup and not by a popup change.
    stamp.kind = kStampTime;
    editStamp(
        stamp, [](TWindow& w) { EXPECT_FALSE(isShown(w, fourCC("hiex"))) << "hidden from the start"; },
        kCancelIdentifier);
}

// Opening a stamp and pressing OK without touching anything must give back the same values, even
// those the controls can show only approximately.
TEST_F(SlideShowWindows, AStyleTheListsDoNotOfferIsShownAndKept) {
    tMonitorStamp stamp = nonFactoryStamp();
    stamp.kind = 9;
    stamp.textStyle.font = fontNumber("Futura");
    stamp.textStyle.size = 13;
    // The three buttons store 0, 1 and -1. A 5 matches none of them and is shown as right
    // justified, but must still be stored as 5.
    stamp.textStyle.justification = 5;
    const tMonitorStamp stored = editStamp(
        stamp,
        [](TWindow& w) {
            auto* fonts = findSubViewAs<TPopup>(w, fourCC("PUFN"));
            // The chosen item counts from 1, so one is taken off to index the vector of texts.
            EXPECT_EQ(fonts->GetItemTexts()[std::size_t(fonts->GetChosenItem() - 1)], "Futura");
            // The popup falls back to its first item for an unlisted size, while the text field
            // beside it carries the real value. Storing the popup's choice here would lose the 13.
            EXPECT_EQ(findSubViewAs<TPopup>(w, fourCC("PUSZ"))->GetChosenItem(), 1) << "13 is not listed";
            EXPECT_EQ(findSubViewAs<TEditText>(w, fourCC("Size"))->GetText(), "13");
            EXPECT_EQ(findSubViewAs<TCluster>(w, fourCC("just"))->GetChosen(), fourCC("jrgt"));
        },
        kOKIdentifier);
    EXPECT_EQ(describe(stored), describe(stamp));
}

// A refused OK has to leave the window open with the stamp unchanged.
TEST_F(SlideShowWindows, ATypedSizeOutOfBoundsIsRefusedAtOK) {
    // Must exist before the window opens, so that the alert raised by OK is recorded here.
    CRecordingAlerts alerts;
    const tMonitorStamp start = nonFactoryStamp();
    const tMonitorStamp stored = editStamp(
        start,
        [](TWindow& w) {
            setText(w, fourCC("Size"), "0");
            // This first OK is the refused one. The window is still posing afterwards, and the
            // Cancel pressed by editStamp then closes it.
            click(w, kOKIdentifier);
            EXPECT_TRUE(isPosingModally(w));
        },
        kCancelIdentifier);
    EXPECT_EQ(describe(stored), describe(start));
    // One message in all: OK complains once, and Cancel adds no complaint although the field still
    // holds 0.
    EXPECT_EQ(alerts.fMessages.size(), 1u);
}

TEST_F(SlideShowWindows, TheStampWindowLooksRight) {
    tMonitorStamp stamp = nonFactoryStamp();
    // The action only takes the picture; the Cancel that editStamp presses next ends the pose.
    editStamp(
        stamp, [](TWindow& w) { screenshotOf(w, "stamp-window-1271"); }, kCancelIdentifier);
}

tSlideShowPrefStruct nonFactoryPrefs() {
    tSlideShowPrefStruct prefs;
    // The defaults come first, because filling them in later would overwrite the values set below.
    setMySlideShowPrefToFactoryDefaults(&prefs);
    prefs.announceImageOnClose = 1;
    prefs.gridRows = 2;
    prefs.gridColumns = 3;
    prefs.largeImageFit = 1;
    prefs.smallImageFit = 3;
    // Stamps are numbered 1 to 5 and index the array directly. With only the first one in use, the
    // five flags are described as 10000.
    prefs.slideStamps[1].useFlag = 1;
    prefs.slideStamps[3].kind = kStampDate;
    // No control stands for this byte; it is described as 119 and shows whether settings unknown
    // to the window survive OK.
    prefs.reserved[0] = 0x77;
    return prefs;
}

// Works like the stamp's description, but covers only the fields the cases below change and a few
// that must stay put. Of the stamps it gives the five use flags and the kind of stamp 2.
std::string describe(const tSlideShowPrefStruct& p) {
    std::string text = "expert " + std::to_string(p.expertMode) + " external " + std::to_string(p.useExternalDisplays) +
                       " goto " + std::to_string(p.announceImageOnClose) + " grid " + std::to_string(p.gridRows) + "x" +
                       std::to_string(p.gridColumns) + " fits " + std::to_string(p.largeImageFit) + "," +
                       std::to_string(p.smallImageFit) + " use ";
    // One digit per stamp without separators: stamp 1 alone gives 10000, stamp 5 alone gives
    // 00001.
    for (int n = 1; n <= 5; ++n)
        text += std::to_string(p.slideStamps[n].useFlag);
    return text + " kind2 " + std::to_string(p.slideStamps[2].kind) + " delay " + std::to_string(p.slideDelay) +
           " reserved " + std::to_string(p.reserved[0]);
}

TEST_F(SlideShowWindows, TheConfigurationStoresEachControlOnOKAndNothingOnCancel) {
    struct tCase {
        const char* name;
        tAct act;
        OSType dismisser;
        std::string expected;
    };
    const tSlideShowPrefStruct start = nonFactoryPrefs();
    const std::string shown = describe(start);
    const auto with = [&](const std::string& from, const std::string& to) { return replaced(shown, from, to); };
    // Stamp 2 is made the package name in its own window, confirmed.
    const auto packageNameForStamp2 = [](TWindow& w) {
        // The answer for the inner window is set up before the click that opens it. It runs while
        // the configuration window is still posing, so two modal windows are open at once.
        answerNextWindow([](TWindow& stamp) {
            choose(stamp, fourCC("stmp"), kStampPackageName);
            click(stamp, kOKIdentifier);
        });
        click(w, fourCC("stp2"));
    };
    // The external displays case expects two fields to change from one click: choosing them also
    // sets the expert flag.
    const tCase cases[] = {
        {"unchanged", [](TWindow&) {}, kOKIdentifier, shown},
        {"external displays make the show expert", [](TWindow& w) { click(w, fourCC("sloe")); }, kOKIdentifier,
         with("expert 0 external 0", "expert 1 external 1")},
        {"no going to the image", [](TWindow& w) { click(w, fourCC("slas")); }, kOKIdentifier,
         with("goto 1", "goto 0")},
        {"grid",
         [](TWindow& w) {
             setText(w, fourCC("rows"), "4");
             setText(w, fourCC("cols"), "5");
         },
         kOKIdentifier, with("grid 2x3", "grid 4x5")},
        {"fits",
         [](TWindow& w) {
             choose(w, fourCC("resi"), 2);
             choose(w, fourCC("upsi"), 1);
         },
         kOKIdentifier, with("fits 1,3", "fits 2,1")},
        {"stamps on and off",
         [](TWindow& w) {
             // Clicks flip the boxes: stamp 1 starts on and goes off, stamp 5 starts off and comes
             // on, so 10000 becomes 00001.
             click(w, fourCC("use1"));
             click(w, fourCC("use5"));
         },
         kOKIdentifier, with("use 10000", "use 00001")},
        {"a stamp's window", packageNameForStamp2, kOKIdentifier, with("kind2 4", "kind2 5")},
        {"cancel, a stamp's window confirmed meanwhile included",
         [&](TWindow& w) {
             // OK in the stamp's window confirms only as far as the configuration window. Its
             // Cancel must still drop the new kind, so the inner window may not write to the
             // stored settings directly.
             packageNameForStamp2(w);
             click(w, fourCC("sloe"));
             click(w, fourCC("use3"));
             setText(w, fourCC("rows"), "6");
             choose(w, fourCC("resi"), 3);
         },
         kCancelIdentifier, shown},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool confirmed = false;
        EXPECT_EQ(describe(configure(start, c.act, c.dismisser, &confirmed)), c.expected);
        EXPECT_EQ(confirmed, c.dismisser == kOKIdentifier);
    }
}

// Covers the titles on opening, then the trip of a stamp's state to its own window and back before
// anything is stored.
TEST_F(SlideShowWindows, StampBoxesAreTitledByTheirKindAndGiveTheirStateToTheStampWindow) {
    tSlideShowPrefStruct prefs = nonFactoryPrefs();
    // One kind below the valid range and one above it; the two are treated differently, both in
    // the title and in what is stored.
    prefs.slideStamps[4].kind = 0;
    prefs.slideStamps[5].kind = 9;
    const tSlideShowPrefStruct stored = configure(
        prefs,
        [](TWindow& w) {
            EXPECT_EQ(titleOf(w, fourCC("use1")), "Stamp File Name");
            EXPECT_EQ(titleOf(w, fourCC("use2")), "Stamp Folder Name");
            EXPECT_EQ(titleOf(w, fourCC("use3")), "Stamp Date");
            EXPECT_EQ(titleOf(w, fourCC("use4")), "Stamp File Name") << "a kind below 1 is the file name";
            EXPECT_EQ(titleOf(w, fourCC("use5")), "Stamp ??");
            // The box ticked here is what the stamp window shows; its answer comes back to the box.
            click(w, fourCC("use3"));
            // Stamp 3 starts unused, and the click above turned it on without OK. The inner window
            // must therefore be given the box's present state, not the flag as it was when the
            // configuration opened.
            answerNextWindow([](TWindow& stamp) {
                EXPECT_TRUE(findSubViewAs<TCheckBox>(stamp, fourCC("use "))->IsOn());
                choose(stamp, fourCC("stmp"), kStampTime);
                click(stamp, fourCC("use "));
                click(stamp, kOKIdentifier);
            });
            // Returns once the stamp window has been dismissed, so the title and the box can be
            // checked straight afterwards.
            click(w, fourCC("stp3"));
            EXPECT_EQ(titleOf(w, fourCC("use3")), "Stamp Time");
            EXPECT_FALSE(findSubViewAs<TCheckBox>(w, fourCC("use3"))->IsOn());
        },
        kOKIdentifier);
    EXPECT_EQ(stored.slideStamps[3].kind, kStampTime);
    EXPECT_EQ(stored.slideStamps[3].useFlag, 0);
    // The kind of 0 is stored as the file name it was shown as, whereas the 9 checked next goes
    // back unchanged.
    EXPECT_EQ(stored.slideStamps[4].kind, kStampFileName);
    EXPECT_EQ(stored.slideStamps[5].kind, 9);
}

TEST_F(SlideShowWindows, GoingToTheImageOnClosingIsOfferedOnlyOnTheMainScreen) {
    configure(
        nonFactoryPrefs(),
        [](TWindow& w) {
            EXPECT_TRUE(findSubViewAs<TCheckBox>(w, fourCC("slas"))->IsEnabled());
            // The box must react at once to the choice of screen, in both directions; it is
            // disabled, not hidden.
            click(w, fourCC("sloe"));
            EXPECT_FALSE(findSubViewAs<TCheckBox>(w, fourCC("slas"))->IsEnabled());
            click(w, fourCC("slom"));
            EXPECT_TRUE(findSubViewAs<TCheckBox>(w, fourCC("slas"))->IsEnabled());
            screenshotOf(w, "slide-show-configuration-1287");
        },
        kCancelIdentifier);
    // Starts with the external displays already chosen, so the box has to be disabled when the
    // window is set up, without a click.
    tSlideShowPrefStruct external = nonFactoryPrefs();
    external.useExternalDisplays = 1;
    configure(
        external, [](TWindow& w) { EXPECT_FALSE(findSubViewAs<TCheckBox>(w, fourCC("slas"))->IsEnabled()); },
        kCancelIdentifier);
}

TEST_F(SlideShowWindows, AGridOfNoRowsIsRefusedAtOK) {
    CRecordingAlerts alerts;
    const tSlideShowPrefStruct start = nonFactoryPrefs();
    const tSlideShowPrefStruct stored = configure(
        start,
        [](TWindow& w) {
            // With no rows the grid has no cells. OK must refuse it and keep the window up; the
            // Cancel that follows leaves the settings as they were.
            setText(w, fourCC("rows"), "0");
            click(w, kOKIdentifier);
            EXPECT_TRUE(isPosingModally(w));
        },
        kCancelIdentifier);
    EXPECT_EQ(describe(stored), describe(start));
    EXPECT_EQ(alerts.fMessages.size(), 1u);
}

} // namespace
