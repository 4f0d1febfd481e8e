/*
 * Exercises the list, modal, full-screen and destination folder windows through the window kit,
 * after table-driven checks of the picture and caption geometry. The list tests build a window
 * from an inline form whose class names are resolved through the view registry, so registration
 * has to come before any kit is made. Mouse clicks go to the table's viewport, and the results are
 * read back from the list's selection and from the events that the window logged. The folder tests
 * swap the global dialog presenter and share one headless dialog object, so both are put back
 * after each test.
 */
#include "windows/framework/SmallWindows.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/ImportList.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"

#include "platform/files/VolumeTable.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <string>
#include <vector>

using vorn::test::CWindowKit;

namespace {

// --- geometry of the picture list ---

struct tFitCase {
    const char* label;
    QSize picture;
    // The cell and the expected result are given as x, y, width and height, in the same
    // coordinates, so a cell that does not start at 0,0 shifts the result with it.
    QRect cell;
    QRect drawn;
};

class PictureFit : public testing::TestWithParam<tFitCase> {};

// The side that exceeds the cell by the larger ratio sets the scale for both sides. A 90 by 120
// picture in a 60 by 40 cell is 1.5 times too wide but 3 times too tall, so both sides are divided
// by 3 to give 30 by 40, and the left edge becomes (60 - 30) / 2 = 15. A picture that already fits
// is centred and never enlarged.
TEST_P(PictureFit, ShrinksByTheLargerPercentageAndCentres) {
    EXPECT_EQ(pictureRectInCell(GetParam().picture, GetParam().cell), GetParam().drawn);
}

// In the offset cell the spare 21 pixels do not halve evenly: 10 go before the picture, which
// gives 110 and 60. The labels become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureFit,
    testing::Values(tFitCase{"SmallerKeepsItsSize", QSize(20, 10), QRect(0, 0, 60, 40), QRect(20, 15, 20, 10)},
                    tFitCase{"TwiceAsTallAsWide", QSize(60, 80), QRect(0, 0, 60, 40), QRect(15, 0, 30, 40)},
                    tFitCase{"TooWide", QSize(120, 20), QRect(0, 0, 60, 40), QRect(0, 15, 60, 10)},
                    tFitCase{"BothTooLargeTallerWins", QSize(90, 120), QRect(0, 0, 60, 40), QRect(15, 0, 30, 40)},
                    tFitCase{"SameSize", QSize(60, 40), QRect(10, 100, 60, 40), QRect(10, 100, 60, 40)},
                    tFitCase{"OffsetCell", QSize(10, 10), QRect(100, 50, 31, 31), QRect(110, 60, 10, 10)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CaptionArea, CentresOneLineAndGrowsForAWideCaption) {
    const QRect cell(0, 40, 200, 40);
    EXPECT_EQ(captionRectInCell(cell, 40, 14, 80), QRect(0, 53, 199, 14));
    EXPECT_EQ(captionRectInCell(cell, 40, 14, 120), QRect(0, 53, 199, 14));
    EXPECT_EQ(captionRectInCell(cell, 40, 14, 121), QRect(0, 43, 199, 34));
}

// --- the list, its scroller and the modal windows ---

constexpr const char* kListWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="lstw">
  <property name="windowTitle"><string>Overlays</string></property>
  <property name="vornClass" stdset="0"><string>TListWindow</string></property>
  <property name="minimumSize"><size><width>360</width><height>320</height></size></property>
  <layout class="QVBoxLayout" name="column">
   <item><widget class="QFrame" name="scrl">
     <property name="vornClass" stdset="0"><string>TDeselectCellScroller</string></property>
     <layout class="QVBoxLayout" name="inside">
      <item><widget class="QTableWidget" name="list">
        <property name="vornClass" stdset="0"><string>TSampleImportList</string></property>
      </widget></item>
     </layout>
   </widget></item>
   <item><layout class="QHBoxLayout" name="buttons">
     <item><widget class="QPushButton" name="aaaa"><property name="text"><string>&amp;Cancel</string></property><property name="eventNumber" stdset="0"><number>20</number></property></widget></item>
     <item><widget class="QPushButton" name="bbbb"><property name="text"><string>&amp;Use</string></property><property name="eventNumber" stdset="0"><number>20</number></property></widget></item>
     <item><widget class="QPushButton" name="ok  "><property name="text"><string>OK</string></property><property name="default"><bool>true</bool></property></widget></item>
   </layout></item>
  </layout>
 </widget>
</ui>
)";

// Three rows: a tall picture, a small one and none, with captions.
class TSampleImportList : public TBaseImportList {
public:
    int CountRows() const override { return 3; }
    // Rows count from 1 here, so row 3 is the last one and returns a null image, which covers a
    // row with a caption but no picture.
    QImage GetPicture(int row) const override {
        if (row == 3)
            return {};
        QImage picture(row == 1 ? QSize(40, 120) : QSize(16, 16), QImage::Format_RGB32);
        picture.fill(row == 1 ? QColor(40, 110, 190) : QColor(200, 80, 40));
        return picture;
    }
    // The row is used as an index without a check and must lie between 1 and 3.
    std::string GetText(int row, int) const override {
        static const char* captions[] = {"School logo", "Corner stamp", "A caption long enough to wrap in its cell"};
        return captions[row - 1];
    }
};

class TListWindow : public TMyModalWindow {
public:
    // The event is logged before the base class handles it, because handling it may end the modal
    // state. Sources that are not views have no identifier and are passed on unlogged.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override {
        if (auto* view = dynamic_cast<TView*>(source))
            fSeen.emplace_back(eventNumber, fourCCToString(view->GetIdentifier()));
        TMyModalWindow::DoEvent(eventNumber, source);
    }
    std::vector<std::pair<EventNumber, std::string>> fSeen;
};

class SmallWindowsTest : public testing::Test {
protected:
    // Derived fixtures inherit this, so it runs once for each suite that uses it. The application
    // must exist before any widget, and the two sample classes must be registered under exactly
    // the names that the form gives in its vornClass properties.
    static void SetUpTestSuite() {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerViewClass<TSampleImportList>("TSampleImportList");
        registerViewClass<TListWindow>("TListWindow");
    }
};

class ListWindowTest : public SmallWindowsTest {
protected:
    CWindowKit kit{NewWindowFromDesigner(kListWindow)};
    TListWindow& window() { return dynamic_cast<TListWindow&>(kit.window()); }
    TSampleImportList& list() { return kit.viewAs<TSampleImportList>(fourCC("list")); }
    QTableWidget& table() { return dynamic_cast<QTableWidget&>(kit.widget(fourCC("list"))); }
    // The viewport, not the table itself, receives mouse input for the cells, and the position is
    // relative to it. Pending events are then processed so that a test sees the finished
    // selection.
    void clickAt(QPoint at) {
        QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        vorn::test::processEvents();
    }
    // Five pixels above the lower edge of the viewport. This lies below the rows only while they
    // leave room there, so the test that uses it checks the height first.
    QPoint belowTheRows() { return QPoint(20, table().viewport()->height() - 5); }
    // Counts only the events whose source is the scroller around the list, not the list itself.
    size_t clearedEvents() {
        return size_t(
            std::ranges::count(window().fSeen, std::make_pair(EventNumber(mSelectionCleared), std::string("scrl"))));
    }
};

TEST_F(ListWindowTest, ClickingBelowTheRowsClearsTheSelectionOnce) {
    table().setRowHeight(0, 40);
    ASSERT_GT(table().viewport()->height(), 4 * 40); // room below the rows
    // The table model counts from 0 and the list from 1, so model row 1 is reported as selected
    // row 2.
    clickAt(table().visualRect(table().model()->index(1, 1)).center());
    EXPECT_EQ(list().GetSelectedRows(), std::vector<int>{2});
    clickAt(belowTheRows());
    EXPECT_TRUE(list().GetSelectedRows().empty());
    EXPECT_EQ(clearedEvents(), 1u);
    clickAt(belowTheRows()); // nothing selected: nothing sent
    EXPECT_EQ(clearedEvents(), 1u);
}

TEST_F(ListWindowTest, RowsExtendWithShiftAndToggleWithControl) {
    // Takes a list row counted from 1 and turns it into the model's row counted from 0.
    const auto cellCentre = [this](int row) { return table().visualRect(table().model()->index(row - 1, 1)).center(); };
    clickAt(cellCentre(1));
    QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(3));
    EXPECT_EQ(list().GetSelectedRows(), (std::vector<int>{1, 2, 3}));
    // Row 2 is inside the range just selected, so the control click takes it out and leaves 1 and
    // 3.
    QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(2));
    EXPECT_EQ(list().GetSelectedRows(), (std::vector<int>{1, 3}));
}

// Both buttons carry event number 20 and yet end the window with different answers, so the number
// alone does not decide the outcome.
TEST_F(ListWindowTest, TheKeyButtonsEndTheWindowAsEscapeAndReturn) {
    EXPECT_EQ(kit.poseModally([](CWindowKit& k) { k.click(fourCC("aaaa")); }), kCancelIdentifier);
    EXPECT_EQ(kit.poseModally([](CWindowKit& k) { k.click(fourCC("bbbb")); }), kOKIdentifier);
    // Other buttons are handled as usual.
    bool stillPosing = false;
    kit.poseModally([&](CWindowKit& k) {
        // The same number 20, sent by the list instead of a button, must not end the window. The
        // state is read inside the callback because the posing is over once poseModally returns.
        k.view(fourCC("list")).DoEvent(20, &k.view(fourCC("list")));
        vorn::test::processEvents();
        stillPosing = isPosingModally(k.window());
    });
    EXPECT_TRUE(stillPosing);
}

TEST_F(ListWindowTest, Screenshot) {
    for (int row = 0; row < 3; ++row)
        table().setRowHeight(row, 48);
    table().setColumnWidth(0, 64);
    list().SelectRow(2);
    kit.screenshot("picture-list");
}

TEST_F(SmallWindowsTest, AResizeToScreenWindowCoversItsScreen) {
    constexpr const char* kFullScreen = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="full">
  <property name="windowTitle"><string>White Balance</string></property>
  <property name="vornClass" stdset="0"><string>TResizeToScreenWindow</string></property>
  <layout class="QVBoxLayout" name="column">
   <item><widget class="QLabel" name="text"><property name="text"><string>Click a neutral grey.</string></property></widget></item>
  </layout>
 </widget>
</ui>
)";
    const TScreenDisplays screens;
    // The display source is global. It is replaced only while the window is built, and the
    // previous one is put back before the check, so a failed expectation cannot leave a pointer to
    // the local object behind.
    const MDisplaySource* previous = gDisplaySource.install(&screens);
    CWindowKit kit(NewWindowFromDesigner(kFullScreen));
    gDisplaySource.install(previous);
    EXPECT_EQ(widgetOf(kit.window())->geometry().size(), QGuiApplication::primaryScreen()->geometry().size());
}

// --- the destination folder ---

class DestinationFolderTest : public SmallWindowsTest {
protected:
    void SetUp() override {
        // With no presenter installed, the window's folder requests reach the shared headless
        // dialogs, where the tests queue answers and read the requests back.
        fPrevious = gFileDialogPresenter.install(nullptr);
        THeadlessFileDialogs::shared().reset();
    }
    void TearDown() override {
        // Clears queued choices and recorded requests, so that the next test does not inherit
        // them.
        THeadlessFileDialogs::shared().reset();
        gFileDialogPresenter.install(fPrevious);
    }

    TempDir fFolder;
    MFileDialogPresenter* fPrevious = nullptr;
};

TEST_F(DestinationFolderTest, ShowsTheFolderAndChangesItThroughTheFolderDialog) {
    std::filesystem::create_directories(fFolder / "Backups" / "Spring");
    CWindowKit kit(kDestinationFolderViewID);
    auto& window = dynamic_cast<TDestinationFolderWindow&>(kit.window());
    window.SetDirectory(fFolder / "Backups");
    EXPECT_EQ(kit.textOf(fourCC("fldr")), "Backups");
    // Named as the station's other windows name the volume (the system disk "Root"), never by
    // where it is mounted ("/").
    const std::optional<tMountedVolume> volume = volumeForPath(fFolder.path());
    // Stops the test here if no volume was found, because the following lines dereference the
    // optional.
    ASSERT_TRUE(volume);
    EXPECT_EQ(kit.textOf(fourCC("volu")), volume->name);
    EXPECT_NE(kit.textOf(fourCC("volu")), volume->mountPoint.string());
    EXPECT_NE(kit.textOf(fourCC("volu")), kUnknownVolumeName);

    // The choice has to be queued before the click, since the dialog is answered while the click
    // is handled.
    THeadlessFileDialogs::shared().queueChoice(fFolder / "Backups" / "Spring");
    kit.click(fourCC("chng"));
    EXPECT_EQ(window.GetDirectory(), fFolder / "Backups" / "Spring");
    EXPECT_EQ(kit.textOf(fourCC("fldr")), "Spring");
    const auto asked = THeadlessFileDialogs::shared().openRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, FileDialogKind::folder);
    EXPECT_EQ(asked[0].prompt, "Choose the destination folder.");
    // The dialog opens at the folder shown before the change, not at the one chosen.
    EXPECT_EQ(asked[0].startFolder, fFolder / "Backups");

    // The only queued choice was used by the first click, so this dialog has no answer.
    kit.click(fourCC("chng")); // cancelled: the folder stays
    EXPECT_EQ(window.GetDirectory(), fFolder / "Backups" / "Spring");
    kit.screenshot("destination-folder");
    EXPECT_EQ(kit.poseModally([](CWindowKit& k) { k.key(Qt::Key_Return); }), kOKIdentifier);
}

TEST_F(DestinationFolderTest, AFolderOnNoReadableVolumeNamesTheVolumeUnknown) {
    CWindowKit kit(kDestinationFolderViewID);
    auto& window = dynamic_cast<TDestinationFolderWindow&>(kit.window());
    window.SetDirectory({});
    EXPECT_EQ(kit.textOf(fourCC("volu")), kUnknownVolumeName);
    // The path need not exist: its last part is still shown as the folder name, while the volume
    // falls back to the unknown name.
    window.SetDirectory("/no/such/volume/folder");
    EXPECT_EQ(kit.textOf(fourCC("volu")), kUnknownVolumeName);
    EXPECT_EQ(kit.textOf(fourCC("fldr")), "folder");
}

} // namespace
