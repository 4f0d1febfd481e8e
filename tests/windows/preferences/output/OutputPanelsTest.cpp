// The output group's panels inside the preferences window: what OK stores of each record,
// what Cancel and Revert leave, refusals, factory values and the rules between controls.
#include "OutputPanelsFixture.h"

#include "windows/framework/Controls.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/ResizeSettings.h"
#include "windows/preferences/output/Slider.h"

#include <QComboBox>
#include <QSlider>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

// Records given values other than the factory's, so a panel that shows or stores the factory
// record by mistake is caught.
void previewNonFactory() {
    tPreviewPrefStruct& p = *getMyPreviewPrefs();
    // The factory defaults go in first, so fields not named below keep their factory value and
    // nothing is carried over from an earlier test or round.
    setMyPreviewPrefToFactoryDefaults(&p);
    p.previewMode = 2;
    p.printMode = 2;
    p.memoOption = 0;
    p.scrollToNewest = 1;
    p.matchRotation = 1;
    // Five days is a value the days popup can show. The OperationsDaysItemSixIsSeven row starts
    // from this 5 and expects 7 after item 6, so a change here must be made in that row's before
    // value too.
    p.daysToDeleteSittingFolders = 5;
    p.noDeleteAllQuestion = 1;
    p.keepThumbnailPage = 0;
    p.removeImagesFirst = 1;
    p.askBeforeRemoving = 1;
    p.showFileNames = 1;
    p.hideFileExtensions = 1;
    p.systemPrintResolution = 240;
    p.thumbnailSize = 3;
}
void outputNonFactory() {
    tOutputPrefStruct& o = *getMyOutputPrefs();
    setMyOutputPrefToFactoryDefaults(&o);
    o.jpegQuality = 60;
    // Point takes the vertical part first: this is height 400 and width 600, which is why the
    // OutputHeight row starts from 400 and the OutputWidth row from 600.
    o.outputSize = Point{400, 600};
    o.askBeforeSaving = 1;
    o.saveMarkedType = 3;
    o.saveAsType = 9;
    o.printToFileType = 2;
}
// The whole record is replaced, with no factory call before it. The first number is
// reduceResampling and the second enlargeResampling, the 3 and 4 the two Resize rows start from.
void resizeNonFactory() { *getMyResizePrefs() = tResizePrefStruct{3, 4}; }
void promptNonFactory() {
    tSelectImagePrefStruct& s = *getMySelectImagePrefs();
    setMySelectImagePrefToFactoryDefaults(&s);
    s.imagesPerViewItem = 2;
    s.searchAllFolders = 1;
}
// Changes the records in memory only. A test that compares with the store has to call
// SavePreferences afterwards, as OutputPanelChange::SetUp does.
void allNonFactory() {
    previewNonFactory();
    outputNonFactory();
    resizeNonFactory();
    promptNonFactory();
}

// A row's before value has to agree with the non-factory records above, because the suite's SetUp
// asserts it ahead of opening the panel. The lambdas capture nothing and fetch the record when
// called, so the same word function serves before the change, after it and after the store is read
// back.
const std::vector<tPanelCase>& panelCases() {
    static const std::vector<tPanelCase> cases{
        {"ResizeSmaller", kResizingPanel, [](CWindowKit& k) { k.choose(fourCC("out1"), 1); },
         [] { return getMyResizePrefs()->reduceResampling; }, 3, 1},
        {"ResizeLarger", kResizingPanel, [](CWindowKit& k) { k.choose(fourCC("out2"), 2); },
         [] { return getMyResizePrefs()->enlargeResampling; }, 4, 2},
        {"PromptNineImages", kPromptPanel, [](CWindowKit& k) { k.click(fourCC("up_9")); },
         [] { return getMySelectImagePrefs()->imagesPerViewItem; }, 2, 5},
        {"PromptAllFolders", kPromptPanel, [](CWindowKit& k) { k.click(fourCC("allf")); },
         [] { return getMySelectImagePrefs()->searchAllFolders; }, 1, 0},
        {"OutputMarkedType", kOutputFilesPanel, [](CWindowKit& k) { k.choose(fourCC("typ1"), 9); },
         [] { return getMyOutputPrefs()->saveMarkedType; }, 3, 9},
        {"OutputPrintToFileType", kOutputFilesPanel, [](CWindowKit& k) { k.choose(fourCC("typ3"), 7); },
         [] { return getMyOutputPrefs()->printToFileType; }, 2, 7},
        {"OutputAskFirst", kOutputFilesPanel, [](CWindowKit& k) { k.click(fourCC("show")); },
         [] { return getMyOutputPrefs()->askBeforeSaving; }, 1, 0},
        {"OutputWidth", kOutputFilesPanel, [](CWindowKit& k) { retype(k, fourCC("hsiz"), "1024"); },
         [] { return getMyOutputPrefs()->outputSize.h; }, 600, 1024},
        {"OutputHeight", kOutputFilesPanel, [](CWindowKit& k) { retype(k, fourCC("vsiz"), "768"); },
         [] { return getMyOutputPrefs()->outputSize.v; }, 400, 768},
        {"OutputQuality", kOutputFilesPanel,
         [](CWindowKit& k) { qobject_cast<QSlider*>(&k.widget(fourCC("scqu")))->setValue(90); },
         [] { return getMyOutputPrefs()->jpegQuality; }, 60, 90},
        {"OperationsMode", kOperationsPanel, [](CWindowKit& k) { k.choose(fourCC("mode"), 5); },
         [] { return getMyPreviewPrefs()->previewMode; }, 2, 5},
        {"OperationsMemoItemTwoIsOn", kOperationsPanel, [](CWindowKit& k) { k.choose(fourCC("memo"), 2); },
         [] { return getMyPreviewPrefs()->memoOption; }, 0, 1},
        {"OperationsScrollItemOneIsOff", kOperationsPanel, [](CWindowKit& k) { k.choose(fourCC("goto"), 1); },
         [] { return getMyPreviewPrefs()->scrollToNewest; }, 1, 0},
        {"OperationsRotationItemOneIs90", kOperationsPanel, [](CWindowKit& k) { k.choose(fourCC("rota"), 1); },
         [] { return getMyPreviewPrefs()->matchRotation; }, 1, 2},
        {"OperationsDaysItemSixIsSeven", kOperationsPanel, [](CWindowKit& k) { k.choose(fourCC("days"), 6); },
         [] { return getMyPreviewPrefs()->daysToDeleteSittingFolders; }, 5, 7},
        {"OperationsDeleteAllQuestionInverted", kOperationsPanel, [](CWindowKit& k) { k.click(fourCC("wabd")); },
         [] { return getMyPreviewPrefs()->noDeleteAllQuestion; }, 1, 0},
        {"OperationsThumbnailPageInverted", kOperationsPanel, [](CWindowKit& k) { k.click(fourCC("gteo")); },
         [] { return getMyPreviewPrefs()->keepThumbnailPage; }, 0, 1},
        {"OperationsResolution", kOperationsPanel, [](CWindowKit& k) { retype(k, fourCC("prdp"), "600"); },
         [] { return getMyPreviewPrefs()->systemPrintResolution; }, 240, 600},
        {"OperationsThumbnailSize", kOperationsPanel, [](CWindowKit& k) { k.choose(fourCC("thsi"), 1); },
         [] { return getMyPreviewPrefs()->thumbnailSize; }, 3, 1},
    };
    return cases;
}

// SetUp has already stored the non-factory records and opened the row's panel, so the test makes
// the one change and presses OK. For OutputWidth the store goes from 600 to 1024.
TEST_P(OutputPanelChange, OkStoresTheChange) {
    EXPECT_TRUE(pose([](CWindowKit& k) {
        GetParam().change(k);
        k.click(fourCC("ok  "));
    }));
    // Reading the store back replaces the records in memory, so the check below fails if OK
    // changed the record but did not save it.
    ReadPreferences();
    EXPECT_EQ(GetParam().word(), GetParam().after);
}

TEST_P(OutputPanelChange, CancelKeepsRecordAndStore) {
    // Counted after SetUp has saved, so a difference later can only come from the cancelled pose.
    const int saves = fBackend.saveCount();
    EXPECT_FALSE(pose([](CWindowKit& k) {
        GetParam().change(k);
        k.click(fourCC("canc"));
    }));
    EXPECT_EQ(fBackend.saveCount(), saves);
    // The record in memory is checked before ReadPreferences, which would otherwise cover up a
    // change that Cancel had left there.
    EXPECT_EQ(GetParam().word(), GetParam().before);
    ReadPreferences();
    EXPECT_EQ(GetParam().word(), GetParam().before);
}

// The change is made on the open window without posing it. The window is posed only at the end,
// for OK, which must then store the opening value and not the one that was reverted.
TEST_P(OutputPanelChange, RevertShowsTheOpeningValue) {
    GetParam().change(kit());
    // Revert is available only while something differs from the opening value. An assertion is
    // used here because clicking a dimmed button would make the remaining checks meaningless.
    ASSERT_TRUE(kit().isEnabled(fourCC("rvrt")));
    kit().click(fourCC("rvrt"));
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt")));
    EXPECT_TRUE(pose([](CWindowKit& k) { k.click(fourCC("ok  ")); }));
    ReadPreferences();
    EXPECT_EQ(GetParam().word(), GetParam().before);
}

// The row's name becomes part of the test's name, so it must be unique among the rows and hold
// only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Panels, OutputPanelChange, testing::ValuesIn(panelCases()),
                         [](const testing::TestParamInfo<tPanelCase>& info) { return info.param.name; });

// The rows mix numbers below the range, numbers above it and text that is no number, on panels of
// several kinds. In each round OK must leave the window up with a refusal, after which Cancel ends
// the pose.
TEST_F(OutputPanelsTest, ANumberOutOfRangeIsRefusedBesideItsFieldAndNothingIsWritten) {
    struct tCase {
        const char* name;
        short panel;
        OSType field;
        const char* typed;
    };
    for (const tCase c : {tCase{"width zero", kOutputFilesPanel, fourCC("hsiz"), "0"},
                          tCase{"height not a number", kOutputFilesPanel, fourCC("vsiz"), "tall"},
                          tCase{"resolution zero", kOperationsPanel, fourCC("prdp"), "0"},
                          tCase{"idle seconds zero", kSlideShowPanel, fourCC("diss"), "0"},
                          tCase{"chroma-key preview resolution too high", kChromaKeyPanel, fourCC("dpi "), "2401"},
                          tCase{"capture wait too long", kBarcodePanel, fourCC("val1"), "1000"},
                          tCase{"sales tax not a number", kCustomerOrderPanel, fourCC("stax"), "some"}}) {
        // Records and store are set anew in each round, so a value left by one row cannot affect
        // the next.
        allNonFactory();
        morePanelRecordsNonFactory(); // the chroma-key preview shown, with its resolution
        SavePreferences();
        const int saves = fBackend.saveCount();
        openPanel(c.panel);
        // The pose ends false only because Cancel closed it. Had OK accepted the typed value, the
        // window would have closed with true and the save count would have moved.
        EXPECT_FALSE(pose([&](CWindowKit& k) {
            // retype leaves the field with Tab before OK is clicked, so the refusal must still be
            // showing after both steps.
            retype(k, c.field, c.typed);
            k.click(fourCC("ok  "));
            EXPECT_NE(window().ShownRefusal(), "") << c.name;
            k.click(fourCC("canc"));
        })) << c.name;
        EXPECT_EQ(fBackend.saveCount(), saves) << c.name;
    }
}

// Checks what the Factory Settings button shows, without posing the window or storing anything.
// For the operations panel the record holds 5 days, and the click must bring the popup to item 6,
// the item that stores 7.
TEST_F(OutputPanelsTest, FactorySettingsShowTheFactoryRecord) {
    struct tCase {
        const char* name;
        short panel;
        OSType popup;
        short factoryItem;
    };
    for (const tCase c : {tCase{"resizing", kResizingPanel, fourCC("out1"), 2},
                          tCase{"output files", kOutputFilesPanel, fourCC("typ3"), 3},
                          tCase{"operations", kOperationsPanel, fourCC("days"), 6},
                          tCase{"external displays turn 90 degrees", kExternalDisplayPanel, fourCC("rota"), 1},
                          tCase{"slide show pages stay 4 seconds", kSlideShowPanel, fourCC("dlay"), 4}}) {
        // The records start away from the factory values, so a button that did nothing would be
        // noticed where the two differ.
        allNonFactory();
        morePanelRecordsNonFactory();
        openPanel(c.panel);
        kit().click(fourCC("fact"));
        EXPECT_EQ(kit().viewAs<TPopup>(c.popup).GetChosenItem(), c.factoryItem) << c.name;
    }
    // The prompt panel is handled apart from the loop because its choice is a cluster of radio
    // buttons, which answers with the identifier of the chosen button and not with an item number.
    allNonFactory();
    openPanel(kPromptPanel);
    kit().click(fourCC("fact"));
    EXPECT_EQ(kit().viewAs<TCluster>(fourCC("prim")).GetChosen(), fourCC("up_5"));
}

TEST_F(OutputPanelsTest, APromptCountWithNoChoiceLeavesTheClusterAndCountsAsNoChange) {
    promptNonFactory();
    // Set after promptNonFactory, which would overwrite it with 2. No button of the cluster stands
    // for 7, so the panel has nothing to show for it and must neither report a change nor replace
    // the 7 on OK.
    getMySelectImagePrefs()->imagesPerViewItem = 7;
    openPanel(kPromptPanel);
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt")));
    EXPECT_TRUE(pose([](CWindowKit& k) { k.click(fourCC("ok  ")); }));
    ReadPreferences();
    EXPECT_EQ(getMySelectImagePrefs()->imagesPerViewItem, 7);
}

// This control writes to the record while the window is still open, so the 100 is looked for
// before any OK. The 60 it returns to is the value from outputNonFactory.
TEST_F(OutputPanelsTest, TheQualitySliderSetsTheRecordAtOnceAndRevertShowsTheSavedValue) {
    outputNonFactory();
    openPanel(kOutputFilesPanel);
    qobject_cast<QSlider*>(&kit().widget(fourCC("scqu")))->setValue(100);
    // Pending events are run first, so that work queued by the slider's change is done before the
    // record and the number beside it are checked.
    processEvents();
    EXPECT_EQ(getMyOutputPrefs()->jpegQuality, 100);
    EXPECT_EQ(kit().textOf(fourCC("qual")), "100");
    kit().click(fourCC("rvrt"));
    EXPECT_EQ(kit().viewAs<TSlider>(fourCC("scqu")).GetValue(), 60);
    EXPECT_EQ(kit().textOf(fourCC("qual")), "60");
    // Cancel comes after Revert, and the record must hold 60 again even though the slider had
    // already put 100 into it.
    EXPECT_FALSE(pose([](CWindowKit& k) { k.click(fourCC("canc")); }));
    EXPECT_EQ(getMyOutputPrefs()->jpegQuality, 60);
}

TEST_F(OutputPanelsTest, PrintToFileOffersNoPlainCopy) {
    openPanel(kOutputFilesPanel);
    EXPECT_TRUE(kit().isEnabled(fourCC("type")));
    const auto* combo = qobject_cast<QComboBox*>(&kit().widget(fourCC("typ3")));
    ASSERT_NE(combo, nullptr);
    // Combo rows count from 0 and popup items from 1, so row 0 is item 1. It stays in the list but
    // cannot be chosen.
    EXPECT_FALSE(combo->model()->flags(combo->model()->index(0, 0)).testFlag(Qt::ItemIsEnabled));
}

// Two controls depend on each other here: with mode item 3, item 2 of the print mode is not
// allowed. It must be dimmed, and the popup must also move off it if it was the chosen one.
TEST_F(OutputPanelsTest, TheDropPageModeTakesAwayPackagesChosenByHand) {
    previewNonFactory();
    openPanel(kOperationsPanel);
    auto& printMode = kit().viewAs<TPopup>(fourCC("ptmd"));
    // The 2 comes from previewNonFactory. Without it the popup could already stand on item 1, and
    // the move checked below would prove nothing.
    ASSERT_EQ(printMode.GetChosenItem(), 2);
    kit().choose(fourCC("mode"), 3);
    EXPECT_EQ(printMode.GetChosenItem(), 1);
    const auto* combo = qobject_cast<QComboBox*>(&kit().widget(fourCC("ptmd")));
    // Row 1 is popup item 2, the one that was just given up.
    EXPECT_FALSE(combo->model()->flags(combo->model()->index(1, 0)).testFlag(Qt::ItemIsEnabled));
    // Leaving mode 3 makes item 2 available again. Whether the popup returns to it is not checked.
    kit().choose(fourCC("mode"), 1);
    EXPECT_TRUE(combo->model()->flags(combo->model()->index(1, 0)).testFlag(Qt::ItemIsEnabled));
}

// previewNonFactory has switched on all four settings involved, so a single click on a leading
// check box turns it off and its follower can be watched. The extensions box is hidden, while the
// asking box stays in view, dimmed and unchecked.
TEST_F(OutputPanelsTest, AskingBeforeRemovingFollowsRemovingAndFileExtensionsFollowFileNames) {
    previewNonFactory();
    openPanel(kOperationsPanel);
    EXPECT_TRUE(pose([](CWindowKit& k) {
        EXPECT_TRUE(k.isShown(fourCC("hiex")));
        k.click(fourCC("shfl"));
        EXPECT_FALSE(k.isShown(fourCC("hiex")));
        ASSERT_TRUE(k.isEnabled(fourCC("prom")));
        k.click(fourCC("rmfl"));
        EXPECT_FALSE(k.isEnabled(fourCC("prom")));
        EXPECT_FALSE(k.viewAs<TCheckBox>(fourCC("prom")).IsOn());
        k.click(fourCC("ok  "));
    }));
    ReadPreferences();
    // Nobody clicked this box: it was 1 at the start and is stored as 0 because switching off the
    // removing cleared it.
    EXPECT_EQ(getMyPreviewPrefs()->askBeforeRemoving, 0);
    EXPECT_EQ(getMyPreviewPrefs()->removeImagesFirst, 0);
    EXPECT_EQ(getMyPreviewPrefs()->showFileNames, 0);
}

TEST_F(OutputPanelsTest, ALockedPanelChangesNothing) {
    for (const auto& [index, control] :
         {std::pair{kOperationsPanel, fourCC("setc")}, std::pair{kOperationsPanel, fourCC("days")},
          std::pair{kOutputFilesPanel, fourCC("scqu")}, std::pair{kOutputFilesPanel, fourCC("type")},
          std::pair{kResizingPanel, fourCC("out2")}, std::pair{kPromptPanel, fourCC("up_3")}}) {
        // The lock is set before the panel is opened, so the panel comes up with it. It is lifted
        // at the end of the round to keep it from reaching the next panel or a later test.
        setPanelLocked(index, true);
        openPanel(index);
        EXPECT_FALSE(kit().isEnabled(control)) << fourCCToString(control);
        unlockAllPanels();
    }
}

// Expects nothing of the panels and only takes their pictures. The non-factory records make the
// pictures show settings that differ from the defaults.
TEST_F(OutputPanelsTest, Screenshots) {
    allNonFactory();
    for (const auto& [index, name] :
         {std::pair{kOperationsPanel, "operations-window-panel"}, std::pair{kResizingPanel, "resizing-panel"},
          std::pair{kOutputFilesPanel, "output-files-panel"}, std::pair{kPromptPanel, "prompt-for-images-panel"}}) {
        openPanel(index);
        kit().screenshot(name);
    }
}

} // namespace

// The fixture's SetUp calls this by its declaration in the header, so it has to stand outside the
// unnamed namespace, while allNonFactory can stay inside it.
void outputRecordsNonFactory() { allNonFactory(); }

} // namespace vorn::test
