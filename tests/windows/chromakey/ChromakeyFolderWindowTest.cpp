// The chroma-key template management window (2147) and the chooser (2142): categories in the
// popups, moving and deleting templates with both lists following the disk, a new category,
// the switch to the ordinary templates, and the chooser's OK and its place.
#include "windows/chromakey/ChromakeyFolderWindow.h"

#include "layout/chromakey/CKTemplateFiles.h"
#include "layout/chromakey/CKTemplateFolderFixture.h"
#include "windows/chromakey/CKFolderWindow.h"
#include "windows/chromakey/CKTemplateLists.h"
#include "platform/files/FileTrouble.h"
#include "platform/framework/Application.h"
#include "platform/framework/Menus.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <QWidget>

#include <cerrno>

namespace {

using vorn::test::CWindowKit;

// whilePosed is handed the chooser's and the new-category dialog's identifiers to tell which
// window its act is for; the management window's is only compared with what an open window
// reports.
constexpr OSType kManagementWindow = fourCC("ckmw");
constexpr OSType kSelectWindow = fourCC("ckts");
constexpr OSType kNewCategoryDialog = fourCC("ncat");

// Gives each test a fresh folder with two categories of keyed templates and a folder of ordinary
// ones, plus the kit that drives the window. The tests count on these files: item 1 is Autumn and
// item 2 Beach, and Beach's rows are Square, Wide and tall.
class ChromakeyFolderWindowTest : public CKTemplateFolderTest {
protected:
    // The base is set up first because the layouts below are written into its folder. The view
    // classes are registered before a test builds a window from its view ID.
    void SetUp() override {
        CKTemplateFolderTest::SetUp();
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerCKFolderWindowClasses();
        registerChromakeyFolderWindowClasses();
        // The preferences are reached through a shared pointer, so the whole structure is copied
        // here and put back in TearDown; otherwise the folder name set next would reach later
        // tests.
        fSavedOneUp = *getMyNewOneUpPrefs();
        // The window opens on the category named here, which makes item 2 the starting choice in
        // both popups.
        getMyNewOneUpPrefs()->ckFolderName.assign("Beach");
        writeLayout("Keyed/Autumn/Leaves", kChromaKeyTemplateFileType);
        writeLayout("Keyed/Beach/Square", kChromaKeyTemplateFileType, 144, 144);
        writeLayout("Keyed/Beach/Wide", kChromaKeyTemplateFileType, 288, 144);
        writeLayout("Keyed/Beach/tall", kChromaKeyTemplateFileType, 144, 288);
        writeLayout("Templates/Portrait", kTemplateFileType);
        // A keyed template in the ordinary folder on purpose: the ordinary list is expected to
        // show it too, so that list goes by folder and not by file type.
        writeLayout("Templates/Sky", kChromaKeyTemplateFileType);
        THeadlessAlerts::shared().reset();
    }
    // The kit goes first, so the window is gone before the preferences it opened with are put back
    // and the base clears up.
    void TearDown() override {
        fKit.reset();
        vorn::test::forgetPosedActs();
        *getMyNewOneUpPrefs() = fSavedOneUp;
        THeadlessAlerts::shared().reset();
        CKTemplateFolderTest::TearDown();
    }

    // Replaces the kit, so a window reference kept from an earlier call no longer holds. The cast
    // throws if the view ID builds a window of another class.
    TChromakeyFolderWindow& open(short viewID = kCKTemplateManagementViewID) {
        fKit = std::make_unique<CWindowKit>(viewID);
        return dynamic_cast<TChromakeyFolderWindow&>(fKit->window());
    }
    // 'layo' is the list of the source category, the one moved and deleted from; 'lay0' is the
    // list of the destination.
    TChromakeyFolderContentsView& list(const char* identifier) {
        return fKit->viewAs<TChromakeyFolderContentsView>(fourCCFromString(identifier));
    }
    // The names a list shows, top to bottom.
    std::vector<std::string> namesIn(const char* identifier) {
        // Rows count from 1 and the name stands in column 2. The text comes back in capitals, as
        // shown, so expectations say "TALL" where the file on disk is "tall".
        TChromakeyFolderContentsView& shown = list(identifier);
        std::vector<std::string> names;
        for (short row = 1; row <= shown.GetNumberOfRows(); ++row)
            names.push_back(shown.GetText(row, 2));
        return names;
    }
    // Selects in the source list only; Move, Delete and the chooser's OK are tried on this
    // selection.
    void selectRow(short row) { list("layo").SelectCell({row, 1}); }
    void chooseCategories(short source, short destination) {
        fKit->choose(fourCC("fold"), source);
        fKit->choose(fourCC("fld2"), destination);
    }
    std::vector<std::string> popupItems(const char* identifier) {
        return fKit->viewAs<TPopup>(fourCCFromString(identifier)).GetItemTexts();
    }
    // The first parameter text of each alert recorded since the record was last cleared, oldest
    // first, so back() is the latest message.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            texts.push_back(alert.paramTexts[0]);
        return texts;
    }
    // Loads both lists' pictures and runs the waiting events, so that a screenshot taken next has
    // them.
    void finishPictures() {
        list("layo").LoadPictures();
        list("lay0").LoadPictures();
        vorn::test::processEvents();
    }

    // Declared before the kit, so the application object outlives the window if the kit is still
    // there when the members are destroyed.
    TApplication fApplication;
    std::unique_ptr<CWindowKit> fKit;
    tNewOneUpPrefStruct fSavedOneUp;
};

TEST_F(ChromakeyFolderWindowTest, OpensOnTheSettingsCategoryInBothLists) {
    TChromakeyFolderWindow& window = open();
    EXPECT_EQ(popupItems("fold"), (std::vector<std::string>{"AUTUMN", "BEACH"}));
    EXPECT_EQ(popupItems("fld2"), popupItems("fold"));
    EXPECT_EQ(window.GetCategoryItem(), 2);
    EXPECT_EQ(window.GetDestinationItem(), 2);
    EXPECT_EQ(namesIn("layo"), (std::vector<std::string>{"SQUARE", "WIDE", "TALL"})) << "in catalogue order";
    EXPECT_EQ(namesIn("lay0"), namesIn("layo"));
    // Only the destination popup changes here, and 'lay0' must follow it to Autumn's single
    // template.
    fKit->choose(fourCC("fld2"), 1);
    EXPECT_EQ(namesIn("lay0"), std::vector<std::string>{"LEAVES"});
    EXPECT_EQ(window.GetDestinationItem(), 1);
    selectRow(2);
    finishPictures();
    fKit->screenshot("ck-template-management");
}

// One row of the table of moves: what is set up before Move is clicked, then what the alerts, the
// lists and the disk must show after it.
struct tMoveCase {
    const char* name;
    short selectedRow;                                   // 0: none
    short destination;                                   // item of 'fld2' (1 Autumn, 2 Beach)
    const char* clash;                                   // a file already in Autumn; null: none
    bool destinationFull;
    std::vector<std::string> message;                    // shown, exactly; empty: none
    std::vector<std::string> beach;                      // 'layo' afterwards
    // Empty does not mean an empty list: it stands for "the same as before the click".
    std::vector<std::string> destinationList;            // 'lay0' afterwards
    bool moved;
};

// Takes over the fixture's set-up, so each case of the table starts from newly written folders.
class ChromakeyTemplateMoves : public ChromakeyFolderWindowTest, public testing::WithParamInterface<tMoveCase> {};

TEST_P(ChromakeyTemplateMoves, BothListsFollowWhatTheDiskDid) {
    const tMoveCase& c = GetParam();
    // The clashing file is written before the window opens, so the list read at opening already
    // contains it.
    if (c.clash)
        writeTyped(std::string("Keyed/Autumn/") + c.clash, kChromaKeyTemplateFileType, "another");
    open();
    chooseCategories(2, c.destination);
    if (c.selectedRow)
        selectRow(c.selectedRow);
    // Despite the name this is whatever 'lay0' shows: in the case with the same category twice it
    // is Beach's list.
    const std::vector<std::string> autumnBefore = namesIn("lay0");
    {
        // Declared outside the if so that the write fault lasts through the click, and inside the
        // block so that it is lifted before the results are looked at.
        std::unique_ptr<vorn::CFolderFault> full;
        if (c.destinationFull)
            full = std::make_unique<vorn::CFolderFault>(disk() / "Keyed/Autumn", ENOSPC,
                                                        std::initializer_list<vorn::tFileStep>{vorn::tFileStep::write});
        fKit->click(fourCC("move"));
    }
    if (!c.message.empty()) {
        // Stops the test here when no alert came, since back() on an empty vector is undefined.
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), c.message.front());
    } else {
        EXPECT_TRUE(messages().empty());
    }
    EXPECT_EQ(namesIn("layo"), c.beach);
    EXPECT_EQ(namesIn("lay0"), c.destinationList.empty() ? autumnBefore : c.destinationList);
    // Together with the next line this demands that Wide is in exactly one of the two folders: a
    // failed move may neither lose the file nor leave a copy behind.
    EXPECT_EQ(exists("Keyed/Autumn/Wide"), c.moved);
    EXPECT_NE(exists("Keyed/Beach/Wide"), c.moved);
}

// Beach untouched, as the lists show it; the cases where nothing may change compare with it.
const std::vector<std::string> kBeach{"SQUARE", "WIDE", "TALL"};

// In "moved", row 2 of Beach is Wide and destination 1 is Autumn, so Beach keeps SQUARE and TALL
// while Autumn becomes LEAVES, WIDE. The other four cases must leave both lists as they were. The
// last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChromakeyTemplateMoves,
    testing::Values(
        tMoveCase{"moved", 2, 1, nullptr, false, {}, {"SQUARE", "TALL"}, {"LEAVES", "WIDE"}, true},
        tMoveCase{"nothingSelected", 0, 1, nullptr, false, {kNothingSelectedText}, kBeach, {}, false},
        tMoveCase{"sameCategory", 2, 2, nullptr, false, {kSameCategoryText}, kBeach, {}, false},
        tMoveCase{"nameTakenInAnotherCase", 2, 1, "WIDE", false,
                  {"The destination category already holds a template named \"Wide\": nothing was moved."}, kBeach,
                  {}, false},
        tMoveCase{"copyFailed", 2, 1, nullptr, true, {"The copy could not be written."}, kBeach, {}, false}),
    [](const testing::TestParamInfo<tMoveCase>& info) { return std::string(info.param.name); });

TEST_F(ChromakeyFolderWindowTest, DeletingAsksFirstAndTakesTheRowFromEveryListShowingIt) {
    struct tCase {
        const char* name;
        // 1 deletes, 2 keeps the template.
        short answer;      // of alert 1084
        short destination; // 1 Autumn, 2 Beach
        std::vector<std::string> beach;
        std::vector<std::string> destinationList;
    };
    // With destination 2 both lists show Beach, so a deletion must take the row from both; with
    // destination 1 the Autumn list must stay as it is.
    const std::vector<tCase> cases = {
        {"kept", 2, 2, kBeach, kBeach},
        {"deleted beside another category", 1, 1, {"SQUARE", "TALL"}, {"LEAVES"}},
        {"deleted in both lists", 1, 2, {"SQUARE", "TALL"}, {"SQUARE", "TALL"}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again in each pass, because the pass before may have deleted it; the window is
        // then opened anew to read the folder.
        writeLayout("Keyed/Beach/Wide", kChromaKeyTemplateFileType, 288, 144);
        open();
        chooseCategories(2, c.destination);
        selectRow(2);
        // Queued before the click, because the alert is asked and answered while the click is
        // still being handled.
        THeadlessAlerts::shared().queueAnswer(kDeleteCKTemplateAlert, c.answer);
        fKit->click(fourCC("dele"));
        EXPECT_EQ(namesIn("layo"), c.beach);
        EXPECT_EQ(namesIn("lay0"), c.destinationList);
        EXPECT_EQ(exists("Keyed/Beach/Wide"), c.answer != 1);
        // Fails only when the template was deleted and its "._" companion is still there; after
        // the answer "keep" nothing is asked of that file.
        EXPECT_FALSE(exists("Keyed/Beach/._Wide") && c.answer == 1) << "the side file goes too";
    }
    // A newly opened window has no row selected. The alerts of the loop are cleared first, so the
    // one message expected below can only come from this click.
    open();
    THeadlessAlerts::shared().clearShown();
    fKit->click(fourCC("dele"));
    EXPECT_EQ(messages(), std::vector<std::string>{kNothingSelectedText});
}

TEST_F(ChromakeyFolderWindowTest, ANewCategoryIsAskedUntilItsNameIsFreeAndSafe) {
    TChromakeyFolderWindow& window = open();
    std::vector<std::string> refusals;
    // Taken in another case, then a name that would leave the folder, then a free one.
    vorn::test::whilePosed(kNewCategoryDialog, [&](TWindow& dialog) {
        CWindowKit kit(dialog);
        kit.type(fourCC("name"), "beach");
        kit.click(fourCC("ok  "));
    });
    // Runs when the dialog is posed again after the first refusal, so the messages copied here
    // hold that refusal alone.
    vorn::test::whilePosed(kNewCategoryDialog, [&](TWindow& dialog) {
        refusals = messages();
        CWindowKit kit(dialog);
        // Joined to the category folder this would lead to "Proms" beside "Keyed", which is the
        // place checked below.
        kit.type(fourCC("name"), "../Proms");
        kit.click(fourCC("ok  "));
    });
    vorn::test::whilePosed(kNewCategoryDialog, [&](TWindow& dialog) {
        CWindowKit kit(dialog);
        kit.type(fourCC("name"), "Proms");
        kit.screenshot("ck-template-new-category");
        kit.click(fourCC("ok  "));
    });
    // One click runs through the three acts queued above: two names are refused and the third
    // makes the folder.
    fKit->click(fourCC("newc"));
    EXPECT_EQ(refusals, std::vector<std::string>{kCategoryExistsText});
    EXPECT_EQ(messages().size(), 2u) << "the unsafe name was refused too";
    EXPECT_TRUE(std::filesystem::is_directory(disk() / "Keyed/Proms"));
    EXPECT_FALSE(std::filesystem::exists(disk() / "Proms"));
    EXPECT_EQ(popupItems("fold"), (std::vector<std::string>{"AUTUMN", "BEACH", "PROMS"})) << "as the others show";
    EXPECT_EQ(popupItems("fld2"), popupItems("fold"));
    EXPECT_EQ(window.GetCategoryItem(), 3);
    EXPECT_TRUE(namesIn("layo").empty()) << "the new category shows, empty";
    // The category menu itself must have grown as well, not just the two popups.
    MenuRef menu = GetMenuHandle(kCKCategoryMenuID);
    EXPECT_EQ(CountMenuItems(menu), 3);

    // Cancel changes nothing.
    vorn::test::whilePosed(kNewCategoryDialog, [](TWindow& dialog) {
        CWindowKit kit(dialog);
        kit.type(fourCC("name"), "Winter");
        kit.click(fourCC("canc"));
    });
    fKit->click(fourCC("newc"));
    EXPECT_EQ(popupItems("fold").size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(disk() / "Keyed/Winter"));
}

TEST_F(ChromakeyFolderWindowTest, OrdinaryTemplatesHideTheCategoryToolsAndListTheTemplatesFolder) {
    TChromakeyFolderWindow& window = open();
    // The window is put on screen and its events run before its controls are asked whether they
    // show.
    fKit->window().Show(true);
    vorn::test::processEvents();
    fKit->click(fourCC("temp"));
    EXPECT_FALSE(window.ShowsCategories());
    EXPECT_FALSE(fKit->isShown(fourCC("sovw")));
    EXPECT_FALSE(fKit->isShown(fourCC("newc")));
    EXPECT_FALSE(fKit->isEnabled(fourCC("fold")));
    EXPECT_EQ(namesIn("layo"), (std::vector<std::string>{"PORTRAIT", "SKY"}));
    finishPictures();
    fKit->screenshot("ck-template-management-ordinary");

    fKit->click(fourCC("ckte"));
    EXPECT_TRUE(window.ShowsCategories());
    EXPECT_TRUE(fKit->isShown(fourCC("sovw")));
    EXPECT_TRUE(fKit->isShown(fourCC("newc")));
    // Beach is back without being chosen again, so the category survives the trip to the ordinary
    // templates.
    EXPECT_EQ(namesIn("layo"), kBeach);
}

TEST_F(ChromakeyFolderWindowTest, TheChooserAnswersOnlyWithATemplateThatIsThere) {
    auto& window = dynamic_cast<TChromakeyTemplateSelectWindow&>(open(kCKTemplateSelectViewID));
    const OSType answer = fKit->poseModally([&](CWindowKit& kit) {
        kit.click(fourCC("ok  "));
        EXPECT_EQ(messages(), std::vector<std::string>{kSelectTemplateToOpenText}) << "it stays open";
        // The file is removed after the row is selected, so the list still offers it and OK has to
        // look at the disk.
        selectRow(3);
        std::filesystem::remove(disk() / "Keyed/Beach/tall");
        kit.click(fourCC("ok  "));
        EXPECT_EQ(messages().size(), 2u) << "a template gone meanwhile is said to be gone";
        // A page no print could make is refused by name, and the chooser stays for another.
        tTemplateLayout huge;
        huge.layoutType = kChromaKeyTemplateFileType;
        huge.pageWidth = 2000000;
        huge.pageHeight = 144;
        const tBytes bytes = writtenTemplate(huge);
        // Overwrites Wide in place, so row 2 still names it. The stream is a temporary, closed at
        // the end of the statement, so the file is complete before OK reads it.
        std::ofstream(disk() / "Keyed/Beach/Wide", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        selectRow(2);
        kit.click(fourCC("ok  "));
        ASSERT_EQ(messages().size(), 3u);
        EXPECT_TRUE(messages().back().starts_with("The template \"Wide\" cannot be used: its page of 2000000 x 144"))
            << messages().back();
        // Wide gets its usable size back while its row stays selected, so the last OK needs no new
        // selection.
        writeLayout("Keyed/Beach/Wide", kChromaKeyTemplateFileType, 288, 144);
        finishPictures();
        kit.screenshot("ck-template-chooser");
        kit.click(fourCC("ok  "));
    });
    EXPECT_EQ(answer, kOKIdentifier);
    ASSERT_TRUE(window.GetPickedFile());
    EXPECT_EQ(std::string(window.GetPickedFile()->name.text()), "Wide");
}

TEST_F(ChromakeyFolderWindowTest, DoneEndsTheManagementWindow) {
    open();
    EXPECT_EQ(fKit->window().GetIdentifier(), kManagementWindow);
    // The window ends with the button's own identifier as its answer, not with the OK one.
    EXPECT_EQ(fKit->poseModally([](CWindowKit& kit) { kit.click(fourCC("done")); }), fourCC("done"));
}

TEST_F(ChromakeyFolderWindowTest, PickingHandsBackTheTemplateChosenOrNothingOnCancel) {
    struct tCase {
        const char* name;
        short row; // 0: cancelled
        OSType answer;
        const char* picked;
    };
    for (const tCase& c : std::vector<tCase>{{"picked", 3, kOKIdentifier, "tall"}, {"cancelled", 0, kCancelIdentifier, ""}}) {
        SCOPED_TRACE(c.name);
        // The capture by reference holds because the act runs inside pickChromaKeyTemplate below,
        // within the same pass.
        vorn::test::whilePosed(kSelectWindow, [&c](TWindow& window) {
            CWindowKit kit(window);
            if (c.row == 0) {
                kit.key(Qt::Key_Escape);
                return;
            }
            // The list is reached through the posed window's own kit: this test never calls
            // open(), so the fixture's list() has no kit to ask.
            kit.viewAs<TChromakeyFolderContentsView>(fourCC("layo")).SelectCell({c.row, 1});
            kit.key(Qt::Key_Return);
        });
        // Fresh in each pass, so after a cancel an empty name shows that nothing was written to
        // it.
        FSSpec file;
        EXPECT_EQ(pickChromaKeyTemplate(&file, 106), c.answer);
        EXPECT_EQ(std::string(file.name.text()), c.picked);
    }
}

// Plain arithmetic on rectangles given as top, left, bottom, right, so it needs no fixture and no
// window.
TEST(ChromakeySelectWindowFrame, SitsBelowTheStripFromTheDisplaysLeftToItsBottom) {
    const tGlobalRect display{0, 1920, 1200, 3840}; // a second display, right of the main one
    const tGlobalRect window{300, 2500, 900, 3100};
    const tGlobalRect frame = selectWindowFrame(window, display, 106);
    // The window's width of 600 is kept from the display's left edge: 1920 + 600 = 2520. The
    // bottom is one above the display's, 1200 - 1 = 1199, and the top lies below the strip's 106.
    EXPECT_EQ(frame, (tGlobalRect{138, 1920, 1199, 2520}));
    // The display's bottom less one would be 99, above the top of 138, so the bottom is held at
    // one below the top.
    EXPECT_EQ(selectWindowFrame(window, {0, 0, 100, 800}, 106).bottom, 139) << "never upside down";
}

TEST_F(ChromakeyFolderWindowTest, TheChooserStaysWhereItWasPut) {
    auto& window = dynamic_cast<TChromakeyTemplateSelectWindow&>(open(kCKTemplateSelectViewID));
    window.PlaceBelowStrip(106);
    fKit->window().Show(true);
    vorn::test::processEvents();
    QWidget* widget = widgetOf(window);
    const QPoint placed = widget->pos();
    // Moves the widget as a drag would; once the events have run it must be back at its old
    // position.
    widget->move(placed + QPoint(40, 60));
    vorn::test::processEvents();
    EXPECT_EQ(widget->pos(), placed);
}

} // namespace
