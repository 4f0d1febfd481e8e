// The output group's look, order, log, barcode, colour, chroma-key, slide-show and external
// display panels inside the preferences window: what OK stores of each record, what Cancel and
// Revert leave, and what each panel adds to its table of controls.
#include "OutputPanelsFixture.h"

#include "imaging/ProfileChooser.h"
#include "layout/graphics/GraphicsFolder.h"
#include "platform/files/DirectoryIds.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/ColorSyncSettings.h"
#include "preferences/general/CustomerOrderSettings.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "preferences/general/LogFileSettings.h"
#include "preferences/general/PreviewImageSettings.h"
#include "preferences/general/SepiaToneSettings.h"
#include "preferences/general/SlideShowSettings.h"
#include "windows/preferences/output/PopupItems.h"
#include "windows/preferences/output/Slider.h"
#include "settings/PrinterTypes.h"
#include "support/TempDir.h"

#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

// Sets the value through the Qt slider, which signals only a real change and limits the value to
// its range. Events are handled before returning, so the caller sees the panel's reaction.
void moveSlider(CWindowKit& k, OSType slider, int value) {
    qobject_cast<QSlider*>(&k.widget(slider))->setValue(value);
    processEvents();
}

// Every record of these panels given values other than the factory's.
void allNonFactory() {
    // Each record is first reset to factory and then changed in a field or two, so leftovers from
    // an earlier test or loop round are dropped. Fields not set here hold factory values, and the
    // case table uses those as starting points too, such as 72 for the chroma-key resolution.
    setMyPreviewImagePrefToFactoryDefaults(getMyPreviewImagePrefs());
    getMyPreviewImagePrefs()->previewImagesAction = 2;
    setMySelectOverlayfolderPrefToFactoryDefaults(getMySelectOverlayfolderPrefs());
    getMySelectOverlayfolderPrefs()->openCategoryWindow = 1;
    setMySepiatonePrefToFactoryDefaults(getMySepiatonePrefs());
    getMySepiatonePrefs()->sepiaColor.red = 30;
    setMyOldTimePhotoPrefToFactoryDefaults(getMyOldTimePhotoPrefs());
    // Differs from the factory opacity of 20, so a press of the factory button can be told from no
    // change.
    getMyOldTimePhotoPrefs()->oldTimeOpacity = 40;
    setMyLogFilePrefToFactoryDefaults(getMyLogFilePrefs());
    getMyLogFilePrefs()->keepPrintLog = 1;
    setMyBarcodeAppPrefToFactoryDefaults(getMyBarcodeAppPrefs());
    getMyBarcodeAppPrefs()->threeBarcodeIDs = 0;
    // The table compares this delay in hundredths, so 1.5 appears there as 150.
    getMyBarcodeAppPrefs()->firstCaptureDelay = 1.5f;
    setMyCustomerOrderPrefsToFactoryDefaults(getMyCustomerOrderPrefs());
    getMyCustomerOrderPrefs()->autoMarkOrderedImages = 1;
    getMyCustomerOrderPrefs()->salesTaxPercent = 5.0f;
    setMyNewOneUpPrefToFactoryDefaults(getMyNewOneUpPrefs());
    getMyNewOneUpPrefs()->ckMatchOrientation = 1;
    // Mode 1 is one for which the chroma-key panel shows its preview group, as the test of that
    // group expects on opening.
    getMyNewOneUpPrefs()->ckPreviewMode = 1;
    setMyColorSyncPrefToFactoryDefaults(getMyColorSyncPrefs());
    getMyColorSyncPrefs()->useColorSync = 1;
    setMySlideShowPrefToFactoryDefaults(getMySlideShowPrefs());
    // Counted in ticks, sixty to the second: 600 is ten seconds.
    getMySlideShowPrefs()->slideDelay = 600;
    getMySlideShowPrefs()->autoStartDelay = 90;
    setMyExternalVideoPrefToFactoryDefaults(getMyExternalVideoPref());
    getMyExternalVideoPref()->orientationRotation = 1;
    getMyExternalVideoPref()->shiftDirection = 2;
}

const std::vector<tPanelCase>& morePanelCases() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<tPanelCase> cases{
        {"PreviewImagesAction", kPreviewImagesPanel, [](CWindowKit& k) { k.choose(fourCC("pich"), 4); },
         [] { return getMyPreviewImagePrefs()->previewImagesAction; }, 2, 4},
        {"GraphicsCategoryWindow", kGraphicsPanel, [](CWindowKit& k) { k.click(fourCC("opst")); },
         [] { return getMySelectOverlayfolderPrefs()->openCategoryWindow; }, 1, 0},
        {"SepiaRed", kSepiaPanel, [](CWindowKit& k) { moveSlider(k, fourCC("red "), -20); },
         [] { return getMySepiatonePrefs()->sepiaColor.red; }, 30, -20},
        {"SepiaGamma", kSepiaPanel, [](CWindowKit& k) { moveSlider(k, fourCC("gamm"), 12); },
         [] { return getMySepiatonePrefs()->sepiaColor.gamma; }, 0, 12},
        {"OldTimeOpacity", kOldTimePanel, [](CWindowKit& k) { moveSlider(k, fourCC("opac"), 80); },
         [] { return getMyOldTimePhotoPrefs()->oldTimeOpacity; }, 40, 80},
        {"LogKeep", kLogFilePanel, [](CWindowKit& k) { k.click(fourCC("enlo")); },
         [] { return getMyLogFilePrefs()->keepPrintLog; }, 1, 0},
        {"LogLocationLength", kLogFilePanel, [](CWindowKit& k) { retype(k, fourCC("lcnm"), "Gym"); },
         [] { return getMyLogFilePrefs()->locationName.text().size(); }, 10, 3},
        {"BarcodeThreeIDs", kBarcodePanel, [](CWindowKit& k) { k.click(fourCC("thre")); },
         [] { return getMyBarcodeAppPrefs()->threeBarcodeIDs; }, 0, 1},
        {"BarcodeMessages", kBarcodePanel, [](CWindowKit& k) { k.click(fourCC("dem5")); },
         [] { return getMyBarcodeAppPrefs()->doDisplayMessageToUser; }, 0, 1},
        {"BarcodeFirstWaitHundredths", kBarcodePanel, [](CWindowKit& k) { retype(k, fourCC("val1"), "2.25"); },
         [] { return std::lround(getMyBarcodeAppPrefs()->firstCaptureDelay * 100); }, 150, 225},
        {"CustomerShowAll", kCustomerOrderPanel, [](CWindowKit& k) { k.click(fourCC("shem")); },
         [] { return getMyCustomerOrderPrefs()->showImagesWithoutOrders; }, 0, 1},
        {"CustomerTaxHundredths", kCustomerOrderPanel, [](CWindowKit& k) { retype(k, fourCC("stax"), "7.25"); },
         [] { return std::lround(getMyCustomerOrderPrefs()->salesTaxPercent * 100); }, 500, 725},
        {"ChromaKeyMatch", kChromaKeyPanel, [](CWindowKit& k) { k.click(fourCC("matc")); },
         [] { return getMyNewOneUpPrefs()->ckMatchOrientation; }, 1, 0},
        {"ChromaKeyZoomPrintPreview", kChromaKeyPanel, [](CWindowKit& k) { k.click(fourCC("zoo3")); },
         [] { return getMyNewOneUpPrefs()->ckPreviewMode; }, 1, 2},
        {"ChromaKeyRotation", kChromaKeyPanel, [](CWindowKit& k) { k.choose(fourCC("rota"), 2); },
         [] { return getMyNewOneUpPrefs()->ckMatchRotation; }, 2, 1},
        {"ChromaKeyResolution", kChromaKeyPanel, [](CWindowKit& k) { retype(k, fourCC("dpi "), "150"); },
         [] { return getMyNewOneUpPrefs()->ckPreviewResolution; }, 72, 150},
        {"ColorSyncUse", kColorSyncPanel, [](CWindowKit& k) { k.click(fourCC("use ")); },
         [] { return getMyColorSyncPrefs()->useColorSync; }, 1, 0},
        {"ColorSyncEmbedded", kColorSyncPanel, [](CWindowKit& k) { k.click(fourCC("apem")); },
         [] { return getMyColorSyncPrefs()->useEmbeddedProfiles; }, 0, 1},
        {"SlideShowDelayInTicks", kSlideShowPanel, [](CWindowKit& k) { k.choose(fourCC("dlay"), 3); },
         [] { return getMySlideShowPrefs()->slideDelay; }, 600, 180},
        {"SlideShowThumbnails", kSlideShowPanel, [](CWindowKit& k) { k.choose(fourCC("size"), 3); },
         [] { return getMySlideShowPrefs()->slideImageSize; }, 1, 2},
        {"SlideShowExpert", kSlideShowPanel, [](CWindowKit& k) { k.click(fourCC("rad2")); },
         [] { return getMySlideShowPrefs()->expertMode; }, 0, 1},
        {"SlideShowIdleSeconds", kSlideShowPanel, [](CWindowKit& k) { retype(k, fourCC("diss"), "300"); },
         [] { return getMySlideShowPrefs()->autoStartDelay; }, 90, 300},
        {"ExternalUse", kExternalDisplayPanel, [](CWindowKit& k) { k.click(fourCC("useA")); },
         [] { return getMyExternalVideoPref()->use; }, 1, 0},
        {"ExternalNotTurned", kExternalDisplayPanel, [](CWindowKit& k) { k.choose(fourCC("rota"), 3); },
         [] { return getMyExternalVideoPref()->orientationRotation; }, 1, 3},
        {"ExternalNewestAsk", kExternalDisplayPanel, [](CWindowKit& k) { k.choose(fourCC("mode"), 3); },
         [] { return getMyExternalVideoPref()->shiftDirection; }, 2, 3},
        {"ExternalStampTwo", kExternalDisplayPanel, [](CWindowKit& k) { k.click(fourCC("use2")); },
         [] { return getMyExternalVideoPref()->stamps[2].useFlag; }, 0, 1},
        {"ExternalDisplayNameLength", kExternalDisplayPanel, [](CWindowKit& k) { retype(k, fourCC("lab1"), "Lobby"); },
         [] { return getMyExternalVideoPref()->displayNames[1].text().size(); }, 12, 5},
    };
    return cases;
}

// Runs the rows above through the OutputPanelChange suite. The row's name ends the test name, so
// two rows may not share one.
INSTANTIATE_TEST_SUITE_P(MorePanels, OutputPanelChange, testing::ValuesIn(morePanelCases()),
                         [](const testing::TestParamInfo<tPanelCase>& info) { return info.param.name; });

// Moves three sliders and presses Apply: red and opacity reach the record without OK, while dark
// stays at 0 although its slider stands at 9. The factory button then moves the sliders themselves
// back.
TEST_F(OutputPanelsTest, ApplyPutsTheTintIntoTheRecordAtOnceButNotDarkLightOrGamma) {
    allNonFactory();
    openPanel(kOldTimePanel);
    moveSlider(kit(), fourCC("red "), 55);
    moveSlider(kit(), fourCC("dark"), 9);
    moveSlider(kit(), fourCC("opac"), 70);
    // The number beside the slider follows the move at once, although the record does not.
    EXPECT_EQ(kit().textOf(fourCC("redv")), "55");
    EXPECT_EQ(getMyOldTimePhotoPrefs()->oldTimeColor.red, 43) << "a move alone changes nothing";
    kit().click(fourCC("appl"));
    EXPECT_EQ(getMyOldTimePhotoPrefs()->oldTimeColor.red, 55);
    EXPECT_EQ(getMyOldTimePhotoPrefs()->oldTimeOpacity, 70);
    EXPECT_EQ(getMyOldTimePhotoPrefs()->oldTimeColor.dark, 0);
    kit().click(fourCC("fact"));
    // 43, -31 and 20 are the factory tint and opacity; the opacity shows the reset best, as the
    // record held 40 on opening and 70 after Apply.
    EXPECT_EQ(kit().viewAs<TSlider>(fourCC("red ")).GetValue(), 43);
    EXPECT_EQ(kit().viewAs<TSlider>(fourCC("blue")).GetValue(), -31);
    EXPECT_EQ(kit().viewAs<TSlider>(fourCC("opac")).GetValue(), 20);
}

// Today's file follows each key typed into the location, before the field is left.
TEST_F(OutputPanelsTest, TheLogFileNameFollowsTheLocationTyped) {
    allNonFactory();
    openPanel(kLogFilePanel);
    // rfind with position 0 can match only at the very start, so this asks whether the name begins
    // with the location and an underscore.
    EXPECT_EQ(kit().textOf(fourCC("name")).rfind("Location 1_", 0), 0u) << kit().textOf(fourCC("name"));
    qobject_cast<QLineEdit*>(&kit().widget(fourCC("lcnm")))->clear();
    // The location is typed in two parts with a check after each, so a name that changed only on
    // leaving the field would fail here.
    kit().type(fourCC("lcnm"), "Gy");
    EXPECT_EQ(kit().textOf(fourCC("name")).rfind("Gy_", 0), 0u) << "while typing: " << kit().textOf(fourCC("name"));
    kit().type(fourCC("lcnm"), "m");
    EXPECT_EQ(kit().textOf(fourCC("name")).rfind("Gym_", 0), 0u) << "while typing: " << kit().textOf(fourCC("name"));
    // Leaving the field must not change a name that is already up to date.
    kit().key(Qt::Key_Tab);
    EXPECT_EQ(kit().textOf(fourCC("name")).rfind("Gym_", 0), 0u) << kit().textOf(fourCC("name"));
    kit().type(fourCC("lcnm"), ""); // cleared by keys, as the operator would
    // Selects the whole text, so that a single Backspace empties the field.
    kit().key(Qt::Key_A, Qt::ControlModifier);
    kit().key(Qt::Key_Backspace);
    kit().key(Qt::Key_Tab);
    const std::string dateOnly = kit().textOf(fourCC("name"));
    // With an empty location the underscore goes as well, and the name is just the date and
    // ".log".
    EXPECT_EQ(dateOnly.find('_'), std::string::npos) << dateOnly;
    EXPECT_TRUE(dateOnly.ends_with(".log")) << dateOnly;
}

TEST_F(OutputPanelsTest, AChosenLogFolderIsShownAndKept) {
    TempDir root;
    const std::filesystem::path logs = root.path() / "Print Logs";
    std::filesystem::create_directories(logs);
    allNonFactory();
    // The answer waits here until the change button asks for a folder; opening the panel does not
    // use it up.
    THeadlessFileDialogs::shared().queueChoice(logs);
    openPanel(kLogFilePanel);
    EXPECT_EQ(kit().textOf(fourCC("fldr")), "[Can not find directory]") << "the factory folder is set, not found";
    EXPECT_TRUE(pose([](CWindowKit& k) {
        k.click(fourCC("chng"));
        EXPECT_EQ(k.textOf(fourCC("fldr")), "Print Logs");
        k.click(fourCC("ok  "));
    }));
    // Read back so that the last check tests the stored folder and not the record the panel worked
    // on.
    ReadPreferences();
    EXPECT_EQ(getMyLogFilePrefs()->logFolder.name.toUtf8(), "Print Logs");
}

// The category folders are listed upper case after "Don't Use Any Graphic"; a stored category
// shows as its item whatever its case, and is stored again only when another item is chosen: a
// look at the panel leaves a gone or an empty category, and a name in its disk's case, as stored.
TEST_F(OutputPanelsTest, GraphicsCategoriesAreListedAndOnlyAChosenOneIsStored) {
    TempDir root;
    std::filesystem::create_directories(root.path() / "Frames");
    std::filesystem::create_directories(root.path() / "Borders");
    // The graphics folder is a global, so its value is kept here and put back at the end for the
    // tests that follow.
    const FSSpec saved = gOverlayFilesFSSpec;
    // Points the global at the temporary root by volume and directory ID, so the popup lists the
    // two folders made above.
    ASSERT_EQ(directoryIdForPath(root.path(), &gOverlayFilesFSSpec.vRefNum, &gOverlayFilesFSSpec.parID), noErr);
    // One round: the category held before, whether Frames is then chosen, the item shown on
    // opening, and the category held after OK and a fresh read.
    struct tCase {
        const char* name;
        const char* stored;
        bool chooseFrames;
        const char* shown;
        const char* after;
    };
    // The rounds that only look must end with the text they began with. "FRAMES" shows as the item
    // "Frames" but stays "FRAMES", and "OLD" shows as no graphic but stays "OLD". Choosing Frames
    // stores the item's own spelling, whether the category was empty or "Borders" before.
    for (const tCase c : {tCase{"frames chosen", "", true, kNoGraphicCategoryName, "Frames"},
                          tCase{"none stored, only looked at", "", false, kNoGraphicCategoryName, ""},
                          tCase{"a gone category", "OLD", false, kNoGraphicCategoryName, "OLD"},
                          tCase{"the disk's case, only looked at", "Frames", false, "Frames", "Frames"},
                          tCase{"upper-cased, only looked at", "FRAMES", false, "Frames", "FRAMES"},
                          tCase{"the disk's case, chosen again", "Borders", true, "Borders", "Frames"}}) {
        // Needed in every round, as the OK of the previous one stored its own category.
        allNonFactory();
        getMySelectOverlayfolderPrefs()->defaultGraphicsCategory = Str31(c.stored);
        openPanel(kGraphicsPanel);
        auto& popup = kit().viewAs<TPopup>(fourCC("ovfo"));
        const std::vector<std::string> items = popup.GetItemTexts();
        // The item for no graphic and the two folders. The round cannot go on with fewer, because
        // the items are indexed below.
        ASSERT_EQ(items.size(), 3u) << c.name;
        EXPECT_EQ(items[0], kNoGraphicCategoryName);
        EXPECT_EQ(chosenPopupText(popup).toUtf8(), c.shown) << c.name;
        // Finds Frames without assuming an order of the folders. Popup items count from 1 and the
        // vector from 0, so items[1] is item 2.
        const short frames = items[1] == "Frames" ? 2 : 3;
        EXPECT_TRUE(pose([&](CWindowKit& k) {
            if (c.chooseFrames)
                k.choose(fourCC("ovfo"), frames);
            k.click(fourCC("ok  "));
        })) << c.name;
        ReadPreferences();
        EXPECT_EQ(getMySelectOverlayfolderPrefs()->defaultGraphicsCategory.toUtf8(), c.after) << c.name;
    }
    gOverlayFilesFSSpec = saved;
}

// Matching starts switched on. Turning it off disables the group but not the box for embedded
// profiles, so the two have to be checked apart.
TEST_F(OutputPanelsTest, ColorSyncGroupsFollowMatchingAndThePrinterSwitchIsTakenAtOnce) {
    allNonFactory();
    openPanel(kColorSyncPanel);
    EXPECT_TRUE(kit().isEnabled(fourCC("cls1")));
    kit().click(fourCC("use "));
    EXPECT_FALSE(kit().isEnabled(fourCC("cls1")));
    EXPECT_TRUE(kit().isEnabled(fourCC("apem")));
    // Turns matching on again, so that the printer part below works with the group enabled.
    kit().click(fourCC("use "));
    auto& printers = kit().viewAs<TPopup>(fourCC("prtr"));
    // The test picks the second printer, so there must be at least two items.
    ASSERT_GT(printers.CountItems(), 1);
    kit().choose(fourCC("prtr"), 2);
    // Item 2 of the popup is element 1 of the texts. Its text gives the printer type, which is the
    // index of the profile entry the switch must change.
    const SInt16 type = GetPrinterTypeFromMenu(Str255::fromUtf8(printers.GetItemTexts()[1]).bytes);
    kit().click(fourCC("usep"));
    // No OK has been clicked: the switch goes straight into the record.
    EXPECT_EQ(getMyColorSyncPrefs()->printerProfiles[type].usePrinterProfile, 1);
}

// The popup works in whole seconds: 100 ticks are one second and 40 ticks over, so item 1 is
// shown. OK without any choice then writes that item back as 60 ticks.
TEST_F(OutputPanelsTest, TheSlideShowDelayDropsItsRemainder) {
    allNonFactory();
    // Set after allNonFactory, which would put 600 here.
    getMySlideShowPrefs()->slideDelay = 100;
    openPanel(kSlideShowPanel);
    EXPECT_EQ(kit().viewAs<TPopup>(fourCC("dlay")).GetChosenItem(), 1);
    EXPECT_TRUE(pose([](CWindowKit& k) { k.click(fourCC("ok  ")); }));
    ReadPreferences();
    EXPECT_EQ(getMySlideShowPrefs()->slideDelay, 60);
}

TEST_F(OutputPanelsTest, TheChromaKeyPreviewGroupShowsOnlyForKeyedZooms) {
    allNonFactory();
    TPreferencesWindow& window = openPanel(kChromaKeyPanel);
    // The panel's own 'view', not the window's panel area of that name.
    auto* preview = findSubViewAs<TControl>(*window.CurrentPanel(), fourCC("view"));
    ASSERT_NE(preview, nullptr);
    // Asks the widget each time. Qt calls a widget visible only when its parents are shown too, so
    // the window has to be on screen.
    const auto shown = [&] { return widgetOf(*preview)->isVisible(); };
    EXPECT_TRUE(shown());
    // The first zoom hides the group and the third shows it again, so hiding must not be final.
    kit().click(fourCC("zoo1"));
    EXPECT_FALSE(shown());
    kit().click(fourCC("zoo3"));
    EXPECT_TRUE(shown());
}

TEST_F(OutputPanelsTest, ExternalDisplayGroupsFollowUseAndStampsAreTitledByTheirCaption) {
    allNonFactory();
    openPanel(kExternalDisplayPanel);
    // The caption comes from the stamp's kind and not from its row number: row 2 carries kind 4
    // here, and the stamp test below sees the title change with the kind.
    EXPECT_EQ(kit().viewAs<TCheckBox>(fourCC("use2")).GetTitle(), GetStampString(4));
    EXPECT_TRUE(kit().isEnabled(fourCC("cls1")));
    // External display use is on at the start, so this click turns it off and its group with it.
    kit().click(fourCC("useA"));
    EXPECT_FALSE(kit().isEnabled(fourCC("cls1")));
}

// 'conf' opens the expert configuration on the slide-show record, and only for the expert show.
TEST_F(OutputPanelsTest, TheExpertConfigurationOpensFromTheSlideShowPanel) {
    allNonFactory();
    openPanel(kSlideShowPanel);
    EXPECT_FALSE(kit().isEnabled(fourCC("conf")));
    kit().click(fourCC("rad2"));
    // The test stops here if the button is still disabled: the click would open nothing, and the
    // waiting answer could meet another window.
    ASSERT_TRUE(kit().isEnabled(fourCC("conf")));
    bool posed = false;
    // Captures posed by reference, so it has to run before this test returns. That holds because
    // the click below opens the window in which the timer fires.
    answerNextWindow([&](TWindow& window) {
        // The button stp5 serves to recognise the expert configuration window; Cancel then closes
        // it with nothing changed.
        posed = findSubViewAs<TButton>(window, fourCC("stp5")) != nullptr;
        findSubViewAs<TButton>(window, fourCC("canc"))->Press();
    });
    kit().click(fourCC("conf"));
    EXPECT_TRUE(posed);
}

// A stamp edited from its row: the stamp window's use and kind come back to the row's box, and
// OK of the preferences window stores them; Cancel gives the stamp back.
TEST_F(OutputPanelsTest, AStampEditedFromTheExternalDisplayPanel) {
    // OK comes first and leaves a used stamp of kind 5 in the stored preferences, so the Cancel
    // round depends on the reset and save at the top of the loop.
    for (const bool confirmed : {true, false}) {
        allNonFactory();
        // Cancel is judged after ReadPreferences, which must find the starting values in store and
        // not those of the previous round.
        SavePreferences();
        // A copy and not a reference, because the record itself changes while the stamp is edited.
        const tMonitorStamp before = getMyExternalVideoPref()->stamps[2];
        ASSERT_EQ(before.useFlag, 0);
        openPanel(kExternalDisplayPanel);
        const bool stored = pose([&](CWindowKit& k) {
            // Armed inside the pose and right before the click on the row, so that the window it
            // answers is the stamp's and not the preferences window.
            answerNextWindow([](TWindow& stamp) {
                // The flag was asserted to be 0, so one press switches the stamp on.
                findSubViewAs<TCheckBox>(stamp, fourCC("use "))->Press();
                findSubViewAs<TPopup>(stamp, fourCC("stmp"))->Choose(5);
                findSubViewAs<TButton>(stamp, fourCC("ok  "))->Press();
            });
            k.click(fourCC("stp2"));
            // The row takes over the stamp window's result while the preferences window is still
            // open, before its own OK or Cancel.
            EXPECT_TRUE(k.viewAs<TCheckBox>(fourCC("use2")).IsOn());
            EXPECT_EQ(k.viewAs<TCheckBox>(fourCC("use2")).GetTitle(), GetStampString(5));
            k.click(fourCC(confirmed ? "ok  " : "canc"));
        });
        EXPECT_EQ(stored, confirmed);
        ReadPreferences();
        // After OK the stored stamp has flag 1 and kind 5; after Cancel it has flag 0 and the kind
        // copied before the panel was opened.
        EXPECT_EQ(getMyExternalVideoPref()->stamps[2].useFlag, confirmed ? 1 : 0) << confirmed;
        EXPECT_EQ(getMyExternalVideoPref()->stamps[2].kind, confirmed ? 5 : before.kind) << confirmed;
    }
}

// Makes pictures for people to look at and checks nothing about their content. The non-factory
// records give the panels values that differ from a fresh setup.
TEST_F(OutputPanelsTest, MoreScreenshots) {
    allNonFactory();
    for (const auto& [index, name] :
         {std::pair{kColorSyncPanel, "colorsync-panel"}, std::pair{kExternalDisplayPanel, "external-display-panel"},
          std::pair{kSlideShowPanel, "slide-show-panel"}, std::pair{kPreviewImagesPanel, "preview-images-panel"},
          std::pair{kGraphicsPanel, "graphics-panel"}, std::pair{kChromaKeyPanel, "chroma-key-panel"},
          std::pair{kCustomerOrderPanel, "customer-order-panel"}, std::pair{kSepiaPanel, "sepia-panel"},
          std::pair{kLogFilePanel, "log-file-panel"}, std::pair{kOldTimePanel, "old-time-panel"},
          std::pair{kBarcodePanel, "barcode-panel"}}) {
        // Each panel is opened in turn without OK or Cancel in between, so nothing is stored on
        // the way.
        openPanel(index);
        kit().screenshot(name);
    }
}

} // namespace

// allNonFactory sits in the unnamed namespace and cannot be called from another source file; this
// function makes the same records available outside.
void morePanelRecordsNonFactory() { allNonFactory(); }

} // namespace vorn::test
