/*
 * Poses the barcode finder and its number dialog over a folder of image files and checks what keys
 * and buttons do to the sitting's list. The fixture fills the folder, makes a handler for it the
 * current input handler and lists one file, old.JPG. A test registers its actions with whilePosed
 * first and then calls the function that opens the window, which returns once those actions have
 * closed it. The handler's list is read last: OK replaces it with the marked images, while Cancel,
 * or OK with nothing marked, leaves it as it was.
 */
#include "windows/school/BarcodeFinderWindows.h"

#include "SchoolWindowFixture.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "imaging/OwnedOffscreen.h"
#include "school/BarcodeThumbnailList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ProgressIndicator.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <string>

namespace {

using vorn::test::CWindowKit;

// A sitting whose folder is the fixture's, taking the JPEG files.
class TSittingHandler final : public TVORNFileHandler {
public:
    explicit TSittingHandler(const std::filesystem::path& folder) : fFolder(folder) {}
    // The comparison is case-sensitive and looks at the end of the name, so
    // 1234_5678_9012_01.JPG.info is refused although it contains .JPG.
    bool IsValidFile(CFileObject* file) override { return file->GetFileSpec().name.toUtf8().ends_with(".JPG"); }
    // The folder, or (named) a file in it, as a handler names its current image.
    void GetCurrentFolderFSSpec(FSSpec& spec) override {
        // The caller's spec is cleared before it is filled, so no field keeps an older value.
        spec = FSSpec();
        (void)directoryIdForPath(fFolder, &spec.vRefNum, &spec.parID);
        // With no current file set the name stays empty and the spec stands for the folder itself.
        spec.name.assign(fCurrentFile);
    }
    // The name is not checked against the folder, which lets a test name a file that is not there.
    void SetCurrentFile(const std::string& name) { fCurrentFile = name; }

private:
    std::filesystem::path fFolder;
    std::string fCurrentFile;
};

class BarcodeFinderWindowsTest : public SchoolWindowFixture {
protected:
    void SetUp() override {
        SchoolWindowFixture::SetUp();
        // The number 1234 stands first, second and third in the first three names, so a search for
        // it gives each of the three rows one image. 1235 occurs once, in first place, for the
        // neighbour search.
        for (const char* name : {"1234_5678_9012_01.JPG", "5678_1234_9012_01.JPG", "5678_9012_1234_01.JPG",
                                 "1235_5678_9012_01.JPG", "1234_5678_9012_01.JPG.info", "old.JPG"})
            image(name);
        // The preferences are copied before the two settings below are changed, so TearDown can
        // put the whole record back.
        fSaved = *getMyBarcodeAppPrefs();
        getMyBarcodeAppPrefs()->threeBarcodeIDs = 1;
        getMyBarcodeAppPrefs()->autoSelect = 1;
        fHandler = std::make_unique<TSittingHandler>(fSitting);
        fPreviousHandler = setCurrentInputHandler(fHandler.get());
        FSSpec old;
        ASSERT_EQ(myMakeFSSpecFromPath(fSitting / "old.JPG", &old), noErr);
        // The list starts with a file that no search for a number finds: old.JPG still there means
        // the sitting was kept, and old.JPG gone means it was replaced.
        ASSERT_TRUE(fHandler->AddFileToList(old));
    }
    void TearDown() override {
        // The handler is taken out of use before it is destroyed; the other way round, the current
        // input handler would point to a dead object.
        setCurrentInputHandler(fPreviousHandler);
        fHandler.reset();
        *getMyBarcodeAppPrefs() = fSaved;
        SchoolWindowFixture::TearDown();
    }

    // The handler numbers its files from 1, so the loop includes the count itself.
    std::vector<std::string> sittingNames() const {
        std::vector<std::string> names;
        for (long n = 1; n <= fHandler->GetNumberOfFiles(); ++n)
            names.push_back(fHandler->GetImage(n)->GetFileSpec().name.toUtf8());
        return names;
    }
    // A list that does not exist counts as 0 cells, the same as an empty one.
    static std::size_t cells(TWindow& window, int list) {
        auto* view = dynamic_cast<TMyThumbnailListWindow&>(window).List(list);
        return view ? view->Model().Cells().size() : 0;
    }
    // Cells count from 1 and their identifier depends on the cell number alone, so the same one
    // can occur in more than one row. The search therefore starts at the row's view, not at the
    // window. A missing row, cell or box gives nullptr.
    static TCheckBox* mark(TWindow& window, int list, std::size_t cell) {
        TView* row = dynamic_cast<TMyThumbnailListWindow&>(window).List(list);
        TView* view = row ? row->FindSubView(thumbnailCellIdentifier(cell)) : nullptr;
        return view ? findSubViewAs<TCheckBox>(*view, fourCC("mark")) : nullptr;
    }

    tBarcodeAppPrefs fSaved;
    std::unique_ptr<TSittingHandler> fHandler;
    TVORNFileHandler* fPreviousHandler = nullptr;
};

TEST_F(BarcodeFinderWindowsTest, AScanShowsTheThreeRowsAndTheMarkedImagesBecomeTheSitting) {
    const TScreenDisplays screens;
    // The display source is kept by pointer to a local object, so the previous one is installed
    // again before this test ends.
    const MDisplaySource* previous = gDisplaySource.install(&screens);
    vorn::test::whilePosed(kBarcodeFinderWindowID, [](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_EQ(widgetOf(window)->geometry().size(), QGuiApplication::primaryScreen()->geometry().size()) << "it covers the screen";
        EXPECT_EQ(kit.textOf(fourCC("text")), kThreeBarcodeModeText);
        EXPECT_EQ(kit.textOf(fourCC("nmbr")), "1234");
        EXPECT_EQ(kit.textOf(fourCC("sta0")), "1234");
        EXPECT_EQ(cells(window, 1), 1u);
        EXPECT_EQ(cells(window, 2), 1u);
        EXPECT_EQ(cells(window, 3), 1u);
        ASSERT_NE(mark(window, 1, 1), nullptr);
        EXPECT_TRUE(mark(window, 1, 1)->IsOn()) << "the first row is marked at once";
        EXPECT_FALSE(mark(window, 2, 1)->IsOn());
        // The first row is already marked through autoSelect, and this button marks the third. The
        // second row stays unmarked, and its image is the one absent from the sitting below.
        kit.click(fourCC("slc3"));
        kit.screenshot("school-barcode-finder");
        kit.click(fourCC("ok  "));
    });
    gotoNewThumbnailWindowMode("1234");
    gDisplaySource.install(previous);
    EXPECT_EQ(sittingNames(), (std::vector<std::string>{"1234_5678_9012_01.JPG", "5678_9012_1234_01.JPG"}));
    EXPECT_EQ(gLastValue, 1234u);
}

// The sitting names its current image, whose file was taken away since: the scan searches the
// image's folder all the same.
TEST_F(BarcodeFinderWindowsTest, AScanFindsTheImagesWhenTheCurrentImagesFileWasTakenAway) {
    // No such file is in the folder, so the handler now answers with the spec of a file that does
    // not exist.
    fHandler->SetCurrentFile("gone.JPG");
    // Starting from 0 makes the test fail if the window never comes up and the callback does not
    // run.
    std::size_t found = 0;
    vorn::test::whilePosed(kBarcodeFinderWindowID, [&](TWindow& window) {
        found = cells(window, 1);
        CWindowKit(window).click(fourCC("ok  "));
    });
    gotoNewThumbnailWindowMode("1234");
    EXPECT_EQ(found, 1u) << "the scan found the student's image beside the one taken away";
    EXPECT_EQ(sittingNames(), (std::vector<std::string>{"1234_5678_9012_01.JPG"}));
}

// A found image without a thumbnail inside it shows its preview, made at its cell's first draw
// and kept in the file for the next scan.
TEST_F(BarcodeFinderWindowsTest, ACellDrawsTheImagesPreviewMadeAtItsFirstDraw) {
    const std::filesystem::path red = picture("1234_5678_9012_01.JPG", 0xFFE01010);
    // A default QColor is invalid and has a red of 0, so the check on red fails if the cell's
    // widget was not found.
    QColor drawn;
    vorn::test::whilePosed(kBarcodeFinderWindowID, [&drawn](TWindow& window) {
        CWindowKit kit(window);
        TView* row = dynamic_cast<TMyThumbnailListWindow&>(window).List(1);
        TView* cell = row ? row->FindSubView(thumbnailCellIdentifier(1)) : nullptr;
        auto* thumbnail = cell ? findSubViewAs<TMyThumbNailView>(*cell, fourCC("pict")) : nullptr;
        QWidget* widget = thumbnail ? widgetOf(*thumbnail) : nullptr;
        if (widget) {
            // Grabbing renders the widget, which brings about the cell's draw without waiting for
            // the screen. The centre pixel keeps clear of any border.
            const QImage shown = widget->grab().toImage();
            drawn = shown.pixelColor(shown.rect().center());
        }
        kit.screenshot("school-barcode-finder-thumbnail");
        kit.click(fourCC("ok  "));
    });
    gotoNewThumbnailWindowMode("1234");
    // The picture's red is 0xE0 and its green 0x10; the limits allow for small changes from
    // scaling and compression.
    EXPECT_GT(drawn.red(), 0xC0) << drawn.name().toStdString() << ": the picture's red, drawn in its cell";
    EXPECT_LT(drawn.green(), 0x40) << drawn.name().toStdString();
    // The owner wrapped around the returned offscreen disposes of it at the end of the statement.
    EXPECT_NE(vorn::tOwnedOffscreen(getStoredThumbnailOffscreen(red)), nullptr) << "the preview is kept in the file";
}

TEST_F(BarcodeFinderWindowsTest, PlusAndMinusSearchTheNeighboursAndNothingMarkedKeepsTheSitting) {
    // With autoSelect off no row is marked after a search, which the OK at the end depends on.
    getMyBarcodeAppPrefs()->autoSelect = 0;
    vorn::test::whilePosed(kBarcodeFinderWindowID, [](TWindow& window) {
        CWindowKit kit(window);
        auto& finder = dynamic_cast<TMyThumbnailListWindow&>(window);
        finder.DoKeyEvent({'+', 0});
        EXPECT_EQ(finder.CurrentNumber(), 1235u);
        EXPECT_EQ(cells(window, 1), 1u);
        // The opening search for 1234 had filled this row; 1235 is in second place in no name, so
        // a cell here would be left over.
        EXPECT_EQ(cells(window, 2), 0u) << "the last search's cells are all gone";
        // Two steps down lead from 1235 through 1234 to 1233, a number none of the files carries.
        finder.DoKeyEvent({'-', 0});
        finder.DoKeyEvent({'-', 0});
        EXPECT_EQ(finder.CurrentNumber(), 1233u);
        EXPECT_EQ(kit.textOf(fourCC("sta0")), kSearchingText) << "nothing found for 1233";
        // The button steps as the plus key does, from 1233 to 1234.
        kit.click(fourCC("next"));
        EXPECT_EQ(finder.CurrentNumber(), 1234u);
        kit.click(fourCC("ok  "));
    });
    gotoNewThumbnailWindowMode("1234");
    EXPECT_TRUE(shown(kNoImagesSelectedMessage));
    EXPECT_EQ(sittingNames(), (std::vector<std::string>{"old.JPG"}));
}

TEST_F(BarcodeFinderWindowsTest, ABarcodeThatIsNoNumberOpensNoWindow) {
    // The whole text has to be a number; the leading 12 is not taken by itself. No callback is
    // registered, as no window is to open.
    gotoNewThumbnailWindowMode("12x4");
    EXPECT_TRUE(shown("The barcode \"12x4\" is no student number."));
    EXPECT_EQ(sittingNames(), (std::vector<std::string>{"old.JPG"}));
}

TEST_F(BarcodeFinderWindowsTest, TheNumberDialogSearchesTheNumberAndItsOtherButtonsSearchNothing) {
    // The dialog offers the last value used, so a known one is set before it opens.
    gLastValue = 77;
    vorn::test::whilePosed(kBarcodeNumberWindowID, [](TWindow& dialog) {
        CWindowKit kit(dialog);
        EXPECT_EQ(kit.textOf(fourCC("imag")), "77");
        // The single mode's text is shown even though the fixture has set threeBarcodeIDs to 1.
        EXPECT_EQ(kit.textOf(fourCC("text")), kSingleBarcodeModeText);
        kit.screenshot("school-barcode-number");
        kit.click(fourCC("done"));
    });
    EXPECT_EQ(askBarcodeNumber(false).kind, tBarcodeNumberAnswer::Kind::done);
    vorn::test::whilePosed(kBarcodeNumberWindowID, [](TWindow& dialog) { CWindowKit(dialog).click(fourCC("main")); });
    EXPECT_EQ(askBarcodeNumber(true).kind, tBarcodeNumberAnswer::Kind::mainWindow);
    vorn::test::whilePosed(kBarcodeNumberWindowID, [](TWindow& dialog) {
        CWindowKit kit(dialog);
        // The typed number takes the place of the value offered: the answer is 501, without the
        // earlier 77.
        kit.type(fourCC("imag"), "501");
        kit.click(fourCC("ok  "));
    });
    const tBarcodeNumberAnswer answer = askBarcodeNumber(true);
    EXPECT_EQ(answer.kind, tBarcodeNumberAnswer::Kind::search);
    EXPECT_EQ(answer.number, 501u);
}

TEST_F(BarcodeFinderWindowsTest, TheFolderIsReadUnderTheProgressWindowWhoseStopEndsTheSearch) {
    // Stop pressed as soon as a search's progress window comes.
    CStoppingProgressSink sink;
    vorn::test::whilePosed(kBarcodeFinderWindowID, [&sink](TWindow& window) {
        CWindowKit kit(window);
        auto& finder = dynamic_cast<TMyThumbnailListWindow&>(window);
        // The sink must exist before the finder opens, because the opening search has already run
        // by the time this callback does.
        ASSERT_EQ(sink.Runs().size(), 1u);
        EXPECT_EQ(sink.Runs()[0].windowId, 9003);
        EXPECT_EQ(sink.Runs()[0].title, "Searching Files…");
        EXPECT_TRUE(sink.Runs()[0].finished);
        EXPECT_EQ(cells(window, 1), 1u);

        sink.fStop = true;
        finder.DoKeyEvent({'+', 0});
        // The number moves on even when the search for it is stopped.
        EXPECT_EQ(finder.CurrentNumber(), 1235u);
        EXPECT_EQ(kit.textOf(fourCC("sta0")), kSearchStoppedText);
        for (int list = 1; list <= 3; ++list)
            EXPECT_EQ(cells(window, list), 0u) << "a stopped search shows nothing of the last one";
        EXPECT_TRUE(sink.Runs().back().finished) << "the progress window closes";

        // A stop ends one search only: with the flag cleared, going back from 1235 to 1234 fills
        // the first row again.
        sink.fStop = false;
        kit.click(fourCC("prev"));
        EXPECT_EQ(kit.textOf(fourCC("sta0")), "1234");
        EXPECT_EQ(cells(window, 1), 1u);
        // The first row is marked at this point through autoSelect, so the unchanged list below
        // shows that Cancel ignores marks.
        kit.click(fourCC("canc"));
    });
    gotoNewThumbnailWindowMode("1234");
    EXPECT_EQ(sittingNames(), (std::vector<std::string>{"old.JPG"}));
}

} // namespace
