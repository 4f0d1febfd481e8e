#include "windows/layout/OverlayLists.h"

#include "windows/layout/OverlayFixture.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Tracker.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "utilities/operator/ShownMessages.h"

#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

// A strip window as the drop page opens it ('ouol'), or another window holding a strip.
std::string stripWindowText(const char* identifier, const char* stripClass = "TFolderOverlayList") {
    return std::string(R"(<ui version="4.0"><widget class="QWidget" name=")") + identifier + R"(">
  <property name="windowTitle"><string>Graphics</string></property>
  <layout class="QVBoxLayout" name="column">
   <item><widget class="QComboBox" name="fold"/></item>
   <item><widget class="QTableView" name="smpc">
     <property name="vornClass" stdset="0"><string>)" + stripClass + R"(</string></property>
     <property name="minimumSize"><size><width>180</width><height>100</height></size></property>
     <property name="maximumSize"><size><width>180</width><height>100</height></size></property></widget></item>
   <item><widget class="QPushButton" name="appl"><property name="text"><string>&amp;Apply</string></property></widget></item>
   <item><widget class="QPushButton" name="clea"><property name="text"><string>&amp;Clear</string></property></widget></item>
  </layout></widget></ui>)";
}

class OverlayListsTest : public OverlayFolderTest {
protected:
    void open(const char* identifier = "ouol", const char* stripClass = "TFolderOverlayList") {
        fKit = std::make_unique<vorn::test::CWindowKit>(NewWindowFromDesigner(stripWindowText(identifier, stripClass)));
        fList = &fKit->viewAs<TFolderOverlayList>(fourCC("smpc"));
        fTable = fList->GetTable();
        fList->SetOverlayView(&fTarget);
    }
    // The category loaded, its thumbnails read.
    void load(const std::string& category) {
        fList->SetCategory(category);
        fList->LoadPictures();
        vorn::test::processEvents();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> shown;
        for (short column = 1; column <= fList->GetNumberOfColumns(); ++column)
            shown.push_back(fList->GetText(2, column));
        return shown;
    }
    QPoint cellMiddle(short column, short row = 1) const {
        return fTable->visualRect(fTable->model()->index(row - 1, column - 1)).center();
    }
    void click(short column, short row = 1) {
        QTest::mouseClick(fTable->viewport(), Qt::LeftButton, Qt::NoModifier, cellMiddle(column, row));
        vorn::test::runPostedCommands();
    }
    void doubleClick(short column) {
        click(column);
        QTest::mouseDClick(fTable->viewport(), Qt::LeftButton, Qt::NoModifier, cellMiddle(column));
        vorn::test::runPostedCommands();
    }
    bool applyEnabled() { return fKit->isEnabled(fourCC("appl")); }

    CFakeOverlayTarget fTarget;
    std::unique_ptr<vorn::test::CWindowKit> fKit;
    TFolderOverlayList* fList = nullptr;
    QTableView* fTable = nullptr;
};

TEST_F(OverlayListsTest, AStripHasAThumbnailRowANameRowAndAColumnPerGraphicReadFromTheCache) {
    addGraphic("BORDERS", "BANNER.PNG", {128, 32}, Qt::red);
    addGraphic("BORDERS", "OVAL.PNG", {40, 80}, Qt::blue);
    addGraphic("BORDERS", "SQUARE.PNG", {300, 300}, Qt::darkGreen);
    open();
    load("BORDERS");

    ASSERT_EQ(fList->GetNumberOfRows(), 2);
    EXPECT_EQ(fList->GetRowHeight(1), 70);
    EXPECT_EQ(fList->GetRowHeight(2), 12);
    EXPECT_EQ(names(), (std::vector<std::string>{"BANNER.PNG", "OVAL.PNG", "SQUARE.PNG"}));
    for (short column = 1; column <= 3; ++column)
        EXPECT_EQ(fTable->columnWidth(column - 1), 70) << column;
    EXPECT_EQ(fList->PicturesPending(), 0u);
    EXPECT_TRUE(exists("BORDERS/BANNER.PNG cache"))
        << "the strip reads its thumbnails through the graphics' cache files";
    EXPECT_EQ(gLastCategory, Str31("BORDERS"));

    // Three columns do not fit 180 pixels: the strip scrolls to the last one.
    QScrollBar* scroll = fTable->horizontalScrollBar();
    EXPECT_GT(scroll->maximum(), 0);
    fList->ScrollToCell({1, 3});
    EXPECT_EQ(scroll->value(), scroll->maximum());
    fList->ScrollToCell({1, 1});
    EXPECT_EQ(scroll->value(), 0);
    fKit->screenshot("overlay-strip");

    // A wide graphic is fitted, never stretched: 128 by 32 is drawn 70 by 17 in the middle.
    const QImage shown = fTable->viewport()->grab().toImage();
    const QRect cell = fTable->visualRect(fTable->model()->index(0, 0));
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor colour = shown.pixelColor(x * shown.width() / fTable->viewport()->width(),
                                                   y * shown.height() / fTable->viewport()->height());
            if (colour.red() > 200 && colour.green() < 60 && colour.blue() < 60) {
                top = top < 0 ? y : top;
                bottom = y;
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
            }
        }
    EXPECT_EQ(right - left + 1, 70);
    EXPECT_NEAR(bottom - top + 1, 17, 1);
    EXPECT_NEAR(top - cell.top(), (70 - 17) / 2, 1);
}

TEST_F(OverlayListsTest, ACategoryWithoutGraphicsGivesAnEmptyStripAndDimsApply) {
    addGraphic("BORDERS", "OVAL.PNG", {40, 80}, Qt::blue);
    makeFolder(std::string(kOverlayGraphics) + "/Empty");
    open();
    const struct {
        const char* name;
        std::string category;
    } cases[] = {
        {"empty folder", "EMPTY"},
        {"no such folder", "GONE"},
        {"no graphic chosen", kNoGraphicCategory},
        {"a name that leaves the folder", "../BORDERS"},
    };
    for (const auto& c : cases) {
        load("BORDERS");
        click(1);
        ASSERT_TRUE(applyEnabled()) << c.name;
        load(c.category);
        EXPECT_EQ(fList->GetNumberOfColumns(), 0) << c.name;
        EXPECT_EQ(fList->GetNumberOfRows(), 2) << c.name;
        EXPECT_FALSE(applyEnabled()) << c.name;
    }
    // A category name is cut to 31 characters where the applied graphic takes it from.
    load(std::string(40, 'A'));
    EXPECT_EQ(gLastCategory, Str31(std::string(31, 'A')));
}

TEST_F(OverlayListsTest, AClickEnablesApplyOnlyForAnotherGraphicAndADoubleClickAppliesIt) {
    addGraphic("BORDERS", "BANNER.PNG", {128, 32}, Qt::red);
    addGraphic("BORDERS", "OVAL.PNG", {40, 80}, Qt::blue);
    open();
    load("BORDERS");
    fList->SetCurrentFile("banner.png", "borders");

    click(1);
    EXPECT_EQ(fList->GetSelectedColumn(), 1);
    EXPECT_FALSE(applyEnabled()) << "the graphic already shown";
    EXPECT_TRUE(fKit->isEnabled(fourCC("clea")));
    click(2, 2); // the name selects the column too
    EXPECT_EQ(fList->GetSelectedColumn(), 2);
    EXPECT_TRUE(applyEnabled());
    EXPECT_EQ(fTarget.fGiven, 0) << "a click alone applies nothing";

    doubleClick(2);
    EXPECT_EQ(fTarget.fGiven, 1);
    EXPECT_NE(fTarget.fOffscreen, nullptr);
    EXPECT_EQ(fTarget.fDrawMode, 10);
    EXPECT_EQ(fTarget.fObject->fGraphicFile.name, Str63("OVAL.PNG"));
    EXPECT_EQ(fTarget.fObject->fCategory, Str31("BORDERS"));
    EXPECT_FALSE(fTarget.fObject->fGraphic) << "the view owns the graphic it was given";
    EXPECT_EQ(fList->GetCurrentFile(), Str31("OVAL.PNG"));
    EXPECT_FALSE(applyEnabled()) << "Apply is dimmed again after applying";

    // A new category dims Apply again.
    click(1);
    EXPECT_TRUE(applyEnabled());
    load("BORDERS");
    EXPECT_FALSE(applyEnabled());
}

TEST_F(OverlayListsTest, ClearingAlwaysClearsAndApplyingNeedsASelectedColumn) {
    addGraphic("BORDERS", "OVAL.PNG", {40, 80}, Qt::blue);
    open();
    load("BORDERS");
    fList->SetNewOverlaySettings(1);
    EXPECT_EQ(fTarget.fGiven, 0) << "nothing selected: nothing applied";

    fTarget.fObject->SetNewFile(FSSpec{0, 0, Str63("OLD.PNG")}, Str31("BORDERS"));
    fList->SetCurrentFile("OLD.PNG", "BORDERS");
    fList->SetNewOverlaySettings(kClearOverlayColumn);
    EXPECT_EQ(fTarget.fGiven, 1);
    EXPECT_EQ(fTarget.fOffscreen, nullptr);
    EXPECT_EQ(fTarget.fObject->fGraphicFile.vRefNum, -99);
    EXPECT_EQ(fTarget.fObject->fGraphicFile.parID, -99);
    EXPECT_TRUE(fTarget.fObject->fGraphicFile.name.empty());
    EXPECT_TRUE(fTarget.fObject->fCategory.empty());
    EXPECT_TRUE(fList->GetCurrentFile().empty());
    EXPECT_FALSE(fKit->isEnabled(fourCC("clea")));
}

TEST_F(OverlayListsTest, AGraphicNameLongerThanATemplateHoldsIsRefusedWithNothingWritten) {
    const std::string longer = std::string(60, 'L') + ".PNG";
    addGraphic("BORDERS", longer, {40, 80}, Qt::blue);
    ShownMessages messages;
    open();
    load("BORDERS");
    fTarget.fObject->SetNewFile(FSSpec{0, 0, Str63("OLD.PNG")}, Str31("LOGOS"));
    fList->SetCurrentFile("OLD.PNG", "LOGOS");
    doubleClick(1);
    EXPECT_EQ(fTarget.fGiven, 0);
    EXPECT_EQ(fTarget.fObject->fGraphicFile.name.text(), "OLD.PNG");
    EXPECT_EQ(fTarget.fObject->fCategory.text(), "LOGOS");
    EXPECT_EQ(fList->GetCurrentFile().text(), "OLD.PNG");
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_NE(messages.texts().front().find(longer), std::string::npos);

    // Dropped on the overlay: the same.
    EXPECT_FALSE(fList->ApplyGraphicTo(fTarget, 1));
    EXPECT_EQ(fTarget.fObject->fGraphicFile.name.text(), "OLD.PNG");
    EXPECT_EQ(messages.texts().size(), 2u);
}

// Names of that many characters, ".PNG" included.
std::string graphicNameOf(size_t length) { return std::string(length - 4, 'G') + ".PNG"; }

TEST_F(OverlayListsTest, EveryGraphicAFileOverlayCanNameShowsInTheStripAndIsAppliedWhole) {
    const struct {
        size_t length;
        bool cached; // its cache name (" cache" added) fits a file specification too
    } cases[] = {{31, true}, {32, true}, {57, true}, {58, false}, {63, false}};
    open();
    for (const auto& c : cases) {
        const std::string name = graphicNameOf(c.length);
        const std::string category = "C" + std::to_string(c.length);
        addGraphic(category, name, {40, 80}, Qt::blue);
        load(category);
        ASSERT_EQ(fList->GetNumberOfColumns(), 1) << c.length;
        EXPECT_FALSE(fList->GetPicture(1).isNull()) << c.length << ": its thumbnail shows";
        EXPECT_EQ(exists(category + "/" + name + " cache"), c.cached) << c.length;
        // Nothing is written under a name cut to fit.
        size_t files = 0;
        for (const auto& item : std::filesystem::directory_iterator(disk() / kOverlayGraphics / category))
            files += item.path().filename().string().front() != '.';
        EXPECT_EQ(files, c.cached ? 2u : 1u) << c.length;

        const int given = fTarget.fGiven;
        doubleClick(1);
        EXPECT_EQ(fTarget.fGiven, given + 1) << c.length;
        EXPECT_NE(fTarget.fOffscreen, nullptr) << c.length;
        EXPECT_EQ(fTarget.fObject->fGraphicFile.name.text(), name) << c.length;
        EXPECT_EQ(fList->GetCurrentFileName(), name) << c.length;
        EXPECT_FALSE(applyEnabled()) << c.length << ": the graphic shown needs no Apply";
    }
}

// What the one-up strip gave its preview.
class CFakeOneUpTarget : public MOneUpGraphicTarget {
public:
    void SetGraphicsOffscreen(const Str31& category, const Str255& fileName) override {
        fCategory = std::string(category.text());
        fName = std::string(fileName.text());
        ++fGiven;
    }
    std::string fCategory;
    std::string fName;
    int fGiven = 0;
};

TEST_F(OverlayListsTest, TheOneUpStripTakesOnlyGraphicsAnImageSlotCanName) {
    addGraphic("LOGOS", graphicNameOf(31), {40, 80}, Qt::blue);
    addGraphic("LOGOS", graphicNameOf(32), {40, 80}, Qt::red);
    open("ouol", "TOneUpOverlayList");
    CFakeOneUpTarget preview;
    dynamic_cast<TOneUpOverlayList&>(*fList).SetOwnerView(&preview);
    load("LOGOS");
    ASSERT_EQ(fList->GetNumberOfColumns(), 2);
    const short shortOne = fList->GetFileName(1) == graphicNameOf(31) ? 1 : 2;
    ShownMessages messages;

    doubleClick(shortOne);
    EXPECT_EQ(preview.fGiven, 1);
    EXPECT_EQ(preview.fName, graphicNameOf(31));
    EXPECT_EQ(preview.fCategory, "LOGOS");
    EXPECT_TRUE(messages.texts().empty());

    doubleClick(short(3 - shortOne));
    EXPECT_EQ(preview.fGiven, 1) << "the preview keeps its graphic";
    EXPECT_EQ(fList->GetCurrentFileName(), graphicNameOf(31));
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_NE(messages.texts().front().find(graphicNameOf(32)), std::string::npos);
    EXPECT_NE(messages.texts().front().find("31 characters"), std::string::npos);
}

TEST_F(OverlayListsTest, ASecondPressOnTheSelectedColumnDragsItsGraphic) {
    addGraphic("BORDERS", "BANNER.PNG", {128, 32}, Qt::red);
    addGraphic("BORDERS", "OVAL.PNG", {40, 80}, Qt::blue);
    open();
    load("BORDERS");
    QTest::mousePress(fTable->viewport(), Qt::LeftButton, Qt::NoModifier, cellMiddle(2));
    vorn::test::runPostedCommands();
    EXPECT_EQ(dynamic_cast<TDataDragger*>(currentTracker()), nullptr) << "the first press only selects";
    QTest::mouseRelease(fTable->viewport(), Qt::LeftButton, Qt::NoModifier, cellMiddle(2));
    vorn::test::runPostedCommands();
    ASSERT_EQ(fList->GetSelectedColumn(), 2);

    QTest::mousePress(fTable->viewport(), Qt::LeftButton, Qt::NoModifier, cellMiddle(2));
    vorn::test::runPostedCommands();
    auto* dragger = dynamic_cast<TDataDragger*>(currentTracker());
    ASSERT_NE(dragger, nullptr);
    auto* package = dynamic_cast<TOverlayPackage*>(dragger->GetPackage());
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetType(), kOverlayPackageType);
    EXPECT_EQ(package->GetOverlayIndex(), 2);
    EXPECT_EQ(package->GetSourceView(), fList);
    EXPECT_EQ(package->GetGlobalRect().size(), QSize(70, 82));
    QTest::mouseRelease(fTable->viewport(), Qt::LeftButton, Qt::NoModifier, cellMiddle(2));
    vorn::test::runPostedCommands();
}

TEST_F(OverlayListsTest, InAnyOtherWindowTheStripOnlyShows) {
    addGraphic("BORDERS", "OVAL.PNG", {40, 80}, Qt::blue);
    open("slow");
    load("BORDERS");
    doubleClick(1);
    QTest::mousePress(fTable->viewport(), Qt::LeftButton, Qt::NoModifier, cellMiddle(1));
    vorn::test::runPostedCommands();
    EXPECT_EQ(dynamic_cast<TDataDragger*>(currentTracker()), nullptr);
    QTest::mouseRelease(fTable->viewport(), Qt::LeftButton, Qt::NoModifier, cellMiddle(1));
    vorn::test::runPostedCommands();
    EXPECT_EQ(fTarget.fGiven, 0);
    EXPECT_TRUE(fTarget.fObject->fGraphicFile.name.empty());
}

TEST_F(OverlayListsTest, TheStripLetsItsOverlayViewKnowWhenItGoes) {
    addGraphic("BORDERS", "OVAL.PNG", {40, 80}, Qt::blue);
    open();
    fKit.reset();
    EXPECT_TRUE(fTarget.fForgotten);
}

} // namespace
