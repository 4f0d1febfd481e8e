// The lists of chroma-key templates: the strip window and its strip built a column per idle turn,
// the two-column lists of the management windows, the narrow list, and the hand-over of a picked
// template to the review window.
#include "windows/chromakey/CKFolderWindow.h"
#include "windows/chromakey/CKTemplateLists.h"

#include "layout/chromakey/CKTemplateFolderFixture.h"
#include "layout/files/TemplatePictures.h"
#include "platform/framework/Application.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/ProgressIndicator.h"

#include <QComboBox>
#include <QTableView>
#include <QTest>

namespace {

using vorn::test::CWindowKit;

// What the review window gets handed.
class CFakeReviewWindow : public TWindow, public MCKTemplateReceiver {
public:
    // Tests never pass this window to the list under test. It carries the receiver's window ID and
    // has to exist before a template is picked.
    CFakeReviewWindow() : TWindow(kCKTemplateReceiverWindow) {}
    void SetNewCKTemplate(const FSSpec& file) override { fHanded.emplace_back(file.name.text()); }
    std::vector<std::string> fHanded;
};

// Records the menu commands that reach the application.
class CRecordingApplication : public TApplication {
public:
    // The command is noted before the base class acts on it, so the record keeps the order of
    // arrival even if handling one command leads to another.
    void DoMenuCommand(CommandNumber command) override {
        fCommands.push_back(command);
        TApplication::DoMenuCommand(command);
    }
    std::vector<CommandNumber> fCommands;
};

// Builds a small template folder on the fixture's disk and drives the lists by hand: idle passes
// add the columns, LoadPictures reads the previews, and posted commands carry out clicks.
// Preferences and the last category are globals, so they are saved or cleared around each test.
class CKTemplateListsTest : public CKTemplateFolderTest {
protected:
    void SetUp() override {
        CKTemplateFolderTest::SetUp();
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerCKFolderWindowClasses();
        // A copy of the whole structure, since tests change fields of the global one in place.
        fSavedOneUp = *getMyNewOneUpPrefs();
        gLastCategory = Str31();
        // Three templates of different shapes in "Beach", one in "Autumn".
        writeLayout("Keyed/Beach/Wide", kChromaKeyTemplateFileType, 288, 144);
        // The lower-case name matters for the order: the lists show SQUARE, WIDE, TALL, because S
        // and W have lower character codes than t, although the names are displayed in capitals.
        writeLayout("Keyed/Beach/tall", kChromaKeyTemplateFileType, 144, 288);
        writeLayout("Keyed/Beach/Square", kChromaKeyTemplateFileType, 144, 144);
        writeLayout("Keyed/Autumn/Leaves", kChromaKeyTemplateFileType);
    }
    void TearDown() override {
        // The window goes first, while the preferences and the folder on disk that its lists were
        // built from are still there.
        fKit.reset();
        *getMyNewOneUpPrefs() = fSavedOneUp;
        gLastCategory = Str31();
        CKTemplateFolderTest::TearDown();
    }

    // The strip window on a category, its columns built and its previews read.
    TCKFolderList& openStrip(const std::string& category) {
        // A new kit replaces the previous one, so references to views from an earlier call are no
        // longer valid.
        fKit = std::make_unique<CWindowKit>(kCKFolderWindowID);
        auto& window = dynamic_cast<TCKFolderWindow&>(fKit->window());
        window.LoadCategory(category);
        TCKFolderList& strip = fKit->viewAs<TCKFolderList>(fourCC("smpc"));
        finish(strip);
        return strip;
    }
    void finish(TCKFolderList& list) {
        // Building goes on only in idle passes, and no event loop supplies them here. The limit of
        // 20 is well above the few templates used and keeps a list that never finishes from
        // hanging the test.
        for (int turn = 0; turn < 20 && list.IsBuildingColumns(); ++turn)
            fApplication.GetIdleScheduler().RunIdlePass();
        // Pictures are asked for only once the columns stand, so that every template has its place
        // in the list.
        list.LoadPictures();
        vorn::test::processEvents();
    }
    // Grid cells count from 1 and model indexes from 0: cell {3, 2} is index (2, 1). visualRect
    // gives viewport coordinates, which is why the clicks below go to the viewport and not to the
    // table.
    static QPoint cellMiddle(TGridView& grid, tGridCell cell) {
        QTableView* table = grid.GetTable();
        return table->visualRect(table->model()->index(cell.row - 1, cell.column - 1)).center();
    }
    static void clickCell(TGridView& grid, tGridCell cell, bool twice = false) {
        QTableView* table = grid.GetTable();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellMiddle(grid, cell));
        // A double click follows a single one on the same cell, as it does for a real user, so the
        // cell is already selected when it arrives.
        if (twice)
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellMiddle(grid, cell));
        // Commands posted by the click run here, so a test can check their effect right after the
        // call.
        vorn::test::runPostedCommands();
    }
    static std::vector<std::string> stripNames(TCKFolderList& strip) {
        std::vector<std::string> names;
        // The point passed to GetCellText has the column as x and the row as y, the reverse of
        // tGridCell, which puts the row first.
        for (short column = 1; column <= strip.GetNumberOfColumns(); ++column)
            names.push_back(strip.GetCellText(QPoint(column, 1)));
        return names;
    }
    void setType(const std::string& relative, OSType type) {
        tFinderInfo info;
        // The existing information is read first so that only the type changes and the other
        // fields are written back as they were.
        ASSERT_EQ(readFinderInfo(disk() / relative, &info), noErr);
        info.type = type;
        ASSERT_EQ(writeFinderInfo(disk() / relative, info), noErr);
    }

    // Declared before fKit and therefore destroyed after it, so the application and its idle
    // scheduler outlast the window.
    CRecordingApplication fApplication;
    std::unique_ptr<CWindowKit> fKit;
    tNewOneUpPrefStruct fSavedOneUp;
};

TEST_F(CKTemplateListsTest, TheStripGrowsAColumnPerTurnAndShowsEachTemplatesOwnPreview) {
    fKit = std::make_unique<CWindowKit>(kCKFolderWindowID);
    auto& window = dynamic_cast<TCKFolderWindow&>(fKit->window());
    // The folder is named "Beach", so the category is found whatever its case. The spelling passed
    // in is kept in gLastCategory, while the popup shows its own item in capitals.
    window.LoadCategory("beach");
    TCKFolderList& strip = fKit->viewAs<TCKFolderList>(fourCC("smpc"));
    ASSERT_EQ(strip.GetNumberOfRows(), 2);
    EXPECT_EQ(strip.GetRowHeight(1), 70);
    EXPECT_EQ(strip.GetRowHeight(2), 12);
    // The first entry is taken before any idle pass, which shows that loading a category alone
    // adds no column.
    std::vector<short> columns{strip.GetNumberOfColumns()};
    while (strip.IsBuildingColumns() && columns.size() < 10) {
        fApplication.GetIdleScheduler().RunIdlePass();
        columns.push_back(strip.GetNumberOfColumns());
    }
    // Exactly four entries also show that building ends with the third column: one more pass just
    // to notice the end would leave a second 3 in the list.
    EXPECT_EQ(columns, (std::vector<short>{0, 1, 2, 3}));
    for (short column = 0; column < 3; ++column)
        EXPECT_EQ(strip.GetTable()->columnWidth(column), 70);
    // Resting on a thumbnail shows its name.
    EXPECT_EQ(stripNames(strip), (std::vector<std::string>{"SQUARE", "WIDE", "TALL"}));
    EXPECT_EQ(gLastCategory, Str31("beach"));
    EXPECT_EQ(fKit->textOf(fourCC("fold")), "BEACH");
    EXPECT_EQ(window.GetCategoryItem(), 2) << "AUTUMN, BEACH";

    strip.LoadPictures();
    vorn::test::processEvents();
    EXPECT_EQ(strip.PicturesPending(), 0u);
    // Columns 2 and 3 are Wide and tall. Their 288 by 144 and 144 by 288 layouts keep their
    // proportions with the longer side at 160, hence 160 by 80 and 80 by 160.
    EXPECT_EQ(strip.GetPictureSize(2), QSize(160, 80));
    EXPECT_EQ(strip.GetPictureSize(3), QSize(80, 160));
    // The previews went into the templates' own side files, nowhere else.
    for (const char* name : {"Wide", "tall", "Square"}) {
        PicHandle preview = readFilePreview(disk() / "Keyed/Beach" / name);
        EXPECT_NE(preview, nullptr) << name;
        // The handle read for the check belongs to the test, which disposes of it itself.
        KillPicture(preview);
    }
    fKit->screenshot("ck-template-strip");
}

TEST_F(CKTemplateListsTest, ATemplateThatCannotBeDrawnIsTriedOncePerCategoryLoad) {
    // The type says template but the content does not, so the file gets into the list and fails
    // only when drawn. Its B sorts ahead of the others, which makes it column 1.
    writeTyped("Keyed/Beach/Broken", kChromaKeyTemplateFileType, "not a template at all");
    const size_t before = THeadlessAlerts::shared().shownCount();
    TCKFolderList& strip = openStrip("Beach");
    EXPECT_EQ(THeadlessAlerts::shared().shownCount(), before + 1);
    // Drawing the strip again and again makes nothing more.
    for (int paint = 0; paint < 3; ++paint) {
        strip.RefreshCells();
        // Grabbing the viewport forces a real paint, so a retry started by drawing would show up
        // as another alert, as would one started by LoadPictures.
        strip.GetTable()->viewport()->grab();
        strip.LoadPictures();
        vorn::test::processEvents();
    }
    EXPECT_EQ(THeadlessAlerts::shared().shownCount(), before + 1);
    EXPECT_TRUE(strip.GetPicture(1).isNull());
    EXPECT_EQ(strip.GetCellText(QPoint(1, 1)), "BROKEN") << "its name still shows";
    // Loading the category again tries once more.
    strip.SetCategory("Beach");
    finish(strip);
    EXPECT_EQ(THeadlessAlerts::shared().shownCount(), before + 2);
}

TEST_F(CKTemplateListsTest, ThePopupLoadsAnotherCategoryAndDoneClosesTheWindow) {
    openStrip("Beach");
    fKit->choose(fourCC("fold"), 1);
    TCKFolderList& strip = fKit->viewAs<TCKFolderList>(fourCC("smpc"));
    // Choosing a category starts the columns afresh, so they need their idle passes again before
    // the names can be read.
    finish(strip);
    EXPECT_EQ(stripNames(strip), (std::vector<std::string>{"LEAVES"}));
    EXPECT_EQ(dynamic_cast<TCKFolderWindow&>(fKit->window()).GetCategoryItem(), 1);
    // Picked through the popup, the category is remembered in the popup's capitals, not in the
    // folder's own spelling "Autumn".
    EXPECT_EQ(gLastCategory, Str31("AUTUMN"));

    fKit->click(fourCC("setp"));
    vorn::test::runPostedCommands();
    EXPECT_EQ(gLastSelectedPreference, getItemNumberFromConstant(31));
    // Comparing the whole record shows that 1014 arrived once and that no other command reached
    // the application up to here.
    EXPECT_EQ(fApplication.fCommands, (std::vector<CommandNumber>{1014}));

    fKit->click(fourCC("done"));
    vorn::test::runPostedCommands();
    // Done hides the window while the kit still owns it, which is why it can still be asked.
    EXPECT_FALSE(fKit->window().IsShown());
}

// One case of a double click: the state of the file and the preference going in, then whether the
// review window receives the name and whether a message appears.
struct HandOverCase {
    const char* name;
    OSType typeNow; // the file's type when it is double-clicked
    SInt16 closeOnPick;
    bool handed;
    bool message;
};

class CKStripHandOver : public CKTemplateListsTest, public testing::WithParamInterface<HandOverCase> {};

TEST_P(CKStripHandOver, ADoubleClickHandsTheTemplateToTheReviewWindow) {
    const HandOverCase& c = GetParam();
    getMyNewOneUpPrefs()->closeCKFolderWindowOnPick = c.closeOnPick;
    CFakeReviewWindow review;
    TCKFolderList& strip = openStrip("Beach");
    // The type changes after the strip has listed the file as a chroma-key template, so a refusal
    // must come from a check at the moment of the double click.
    setType("Keyed/Beach/Square", c.typeNow);
    const size_t messagesBefore = fMessages.texts().size();

    clickCell(strip, {1, 1}, true);
    // The full list is compared, so a hand-over by both the single and the double click would fail
    // as two entries.
    EXPECT_EQ(review.fHanded, c.handed ? std::vector<std::string>{"Square"} : std::vector<std::string>{});
    const std::vector<std::string> messages = fMessages.texts();
    if (c.message) {
        // An assertion rather than an expectation, because back() on an empty list would be
        // undefined.
        ASSERT_EQ(messages.size(), messagesBefore + 1);
        EXPECT_EQ(messages.back(), "This is not a valid Chromakey Template!");
    } else {
        EXPECT_EQ(messages.size(), messagesBefore);
    }
    // The window closes only when the preference is on and a template was really handed over.
    // NotATemplate has closeOnPick 1 but nothing handed, so its window must stay open.
    EXPECT_EQ(fKit->window().IsShown(), !(c.closeOnPick && c.handed));
}

INSTANTIATE_TEST_SUITE_P(Types, CKStripHandOver,
                         testing::Values(HandOverCase{"ChromaKeyTemplate", kChromaKeyTemplateFileType, 0, true, false},
                                         HandOverCase{"OrdinaryTemplate", kTemplateFileType, 0, true, false},
                                         HandOverCase{"ClosesAfterward", kChromaKeyTemplateFileType, 1, true, false},
                                         HandOverCase{"NotATemplate", fourCC("TEXT"), 1, false, true}),
                         [](const testing::TestParamInfo<HandOverCase>& info) { return info.param.name; });

TEST_F(CKTemplateListsTest, ApplyHandsTheSelectedTemplateAndDimsItself) {
    CFakeReviewWindow review;
    TCKFolderList& strip = openStrip("Beach");
    // A single click only selects; the template leaves with the Apply button. Cell {1, 3} is the
    // third column, tall.
    clickCell(strip, {1, 3});
    fKit->click(fourCC("appl"));
    vorn::test::runPostedCommands();
    EXPECT_EQ(review.fHanded, (std::vector<std::string>{"tall"}));
    EXPECT_FALSE(fKit->isEnabled(fourCC("appl")));
}

TEST_F(CKTemplateListsTest, TheNarrowWindowOpensOnTheSettingsCategoryAndAppliesTheSelectedRow) {
    // Set before the window opens, since this test loads no category itself and the preference has
    // to supply it.
    getMyNewOneUpPrefs()->ckFolderName = Str63("BEACH");
    CFakeReviewWindow review;
    std::unique_ptr<TCKFolderWindow> opened = openCKTemplateStripWindow(kVerticalCKFolderWindowID);
    ASSERT_NE(opened, nullptr);
    // The kit takes over the window opened by the product's own function, so the usual click and
    // lookup helpers work on it.
    fKit = std::make_unique<CWindowKit>(std::move(opened));
    TCKFolderList& list = fKit->viewAs<TVerticalCKFolderList>(fourCC("smpc"));
    finish(list);
    // Here each template is a row, where the strip gives each one a column; the click on row 2
    // below therefore picks Wide.
    EXPECT_EQ(list.GetNumberOfRows(), 3);
    EXPECT_EQ(list.GetTable()->columnWidth(1), 135);
    EXPECT_EQ(fKit->textOf(fourCC("fold")), "BEACH");
    EXPECT_EQ(gLastCategory, Str31("BEACH"));

    clickCell(list, {2, 2});
    ASSERT_TRUE(fKit->isEnabled(fourCC("appl")));
    fKit->click(fourCC("appl"));
    vorn::test::runPostedCommands();
    EXPECT_EQ(review.fHanded, (std::vector<std::string>{"Wide"}));
    fKit->screenshot("ck-template-narrow-window");
}

TEST_F(CKTemplateListsTest, TheKeyboardPicksATemplateAndReturnAppliesIt) {
    CFakeReviewWindow review;
    TCKFolderList& strip = openStrip("Beach");
    // Key presses go to the widget with the focus, so without this the arrow key would not reach
    // the grid.
    strip.GetTable()->setFocus();
    strip.SelectCell({1, 1});
    fKit->key(Qt::Key_Right);
    vorn::test::runPostedCommands();
    // From Square in column 1 the right arrow moves to Wide in column 2, and Return then hands
    // over that same selection.
    EXPECT_EQ(strip.FirstSelectedCell(), (tGridCell{1, 2}));
    ASSERT_TRUE(fKit->isEnabled(fourCC("appl")));
    fKit->key(Qt::Key_Return);
    vorn::test::runPostedCommands();
    EXPECT_EQ(review.fHanded, (std::vector<std::string>{"Wide"}));
}

TEST_F(CKTemplateListsTest, AnEmptyCategoryGivesAnEmptyStripThatIgnoresClicks) {
    makeFolder("Keyed/Empty");
    CFakeReviewWindow review;
    TCKFolderList& strip = openStrip("Empty");
    EXPECT_EQ(strip.GetNumberOfColumns(), 0);
    EXPECT_FALSE(strip.IsBuildingColumns());
    // Called directly because an empty table has no cell rectangle for a simulated mouse click to
    // hit.
    strip.DoCellClick({1, 1}, 2, 0);
    fKit->click(fourCC("appl"));
    EXPECT_TRUE(review.fHanded.empty());
}

// --- the two-column lists ---

std::string contentsWindowText() {
    // Each view is found by its four-character object name, and vornClass names the class to build
    // for it. Source and destination have a popup each, 'fold' with 'layo' and 'fld2' with 'lay0',
    // while 'vert' stands alone.
    return R"(<ui version="4.0"><widget class="QWidget" name="ckmw">
  <property name="windowTitle"><string>Chroma-Key Templates</string></property>
  <layout class="QHBoxLayout" name="row">
   <item><layout class="QVBoxLayout" name="source">
     <item><widget class="QComboBox" name="fold"/></item>
     <item><widget class="QTableView" name="layo">
       <property name="vornClass" stdset="0"><string>TChromakeyFolderContentsView2</string></property>
       <property name="minimumSize"><size><width>372</width><height>240</height></size></property></widget></item>
   </layout></item>
   <item><layout class="QVBoxLayout" name="destination">
     <item><widget class="QComboBox" name="fld2"/></item>
     <item><widget class="QTableView" name="lay0">
       <property name="vornClass" stdset="0"><string>TChromakeyFolderContentsView3</string></property>
       <property name="minimumSize"><size><width>372</width><height>240</height></size></property></widget></item>
   </layout></item>
   <item><widget class="QTableView" name="vert">
     <property name="vornClass" stdset="0"><string>TVerticalCKFolderList</string></property>
     <property name="minimumSize"><size><width>227</width><height>240</height></size></property></widget></item>
  </layout></widget></ui>)";
}

class CKContentsListsTest : public CKTemplateListsTest {
protected:
    void SetUp() override {
        CKTemplateListsTest::SetUp();
        // The designer text replaces any window resource, so all three list classes can be tested
        // side by side in one window.
        fKit = std::make_unique<CWindowKit>(NewWindowFromDesigner(contentsWindowText()));
        for (OSType id : {fourCC("fold"), fourCC("fld2")}) {
            auto& popup = fKit->viewAs<TPopup>(id);
            auto* combo = qobject_cast<QComboBox*>(&fKit->widget(id));
            // The popups in the designer text are empty, so the categories are added by hand.
            // AUTUMN is then chosen in both, which makes a later BEACH proof that a list moved its
            // popup.
            for (const char* item : {"AUTUMN", "BEACH"})
                combo->addItem(item);
            popup.SetChosenItem(1);
        }
    }
    TChromakeyFolderContentsView& list(OSType id) { return fKit->viewAs<TChromakeyFolderContentsView>(id); }
    std::vector<std::string> rowNames(TChromakeyFolderContentsView& view) {
        std::vector<std::string> names;
        // Names are in column 2; column 1 holds the picture and has no text, so reading it would
        // give empty strings.
        for (short row = 1; row <= view.GetNumberOfRows(); ++row)
            names.push_back(view.GetText(row, 2));
        return names;
    }
};

TEST_F(CKContentsListsTest, TheListsShowARowPerTemplateAndOnlyTheSourceListSelects) {
    TChromakeyFolderContentsView& source = list(fourCC("layo"));
    TChromakeyFolderContentsView& destination = list(fourCC("lay0"));
    source.SetCategory("Beach");
    finish(source);
    EXPECT_EQ(rowNames(source), (std::vector<std::string>{"SQUARE", "WIDE", "TALL"}));
    EXPECT_EQ(source.GetNumberOfColumns(), 2);
    EXPECT_EQ(source.GetTable()->columnWidth(0), 70);
    EXPECT_EQ(source.GetTable()->columnWidth(1), 280);
    EXPECT_EQ(source.GetText(1, 1), "");
    EXPECT_EQ(fKit->textOf(fourCC("fold")), "BEACH");
    EXPECT_EQ(gLastCategory, Str31("Beach"));

    // The destination follows its own popup and leaves the last category alone.
    fKit->viewAs<TPopup>(fourCC("fld2")).SetChosenItem(2);
    // The destination's popup was just put on BEACH, so finding AUTUMN there afterwards shows that
    // SetCategory moved it.
    destination.SetCategory("Autumn");
    finish(destination);
    EXPECT_EQ(rowNames(destination), (std::vector<std::string>{"LEAVES"}));
    EXPECT_EQ(fKit->textOf(fourCC("fld2")), "AUTUMN");
    EXPECT_EQ(fKit->textOf(fourCC("fold")), "BEACH");
    EXPECT_EQ(gLastCategory, Str31("Beach"));

    clickCell(source, {3, 2});
    EXPECT_EQ(source.GetFileNameOfSelectedCell(), Str255("tall")) << "the name as on disk";
    clickCell(destination, {1, 2});
    // The click hits a real row, so the empty name means that this list does not select, not that
    // the click missed.
    EXPECT_EQ(destination.GetFileNameOfSelectedCell(), Str255());
    fKit->screenshot("ck-template-contents-lists");
}

TEST_F(CKContentsListsTest, TheOrdinaryTemplatesListShowsProgressAndWritesNoPreview) {
    writeLayout("Templates/Plain", kTemplateFileType);
    writeLayout("Templates/KeyedHere", kChromaKeyTemplateFileType);
    CHeadlessProgressSink sink;
    // The earlier sink is kept and put back before the checks, because the indicator is shared and
    // this sink lives only on the test's stack.
    MProgressSink* before = getTMyProgressIndicator()->SetSink(&sink);
    TChromakeyFolderContentsView& source = list(fourCC("layo"));
    source.SetCategory(kUseTemplateFolderCategory);
    finish(source);
    getTMyProgressIndicator()->SetSink(before);
    // Both file types are listed from the ordinary folder, the chroma-key one included.
    EXPECT_EQ(rowNames(source), (std::vector<std::string>{"KEYEDHERE", "PLAIN"}));
    EXPECT_EQ(sink.Runs().size(), 1u);
    EXPECT_EQ(source.PicturesPending(), 0u);
    EXPECT_TRUE(source.GetPicture(1).isNull()) << "no preview, and none made";
    // Even the chroma-key template gets no preview here: what counts is the folder being shown,
    // not the type of the file.
    EXPECT_TRUE(readResourceFork(disk() / "Templates/KeyedHere").empty());
    EXPECT_TRUE(readResourceFork(disk() / "Templates/Plain").empty());
}

TEST_F(CKContentsListsTest, TheNarrowListHandsADoubleClickedTemplateWithoutCheckingItsType) {
    CFakeReviewWindow review;
    TChromakeyFolderContentsView& narrow = list(fourCC("vert"));
    narrow.SetCategory("Beach");
    finish(narrow);
    EXPECT_EQ(narrow.GetTable()->columnWidth(1), 135);
    // As in the strip test, the file stops being a template after it was listed, but this list
    // still hands it over.
    setType("Keyed/Beach/Wide", fourCC("TEXT"));
    clickCell(narrow, {2, 1}, true);
    EXPECT_EQ(review.fHanded, (std::vector<std::string>{"Wide"}));
    // The selectable list takes no double click.
    TChromakeyFolderContentsView& source = list(fourCC("layo"));
    source.SetCategory("Beach");
    finish(source);
    clickCell(source, {1, 2}, true);
    // The count stays at the one entry from the narrow list, so the double click on the source
    // list added nothing.
    EXPECT_EQ(review.fHanded.size(), 1u);
}

// --- where a cell's picture and name go ---

struct ThumbnailCase {
    QSize picture;
    QRect drawn;
};

class CKThumbnailPlacement : public testing::TestWithParam<ThumbnailCase> {};

TEST_P(CKThumbnailPlacement, APictureIsScaledByWholePercentagesNeverEnlargedAndCentred) {
    // The cell starts at y 70 and not at 0, so a result that forgot the cell's own offset would
    // fail.
    EXPECT_EQ(ckThumbnailRectInCell(GetParam().picture, QRect(0, 70, 70, 70)), GetParam().drawn);
}

// For 60 by 90 the height needs 70/90, which becomes 78 percent: 46 by 70, with (70 - 46) / 2 = 12
// on the left. 100 by 200 takes 35 percent and its margin of 17.5 is cut to 17. 40 by 30 already
// fits and keeps its size, and a picture without width gives an empty rectangle.
INSTANTIATE_TEST_SUITE_P(Sizes, CKThumbnailPlacement,
                         testing::Values(ThumbnailCase{{100, 200}, QRect(17, 70, 35, 70)},
                                         ThumbnailCase{{200, 100}, QRect(0, 87, 70, 35)},
                                         ThumbnailCase{{160, 160}, QRect(0, 70, 70, 70)},
                                         ThumbnailCase{{40, 30}, QRect(15, 90, 40, 30)},
                                         ThumbnailCase{{70, 70}, QRect(0, 70, 70, 70)},
                                         ThumbnailCase{{60, 90}, QRect(12, 70, 46, 70)},
                                         ThumbnailCase{{0, 30}, QRect()}));

TEST(CKNamePlacement, ANameTooWideForOneLineGetsARectangleTwentyTaller) {
    const QRect cell(0, 70, 280, 70);
    // One line of 16 is centred in the 70 high cell: 70 + (70 - 16) / 2 = 97. The rectangle is one
    // narrower than the cell, 279 of 280.
    EXPECT_EQ(ckNameRectInCell(cell, 16, 100), QRect(0, 97, 279, 16));
    // A name exactly as wide as the cell still counts as one line. At 281 the height becomes 16 +
    // 20 = 36 and the top moves up to 70 + (70 - 36) / 2 = 87.
    EXPECT_EQ(ckNameRectInCell(cell, 16, 280), QRect(0, 97, 279, 16));
    EXPECT_EQ(ckNameRectInCell(cell, 16, 281), QRect(0, 87, 279, 36));
    // The vertical list's names are 135 wide: one that wraps there has its second line too.
    const QRect narrow(0, 70, 135, 70);
    EXPECT_EQ(ckNameRectInCell(narrow, 16, 135), QRect(0, 97, 134, 16));
    EXPECT_EQ(ckNameRectInCell(narrow, 16, 136), QRect(0, 87, 134, 36));
}

} // namespace
