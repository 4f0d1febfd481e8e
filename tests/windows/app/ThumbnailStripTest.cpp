// The thumbnail strip over the review window: one page of slots, renumbered by the paging
// buttons, pictures read at the slot's size (a damaged file as a placeholder with its name), a
// click that shows the image in the review window and a drag that takes it elsewhere.

#include "windows/app/ReviewWindowFixture.h"

#include "capture/CameraHandler.h"
#include "capture/FileSettling.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/Menus.h"
#include "windows/framework/DataDrag.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "review/ReviewCommands.h"
#include "review/ImagePopupCommands.h"
#include "review/ThumbnailJump.h"
#include "review/ThumbnailPages.h"
#include "windows/review/JumpToWindow.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "school/SchoolQuestions.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/SittingFolderNames.h"
#include "sittings/SittingFolders.h"
#include "sittings/SittingHooks.h"
#include "sittings/VORNFileHandler.h"
#include "windows/sittings/ImageQuestionsOnScreen.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace {

int gBeeps = 0;

class ThumbnailStripTest : public ReviewWindowFixture {
protected:
    void SetUp() override {
        ReviewWindowFixture::SetUp();
        gBeeps = 0;
        gSysBeepHook.install([](short) { ++gBeeps; });
    }
    void TearDown() override {
        gSysBeepHook.install(nullptr);
        ReviewWindowFixture::TearDown();
    }

    TThumbnailStripWindow& openStrip() {
        openOnTheSitting();
        TThumbnailStripWindow* strip = findThumbnailStrip();
        if (!strip)
            throw std::runtime_error("no thumbnail strip");
        settle(*strip);
        return *strip;
    }
    // Forty images (A_0001.jpg to A_0040.jpg) on a strip of a few slots.
    TThumbnailStripWindow& openStripOfForty() {
        morePictures(37);
        TThumbnailStripWindow& strip = openStrip();
        widgetOf(strip)->resize(560, widgetOf(strip)->height());
        settle(strip);
        EXPECT_GT(strip.GetPages().GetSlotsPerPage(), 1);
        EXPECT_LT(strip.GetPages().GetSlotsPerPage(), 20);
        return strip;
    }
    static void settle(TThumbnailStripWindow& strip) {
        for (int i = 0; i < 200 && strip.IsLoadingPictures(); ++i)
            vorn::test::processEvents();
        vorn::test::processEvents();
    }
    // The image numbers the slots show, in order.
    static std::vector<long> shownNumbers(TThumbnailStripWindow& strip) {
        std::vector<long> numbers;
        const CThumbnailPages& pages = strip.GetPages();
        for (long n = pages.GetFirstShown(); n < pages.GetFirstShown() + pages.GetSlotsPerPage(); ++n) {
            TThumbnailView* view = strip.FindThumbnail(n);
            TView* slot = strip.FindSubView(OSType(fourCC("tn00") + n));
            numbers.push_back(view && slot && label(*slot, fourCC("imag")) == std::to_string(n) ? n : -n);
        }
        return numbers;
    }
    static std::string label(TView& slot, OSType identifier) {
        auto* text = findSubViewAs<TStaticText>(slot, identifier);
        return text ? text->GetText() : "(none)";
    }
    static std::vector<long> range(long first, long last) {
        std::vector<long> numbers;
        for (long n = first; n <= last; ++n)
            numbers.push_back(n);
        return numbers;
    }
    void morePictures(int count) {
        for (int i = 4; i < 4 + count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "A_%04d.jpg", i);
            picture(name, 120, 80, UInt32(0x101010 * (i % 15)));
        }
    }
    // Runs `act` on the jump window once it is posed.
    static void whenJumpWindowShows(std::function<void(TWindow&)> act, int tries = 200) {
        QTimer::singleShot(5, [act = std::move(act), tries] {
            if (TWindow* jump = findWindowByIdentifier(fourCC("jmpw")); jump && isPosingModally(*jump))
                act(*jump);
            else if (tries > 0)
                whenJumpWindowShows(act, tries - 1);
        });
    }
    // A press and release on the thumbnail of image `n`, as a click.
    static void click(TThumbnailStripWindow& strip, long n) {
        TThumbnailView* view = strip.FindThumbnail(n);
        ASSERT_NE(view, nullptr) << n;
        QWidget* widget = widgetOf(*view);
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        vorn::test::runPostedCommands();
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        vorn::test::runPostedCommands();
    }
};

TEST_F(ThumbnailStripTest, OpensWithTheReviewWindowAndAClickShowsTheImage) {
    TThumbnailStripWindow& strip = openStrip();
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    EXPECT_EQ(strip.GetPages().GetCount(), 3);
    EXPECT_EQ(shownNumbers(strip), range(1, 3));
    for (long n = 1; n <= 3; ++n) {
        ASSERT_NE(strip.FindThumbnail(n), nullptr);
        EXPECT_TRUE(strip.FindThumbnail(n)->HasPicture()) << n;
    }
    // The strip lies above the review window, clear of it.
    EXPECT_LE(widgetOf(strip)->frameGeometry().bottom(), widgetOf(review)->geometry().top());

    // A file damaged since it was listed shows as a placeholder with its name.
    const auto damaged = fFolder / "A_0003.jpg";
    const auto written = std::filesystem::last_write_time(damaged);
    std::ofstream(damaged, std::ios::trunc) << "no longer a picture";
    std::filesystem::last_write_time(damaged, written + std::chrono::seconds(10));
    TImageFileList* list = getCurrentInputHandler()->GetFileList();
    list->Changed(cImageRotationChanged, list->At(3));
    settle(strip);
    EXPECT_TRUE(strip.FindThumbnail(3)->IsDamaged());
    EXPECT_TRUE(strip.FindThumbnail(2)->HasPicture());

    click(strip, 2);
    EXPECT_EQ(review.GetShownPosition(), 2);
    EXPECT_EQ(strip.GetShownNumber(), 2);
    vorn::test::CWindowKit kit(strip);
    kit.screenshot("thumbnail-strip");
    // The review window's keys are followed by the strip's mark of the image shown.
    press(review, Qt::Key_Right);
    EXPECT_EQ(strip.GetShownNumber(), 3);
}

TEST_F(ThumbnailStripTest, PagingRenumbersOnePageOfSlots) {
    TThumbnailStripWindow& strip = openStripOfForty();
    const CThumbnailPages& pages = strip.GetPages();
    const long per = pages.GetSlotsPerPage();
    EXPECT_EQ(shownNumbers(strip), range(1, per));
    vorn::test::CWindowKit kit(strip);

    kit.click(fourCC("prev"));
    EXPECT_EQ(gBeeps, 1) << "nothing before image 1";
    kit.click(fourCC("frst"));
    EXPECT_EQ(gBeeps, 1) << "the first page back from page 1 is quietly nothing";
    kit.click(fourCC("last"));
    settle(strip);
    EXPECT_EQ(shownNumbers(strip), range(per + 1, 2 * per));
    kit.click(fourCC("next"));
    EXPECT_EQ(shownNumbers(strip), range(per + 2, 2 * per + 1));
    EXPECT_TRUE(strip.JumpTo(40));
    EXPECT_EQ(shownNumbers(strip), range(41 - per, 40)) << "the last page ends with the last image";
    kit.click(fourCC("last"));
    EXPECT_EQ(gBeeps, 2) << "no page after the last";
    kit.click(fourCC("next"));
    EXPECT_EQ(shownNumbers(strip), range(41 - per, 40));
    EXPECT_FALSE(strip.JumpTo(41));
    EXPECT_FALSE(strip.JumpTo(0));
    EXPECT_EQ(gBeeps, 4);
    settle(strip);
    for (long n = 41 - per; n <= 40; ++n)
        EXPECT_TRUE(strip.FindThumbnail(n)->HasPicture()) << n;
    // Only one page of slots exists however far it went.
    EXPECT_EQ(strip.FindSubView(fourCC("n_up"))->GetSubViews().size(), size_t(per));
    kit.screenshot("thumbnail-strip-last-page");

    // Stepping the review window to an image off the page brings its page.
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    press(review, Qt::Key_End);
    EXPECT_EQ(strip.GetShownNumber(), 40);
    press(review, Qt::Key_Home);
    EXPECT_EQ(strip.GetShownNumber(), 1);
    EXPECT_TRUE(strip.GetPages().Shows(1));
}

// The strip takes no keys of its own (the review window keeps them): the review window's
// Control-shortcuts page it, and the plain keys still step the image shown.
TEST_F(ThumbnailStripTest, TheReviewWindowsShortcutsPageTheStripAndLeaveItsKeysAlone) {
    TThumbnailStripWindow& strip = openStripOfForty();
    const long per = strip.GetPages().GetSlotsPerPage();
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    press(review, Qt::Key_Right);
    ASSERT_EQ(review.GetShownPosition(), 2);

    press(review, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(shownNumbers(strip), range(per + 1, 2 * per));
    press(review, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(shownNumbers(strip), range(41 - per, 40));
    press(review, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(strip.GetPages().GetFirstShown(), (strip.GetPages().GetNumberOfPages() - 2) * per + 1);
    press(review, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(shownNumbers(strip), range(1, per));
    EXPECT_EQ(review.GetShownPosition(), 2) << "the strip's keys show no other image";

    // Ctrl+J asks for the image to jump to.
    whenJumpWindowShows([](TWindow& jump) {
        vorn::test::CWindowKit kit(jump);
        kit.click(fourCC("noty"));
        kit.widget(fourCC("indx")).setProperty("text", QString());
        kit.type(fourCC("indx"), "30");
        kit.click(fourCC("ok  "));
    });
    const tFindStruct saved = getMyFindPrefs();
    press(review, Qt::Key_J, Qt::ControlModifier);
    settle(strip);
    EXPECT_TRUE(strip.GetPages().Shows(30));
    getMyFindPrefs() = saved;

    press(review, Qt::Key_End);
    EXPECT_EQ(review.GetShownPosition(), 40) << "the plain keys stay the review window's";
}

TEST_F(ThumbnailStripTest, TheAddButtonAddsTheFilesTheSettingsChoose) {
    // The folders chosen in the file dialogs, as the program's wiring has them.
    TImageHandlerQuestionsOnScreen questions;
    struct CInstalled {
        explicit CInstalled(MImageHandlerQuestions* q) : fBefore(gImageHandlerQuestions.install(q)) {}
        ~CInstalled() { gImageHandlerQuestions.install(fBefore); }
        MImageHandlerQuestions* fBefore;
    } installed(&questions);
    TThumbnailStripWindow& strip = openStrip();
    const std::filesystem::path sitting = fFolder;
    // Three more folders: two pictures, two, and one with another in a subfolder.
    for (const auto& [folder, names] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{{"one", {"B_0001.jpg", "B_0002.jpg"}},
                                                                      {"two", {"C_0001.jpg", "C_0002.jpg"}},
                                                                      {"three", {"D_0001.jpg", "deeper/D_0002.jpg"}}}) {
        for (const std::string& name : names) {
            fFolder = sitting / folder / std::filesystem::path(name).parent_path();
            std::filesystem::create_directories(fFolder);
            picture(std::filesystem::path(name).filename().string(), 120, 80, 0x808080);
        }
    }
    fFolder = sitting;
    const tPreviewPrefStruct saved = *getMyPreviewPrefs();
    struct tCase {
        const char* name;
        short choice;
        short removeFirst;
        short askFirst;
        short answer; // to alert 1032
        const char* folder;
        long count; // the list afterwards
    };
    for (const tCase& c : {
             tCase{"a folder's files added", 1, 0, 0, 0, "one", 5},
             tCase{"asked, the list kept", 1, 1, 1, 2, "two", 7},
             tCase{"asked, emptied, a folder with its subfolders", 2, 1, 1, 1, "three", 2},
             tCase{"emptied without asking", 1, 1, 0, 0, "one", 2},
         }) {
        SCOPED_TRACE(c.name);
        getMyPreviewPrefs()->previewImagesChoice = c.choice;
        getMyPreviewPrefs()->removeImagesFirst = c.removeFirst;
        getMyPreviewPrefs()->askBeforeRemoving = c.askFirst;
        THeadlessAlerts::shared().reset();
        if (c.answer)
            THeadlessAlerts::shared().queueAnswer(1032, c.answer);
        THeadlessFileDialogs::shared().queueChoice(sitting / c.folder);
        vorn::test::CWindowKit(strip).click(fourCC("adfl"));
        settle(strip);
        EXPECT_EQ(getCurrentInputHandler()->GetNumberOfFiles(), c.count);
        EXPECT_EQ(strip.GetPages().GetCount(), c.count);
        EXPECT_EQ(THeadlessAlerts::shared().shown().size(), c.askFirst ? 1u : 0u);
    }
    *getMyPreviewPrefs() = saved;
}

TEST_F(ThumbnailStripTest, AStripNarrowerThanOneSlotShowsOneImage) {
    TThumbnailStripWindow& strip = openStrip();
    widgetOf(strip)->resize(150, widgetOf(strip)->height());
    settle(strip);
    EXPECT_EQ(strip.GetPages().GetSlotsPerPage(), 1);
    EXPECT_EQ(strip.GetPages().GetNumberOfPages(), 3);
    EXPECT_EQ(shownNumbers(strip), range(1, 1));
    vorn::test::CWindowKit kit(strip);
    kit.click(fourCC("last"));
    EXPECT_EQ(shownNumbers(strip), range(2, 2));
    kit.click(fourCC("last"));
    kit.click(fourCC("last"));
    EXPECT_EQ(shownNumbers(strip), range(3, 3));
    EXPECT_EQ(gBeeps, 1);
}

TEST_F(ThumbnailStripTest, ABatchImportFillsTheStripOnceAtItsEnd) {
    TThumbnailStripWindow& strip = openStrip();
    TImageFileList* list = getCurrentInputHandler()->GetFileList();
    list->Changed(cAddingFilesStarted, nullptr);
    list->Changed(cImageAdded, list->At(1));
    EXPECT_EQ(strip.GetPages().GetCount(), 3);
    EXPECT_FALSE(strip.IsLoadingPictures());
    list->Changed(cAddingFilesEndedWithFiles, nullptr);
    settle(strip);
    EXPECT_EQ(shownNumbers(strip), range(1, 3));
}

TEST_F(ThumbnailStripTest, AThumbnailDraggedOntoTheReviewWindowIsShownThere) {
    TThumbnailStripWindow& strip = openStrip();
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    ASSERT_EQ(review.GetShownPosition(), 1);
    vorn::test::CWindowKit reviewKit(review);
    TThumbnailView* source = strip.FindThumbnail(3);
    ASSERT_NE(source, nullptr);
    QWidget* from = widgetOf(*source);
    QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, from->rect().center());
    vorn::test::runPostedCommands();
    auto* dragger = dynamic_cast<TDataDragger*>(currentTracker());
    ASSERT_NE(dragger, nullptr);
    auto* package = dynamic_cast<TImagePackage*>(dragger->GetPackage());
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetImageNumber(), 3);
    const QPoint into = reviewKit.widget(fourCC("mhld")).rect().center();
    reviewKit.moveMouse(fourCC("mhld"), into - QPoint(20, 0));
    reviewKit.moveMouse(fourCC("mhld"), into);
    reviewKit.release(fourCC("mhld"), into);
    EXPECT_EQ(review.GetShownPosition(), 3);
}

TEST_F(ThumbnailStripTest, JumpFindsAnImageByNumberSpecialNumberOrName) {
    TThumbnailStripWindow& strip = openStripOfForty();
    const tFindStruct saved = getMyFindPrefs();
    struct tCase {
        const char* name;
        OSType kind;
        const char* typed;
        bool jumps;
        long shows; // an image the strip shows afterwards
    };
    const tCase cases[] = {
        {"by number", kFindByNumber, "20", true, 20},
        {"by number beyond the list", kFindByNumber, "41", false, 20},
        {"by number 0", kFindByNumber, "0", false, 20},
        {"by an empty number", kFindByNumber, "", false, 20},
        {"by a number with letters", kFindByNumber, "3x", false, 20},
        {"by name, capitals ignored", kFindByName, "a_0033", true, 33},
        {"by a name not in the list", kFindByName, "B_", false, 33},
        {"by an empty name", kFindByName, "", false, 33},
        {"by special number", kFindBySpecial, "8", true, 8},
        {"by a special number no file carries", kFindBySpecial, "77", false, 8},
    };
    vorn::test::CWindowKit stripKit(strip);
    const std::map<OSType, OSType> fieldOf{
        {kFindByNumber, fourCC("indx")}, {kFindBySpecial, fourCC("numb")}, {kFindByName, fourCC("name")}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int beeps = gBeeps;
        bool posed = false;
        whenJumpWindowShows([&](TWindow& window) {
            auto* jump = dynamic_cast<TJumpToWindow*>(&window);
            ASSERT_NE(jump, nullptr);
            posed = true;
            vorn::test::CWindowKit kit(*jump);
            kit.click(c.kind);
            for (const auto& [kind, field] : fieldOf)
                EXPECT_EQ(kit.isShown(field), kind == c.kind) << "only the chosen kind's field shows";
            kit.widget(fieldOf.at(c.kind)).setProperty("text", QString());
            kit.type(fieldOf.at(c.kind), c.typed);
            if (std::string(c.name) == "by special number")
                kit.screenshot("thumbnail-jump-window");
            kit.click(fourCC("ok  "));
        });
        stripKit.click(fourCC("jump"));
        settle(strip);
        EXPECT_TRUE(posed);
        EXPECT_EQ(gBeeps, c.jumps ? beeps : beeps + 1);
        EXPECT_TRUE(strip.GetPages().Shows(c.shows)) << strip.GetPages().GetFirstShown();
        if (c.jumps) {
            EXPECT_EQ(strip.GetPages().GetFirstShown(),
                      std::min<long>(c.shows, 41 - strip.GetPages().GetSlotsPerPage()));
        }
    }
    // The window opens again on the last kind of search.
    EXPECT_EQ(getMyFindPrefs().kind, kFindBySpecial);
    whenJumpWindowShows([&](TWindow& jump) {
        vorn::test::CWindowKit kit(jump);
        EXPECT_TRUE(kit.isShown(fourCC("numb")));
        EXPECT_FALSE(kit.isShown(fourCC("indx")));
        kit.key(Qt::Key_Escape);
    });
    stripKit.click(fourCC("jump"));
    getMyFindPrefs() = saved;
}

// The popups beside 'frst' and 'last' page to the end or by a page and jump; the 'Thumbnails'
// menu comes with the strip, its item 5 named after what the add button does.
TEST_F(ThumbnailStripTest, ThePagingPopupsAndTheThumbnailsMenuFollowTheButtons) {
    TThumbnailStripWindow& strip = openStripOfForty();
    const long per = strip.GetPages().GetSlotsPerPage();
    vorn::test::CWindowKit kit(strip);
    struct tCase {
        const char* name;
        OSType popup;
        short item;
        long firstShown;
    };
    const tCase cases[] = {
        {"the page after", fourCC("pop2"), 4, per + 1},
        {"the last page", fourCC("pop2"), 3, 41 - per},
        {"the page before the last", fourCC("pop1"), 4, (strip.GetPages().GetNumberOfPages() - 2) * per + 1},
        {"the first page", fourCC("pop1"), 3, 1},
        {"the page before the first is quietly nothing", fourCC("pop1"), 4, 1},
    };
    for (const tCase& c : cases) {
        kit.choose(c.popup, c.item);
        settle(strip);
        EXPECT_EQ(strip.GetPages().GetFirstShown(), c.firstShown) << c.name;
    }
    EXPECT_EQ(gBeeps, 0);
    // Item 5 of either asks for the image to jump to.
    const tFindStruct saved = getMyFindPrefs();
    whenJumpWindowShows([](TWindow& jump) {
        vorn::test::CWindowKit jumpKit(jump);
        jumpKit.click(fourCC("noty"));
        jumpKit.widget(fourCC("indx")).setProperty("text", QString());
        jumpKit.type(fourCC("indx"), "30");
        jumpKit.click(fourCC("ok  "));
    });
    kit.choose(fourCC("pop2"), 5);
    settle(strip);
    EXPECT_TRUE(strip.GetPages().Shows(30));
    getMyFindPrefs() = saved;

    // Outside a sitting the add button adds images: its popup offers those ways, and the menu says so.
    EXPECT_TRUE(kit.isShown(fourCC("pop4")));
    EXPECT_FALSE(kit.isShown(fourCC("pop3")));
    const auto bar = MenuBarMenus();
    EXPECT_NE(std::find(bar.begin(), bar.end(), kThumbnailsMenuID), bar.end()) << testing::PrintToString(bar);
    Str255 title;
    GetMenuItemText(GetMenu(kThumbnailsMenuID), 5, title);
    EXPECT_EQ(title.toUtf8(), "Repeat Preview Images\u2026");
    vorn::test::CWindowKit reviewKit(*fWindows.ReviewWindow()); // the window that has the keys
    gApplication->SetupTheMenus();
    EXPECT_TRUE(IsCommandEnabled(cThumbnailsRepeatAdd));
    kit.screenshot("thumbnail-strip-popups");
}

// Escape during the fill asks alert 1036: its first button leaves the slots after the picture
// being read empty, the second goes on.
TEST_F(ThumbnailStripTest, EscapeWhileTheStripFillsAsksWhetherToStop) {
    morePictures(5); // 8 images
    TThumbnailStripWindow& strip = openStrip();
    const long per = strip.GetPages().GetSlotsPerPage();
    ASSERT_GT(per, 2);
    struct tCase {
        const char* name;
        short answer;
        long withPictures;
    };
    for (const tCase& c : {tCase{"stopped", 1, 1}, tCase{"gone on", 2, per}}) {
        SCOPED_TRACE(c.name);
        THeadlessAlerts::shared().reset();
        THeadlessAlerts::shared().queueAnswer(kStopFillingStripAlert, c.answer);
        postKeyEvent(27); // Escape
        strip.Reload(false);
        settle(strip);
        long withPictures = 0;
        for (long n = 1; n <= per; ++n)
            withPictures += strip.FindThumbnail(n)->HasPicture() ? 1 : 0;
        EXPECT_EQ(withPictures, c.withPictures);
        const auto shown = THeadlessAlerts::shared().shown();
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                [](const tShownAlert& alert) { return alert.alertID == kStopFillingStripAlert; }),
                  1);
        EXPECT_EQ(pendingKeyEventCount(), 0u);
    }
    flushKeyEvents();
}

// The image's popup greys moving to the top on the first image and to the bottom on the last; a
// pressed thumbnail is raised until the mouse goes up.
TEST_F(ThumbnailStripTest, TheEndsGreyTheirMovesAndAPressRaisesTheThumbnail) {
    TThumbnailStripWindow& strip = openStrip();
    const auto enabled = [&](long n, short item) {
        TView* slot = strip.FindSubView(OSType(fourCC("tn00") + n));
        auto* button = slot ? widgetOf<QPushButton>(*slot->FindSubView(fourCC("popu"))) : nullptr;
        return button && button->menu() && button->menu()->actions().at(item - 1)->isEnabled();
    };
    struct tCase {
        long image;
        bool toTop;
        bool toBottom;
    };
    for (const tCase& c : {tCase{1, false, true}, tCase{2, true, true}, tCase{3, true, false}}) {
        EXPECT_EQ(enabled(c.image, kImageItemMoveToTop), c.toTop) << c.image;
        EXPECT_EQ(enabled(c.image, kImageItemMoveToBottom), c.toBottom) << c.image;
    }
    // A greyed item cannot be chosen: the first image stays first.
    TImageFileList* list = getCurrentInputHandler()->GetFileList();
    const TImageFileObject* first = list->At(1);
    vorn::test::CWindowKit kit(strip);
    kit.choose(fourCC("popu"), kImageItemMoveToTop); // the first slot's
    EXPECT_EQ(list->At(1), first);

    TThumbnailView* view = strip.FindThumbnail(2);
    QWidget* widget = widgetOf(*view);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    vorn::test::runPostedCommands();
    EXPECT_TRUE(view->IsPressed());
    kit.screenshot("thumbnail-strip-pressed");
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    vorn::test::runPostedCommands();
    EXPECT_FALSE(view->IsPressed());
}

// Each thumbnail size makes its slots from its own view resource, with the file name under the
// picture only in the resources for it; changing the settings makes the slots again.
TEST_F(ThumbnailStripTest, EachThumbnailSizeHasItsOwnSlots) {
    const tPreviewPrefStruct saved = *getMyPreviewPrefs();
    TThumbnailStripWindow& strip = openStrip();
    struct tCase {
        short size;
        short names;
    };
    for (const tCase& c : {tCase{2, 0}, tCase{3, 1}, tCase{1, 1}, tCase{1, 0}}) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " names " << c.names);
        getMyPreviewPrefs()->thumbnailSize = c.size;
        getMyPreviewPrefs()->showFileNames = c.names;
        strip.Reload(false);
        settle(strip);
        EXPECT_EQ(strip.GetSlotViewID(), thumbnailSlotViewFor(c.size, c.names != 0));
        const long per = strip.GetPages().GetSlotsPerPage();
        ASSERT_GE(per, 1);
        for (long n = 1; n <= per; ++n) {
            TView* slot = strip.FindSubView(OSType(fourCC("tn00") + n));
            ASSERT_NE(slot, nullptr) << n;
            EXPECT_EQ(slot->FindSubView(fourCC("file")) != nullptr, c.names != 0) << n;
            EXPECT_TRUE(strip.FindThumbnail(n)->HasPicture()) << n;
        }
        if (c.size == 3)
            vorn::test::CWindowKit(strip).screenshot("thumbnail-strip-large-with-names");
    }
    *getMyPreviewPrefs() = saved;
}

// Reading the card again outside a running sitting empties the list; the tethered Kodak, whose
// pictures come from no card, then only beeps.
TEST_F(ThumbnailStripTest, ReadingTheCardAgainEmptiesTheList) {
    const tInputPrefs saved = *getMyInputPrefs();
    TThumbnailStripWindow& strip = openStrip();
    getMyInputPrefs()->inputType = kInputTypeKodakTethered;
    strip.DoStartSittingChoice(3);
    settle(strip);
    EXPECT_EQ(getCurrentInputHandler()->GetNumberOfFiles(), 0);
    EXPECT_EQ(strip.GetPages().GetCount(), 0);
    EXPECT_EQ(gBeeps, 1);
    *getMyInputPrefs() = saved;
}

// The camera side of a running sitting: whether it finds its camera, what it is asked, and a
// restart that stops at its first step.
class TFakeCamera final : public TCameraHandler {
public:
    short FindCamera() override {
        fCalls.push_back("find");
        return fFound ? 0 : -1;
    }
    short ProcessFunction1() override {
        fCalls.push_back("restart");
        return -99;
    }
    short ProcessFunction7() override {
        fCalls.push_back("finish");
        return 0;
    }
    bool fFound = true;
    std::vector<std::string> fCalls;
};

// Reading the card again in a running sitting. With a file source whose camera is found, the
// camera finishes with the card, the operator is offered its cleaning and the card's new files
// come in; otherwise the list is emptied and the tethered Kodak only beeps, a sitting without a
// card starts again, and in school photography (or with a card) the next student is asked once
// the event is over.
TEST_F(ThumbnailStripTest, ReadingTheCardAgainInARunningSitting) {
    const tInputPrefs savedInput = *getMyInputPrefs();
    const tStartSittingPrefStruct savedStart = *getMyStartSittingPrefs();
    const TSittingFolders savedFolders = getSittingFolders();
    TThumbnailStripWindow& strip = openStrip();
    TVORNFileHandler& handler = *getCurrentInputHandler();
    const FSSpec savedHot = handler.GetHotFolderFSSpec();
    const FSSpec savedSitting = handler.GetStartSittingFSSpec();
    const std::filesystem::path cardFolder = fRoot / "card";
    std::filesystem::create_directories(cardFolder);
    // Folder forms: the folder's own id in the directory field.
    FSSpec sitting, card;
    ASSERT_EQ(directoryIdForPath(fFolder, &sitting.vRefNum, &sitting.parID), noErr);
    ASSERT_EQ(directoryIdForPath(cardFolder, &card.vRefNum, &card.parID), noErr);
    getSittingFolders().SetSittingFSSpec(sitting);
    TFakeCamera camera;
    vorn::CInstallations installed;
    installed.Install(gSittingStartHooks, &camera);
    // The card's files have long settled.
    installed.Install(gCaptureClock, [] { return std::chrono::system_clock::now() + std::chrono::hours(1); });
    std::vector<std::string> asked;
    installed.Install(gStudentNameQuestion, [&asked](const std::string& proposal) {
        asked.push_back(proposal);
        return std::optional<std::string>("NEXT");
    });

    struct tCase {
        const char* name;
        OSType source;
        bool found;
        SInt16 inputType;
        SInt16 withCard;
        SInt16 school;
        // What follows.
        std::vector<std::string> calls;
        long listed;
        int beeps;
        bool studentAsked;
    };
    const tCase cases[] = {
        {"file source, no camera, tethered Kodak", kFileSourceKind, false, kInputTypeKodakTethered, 0, 0, {"find"}, 0,
         1, false},
        {"camera source, tethered Kodak", kCameraSourceKind, true, kInputTypeKodakTethered, 0, 0, {}, 0, 1, false},
        {"no card", kCameraSourceKind, true, kInputTypeAllReadableFiles, 0, 0, {"restart"}, 0, 0, false},
        {"no card, school photography", kCameraSourceKind, true, kInputTypeAllReadableFiles, 0, 1, {"restart"}, 0, 0,
         true},
        {"card", kCameraSourceKind, true, kInputTypeAllReadableFiles, 1, 1, {}, 0, 0, true},
        {"file source, camera found", kFileSourceKind, true, kInputTypeAllReadableFiles, 0, 0, {"find", "finish"}, 4, 0,
         false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Three images in the sitting (all of them: no student's alone) and a new one on the card.
        getMyInputPrefs()->schoolPhotographyMode = 0;
        handler.ClearFileList();
        handler.PutFilesInList(sitting.vRefNum, sitting.parID, false);
        ASSERT_EQ(handler.GetNumberOfFiles(), 3);
        picture("../card/B_0001.jpg", 120, 80, 0x808080);
        handler.SetHotFolderFSSpec(card);
        handler.SetStartSittingFSSpec(sitting);
        handler.SetStartSitting(true);
        getMyInputPrefs()->sourceKind = c.source;
        getMyInputPrefs()->inputType = c.inputType;
        getMyInputPrefs()->usePCCard = c.withCard;
        getMyInputPrefs()->schoolPhotographyMode = c.school;
        getMyStartSittingPrefs()->sittingFolderMode = kSittingFolderDateFirst;
        getMyStartSittingPrefs()->deleteCardImages = 1;
        THeadlessAlerts::shared().reset();
        THeadlessAlerts::shared().queueAnswer(kDeleteCardImagesAlert, 2); // the card is kept
        camera.fFound = c.found;
        camera.fCalls.clear();
        asked.clear();
        gBeeps = 0;

        strip.DoStartSittingChoice(3);
        EXPECT_EQ(camera.fCalls, c.calls);
        EXPECT_EQ(handler.GetNumberOfFiles(), c.listed);
        EXPECT_EQ(gBeeps, c.beeps);
        // Only the finished card is offered for cleaning (its deleting is the card clean-up's).
        const std::vector<tShownAlert> alerts = THeadlessAlerts::shared().shown();
        EXPECT_EQ(std::count_if(alerts.begin(), alerts.end(),
                                [](const tShownAlert& a) { return a.alertID == kDeleteCardImagesAlert; }),
                  c.calls.size() == 2 ? 1 : 0);
        EXPECT_TRUE(asked.empty()) << "only once the event is over";
        vorn::test::runPostedCommands();
        EXPECT_EQ(!asked.empty(), c.studentAsked);
        settle(strip);
    }
    handler.SetStartSitting(false);
    handler.SetHotFolderFSSpec(savedHot);
    handler.SetStartSittingFSSpec(savedSitting);
    getSittingFolders() = savedFolders;
    *getMyStartSittingPrefs() = savedStart;
    *getMyInputPrefs() = savedInput;
}

} // namespace
