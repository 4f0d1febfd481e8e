/*
 * Drives the session printing queue, its enlarged window and the window that waits for the
 * point-of-sale program, by clicks, typed numbers and reply files. Prints enter the queue through
 * sessionPrinting().Divert, which can refuse them, or directly through AddItem; rows, total and
 * buttons are then read back from the window. Sending writes an order file into
 * pointOfSaleFolder(), and an answer is a file in that same folder together with a button press or
 * a reply word passed to pointOfSaleReplyOnScreen. The state behind sessionPrinting() outlives a
 * test, so the fixture switches it off before and after, and detaches the window at the end.
 */
#include "windows/school/SessionPrintWindows.h"

#include "SchoolWindowFixture.h"
#include "platform/files/DirectoryIds.h"
#include "platform/framework/Application.h"
#include "platform/framework/KeyEvents.h"
#include "school/PointOfSaleOrder.h"
#include "sittings/CompanionPrograms.h"
#include "support/Environment.h"
#include "utilities/files/FolderGlobals.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <fstream>

namespace {

using vorn::test::CWindowKit;

// The queue window, the enlarged window and the reply review hold their grid under this same
// identifier, so one constant and the same row helpers serve them.
constexpr OSType kGrid = fourCC("queu");

class SessionPrintWindowsTest : public SchoolWindowFixture {
protected:
    void SetUp() override {
        SchoolWindowFixture::SetUp();
        // Settings looked up through this variable land in the test's own folder and not in the
        // user's.
        fEnvironment.set("XDG_CONFIG_HOME", (fRoot / "config").c_str());
        // The prices are what the totals below are worked out from: 12.75 for package 1 and 5.00
        // for package 2. The last argument is the code that opens the package's line in the order
        // file, as in "123,Portrait".
        fPackages.package(1, "Portrait", 12.75f, {{1, 1}}, "123");
        fPackages.package(2, "Wallets", 5.0f, {{1, 2}}, "456");
        sessionPrinting().SetOn(false);
    }
    // The window is destroyed first; the shared session printing is then switched off and its
    // window pointer cleared, so that the next test does not meet a pointer to a window that is
    // gone.
    void TearDown() override {
        fWindow.reset();
        sessionPrinting().SetOn(false);
        sessionPrinting().SetOpenWindow(nullptr);
        SchoolWindowFixture::TearDown();
    }

    // The window belongs to fWindow, and the reference is good only until fWindow is reset. A test
    // may call this again with fWindow already filled, as the start script cases do.
    TSessionPrintWindow& open() {
        TSessionPrintWindow* window = showSessionPrintWindow(fWindow);
        EXPECT_NE(window, nullptr);
        return *window;
    }
    static TGridView& grid(CWindowKit& kit) { return kit.viewAs<TGridView>(kGrid); }
    // Clicks the middle of the row's third cell. The cell rectangle is in the coordinates of the
    // table's viewport, so the event goes to the viewport and not to the table. Events are
    // processed before returning, so that the selection and the buttons depending on it are up to
    // date.
    static void clickRow(CWindowKit& kit, short row, Qt::KeyboardModifiers modifiers = {}) {
        TGridView& view = grid(kit);
        QTest::mouseClick(view.GetTable()->viewport(), Qt::LeftButton, modifiers, view.GetCellRect({row, 3}).center());
        vorn::test::processEvents();
    }
    // A plain click at the same point comes before the double click, as it does under an
    // operator's hand, so the row is already chosen when the double click arrives.
    static void doubleClickRow(CWindowKit& kit, short row) {
        TGridView& view = grid(kit);
        const QPoint at = view.GetCellRect({row, 3}).center();
        QTest::mouseClick(view.GetTable()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.GetTable()->viewport(), Qt::LeftButton, {}, at);
        vorn::test::processEvents();
    }
    // Puts the text where the point-of-sale program's answer is looked for. Binary mode keeps the
    // carriage returns and separators exactly as the test spells them, and an earlier reply is
    // overwritten.
    void reply(const std::string& text) {
        const std::filesystem::path folder = pointOfSaleFolder();
        ASSERT_FALSE(folder.empty());
        std::ofstream(folder / kReplyFileName, std::ios::binary) << text;
    }

    Environment fEnvironment;
    std::unique_ptr<TSessionPrintWindow> fWindow;
};

TEST_F(SessionPrintWindowsTest, PackagePrintsQueueWhileSessionPrintingIsOnAndTheTotalFollows) {
    TSessionPrintWindow& window = open();
    CWindowKit kit(window);
    EXPECT_FALSE(sessionPrinting().Divert(1, 1)) << "session printing starts off";
    EXPECT_EQ(kit.textOf(fourCC("nwod")), kEnableSessionTitle);
    kit.click(fourCC("nwod"));
    EXPECT_TRUE(sessionPrinting().IsOn());
    EXPECT_EQ(kit.textOf(fourCC("nwod")), kDisableSessionTitle);
    EXPECT_TRUE(sessionPrinting().Divert(1, 1));
    EXPECT_TRUE(sessionPrinting().Divert(2, 1));
    // Image number 0 is an item without an image; its third column shows kOtherProductText in
    // place of one.
    EXPECT_TRUE(sessionPrinting().Divert(0, 2));
    EXPECT_EQ(grid(kit).GetNumberOfRows(), 3);
    EXPECT_EQ(grid(kit).GetText(3, 3), kOtherProductText);
    EXPECT_EQ(grid(kit).GetText(1, 5), "Portrait");
    EXPECT_EQ(grid(kit).GetText(1, 6), "12.75");
    // Two portraits and one set of wallets: 12.75 + 12.75 + 5.00 = 30.50.
    EXPECT_EQ(kit.textOf(fourCC("pric")), "30.50");
    EXPECT_FALSE(kit.isEnabled(fourCC("rmve")));
    kit.screenshot("school-session-queue");

    // The quantity is asked by a double click, negative quantities included.
    vorn::test::whilePosed(fourCC("nmbr"), [](TWindow& number) {
        CWindowKit n(number);
        n.type(fourCC("numb"), "3");
        n.click(fourCC("ok  "));
    });
    doubleClickRow(kit, 1);
    EXPECT_EQ(grid(kit).GetText(1, 4), "3");
    // The first row now counts three times: 3 × 12.75 + 12.75 + 5.00 = 56.00.
    EXPECT_EQ(kit.textOf(fourCC("pric")), "56.00");

    // Closed, the window takes no more prints.
    window.Close();
    EXPECT_FALSE(sessionPrinting().Divert(1, 1));
    // The refused print added nothing, and closing did not empty the queue: the three items are
    // still held.
    EXPECT_EQ(window.Queue().Count(), 3u);
}

TEST_F(SessionPrintWindowsTest, TheThirtyFirstItemIsRefusedWithTheQueueMessage) {
    TSessionPrintWindow& window = open();
    sessionPrinting().SetOn(true);
    // Thirty items fill the queue. Divert must accept each of them, or the refusal that follows
    // would not be about the limit.
    for (SInt32 n = 1; n <= 30; ++n)
        ASSERT_TRUE(sessionPrinting().Divert(n, 1));
    EXPECT_FALSE(sessionPrinting().Divert(31, 2));
    EXPECT_TRUE(shown(entryText(kSessionQueueMessages, kSessionQueueFullEntry)));
    EXPECT_EQ(window.Queue().Count(), 30u);
    // The last item is still image 30, so the refused print neither replaced it nor pushed an
    // older one out.
    EXPECT_EQ(window.Queue().Items().back().imageNumber, 30);
}

TEST_F(SessionPrintWindowsTest, RemoveTakesExactlyTheSelectedRows) {
    TSessionPrintWindow& window = open();
    CWindowKit kit(window);
    for (SInt32 n = 1; n <= 4; ++n)
        ASSERT_TRUE(window.AddItem(n, 1));
    clickRow(kit, 1);
    // Control adds row 3 to the selection and keeps row 1. Two rows with a gap show whether
    // removal copes with moving rows: once row 1 is gone the old row 3 is row 2, and taking row 3
    // by its old number would remove image 4 instead of image 3.
    clickRow(kit, 3, Qt::ControlModifier);
    ASSERT_TRUE(kit.isEnabled(fourCC("rmve")));
    kit.click(fourCC("rmve"));
    ASSERT_EQ(window.Queue().Count(), 2u);
    EXPECT_EQ(window.Queue().Items()[0].imageNumber, 2);
    EXPECT_EQ(window.Queue().Items()[1].imageNumber, 4);
    kit.click(fourCC("rmal"));
    EXPECT_EQ(window.Queue().Count(), 0u);
    // An empty queue shows no total at all, not a zero amount.
    EXPECT_EQ(kit.textOf(fourCC("pric")), "");
    EXPECT_FALSE(kit.isEnabled(fourCC("prnt")));
}

TEST_F(SessionPrintWindowsTest, TheEnlargedWindowsQuantitiesComeBackAndNoOthersAreReset) {
    TSessionPrintWindow& window = open();
    CWindowKit kit(window);
    ASSERT_TRUE(window.AddItem(1, 1));
    ASSERT_TRUE(window.AddItem(2, 2));
    // The queue's items count from 0 while grid rows count from 1, so this is the row the enlarged
    // window shows first.
    window.Queue().SetQuantity(0, 4);
    vorn::test::whilePosed(kBigSessionWindowID, [](TWindow& big) {
        CWindowKit b(big);
        EXPECT_EQ(b.viewAs<TGridView>(kGrid).GetText(1, 4), "4") << "the enlarged window starts from the queue";
        // The answer to the number window is arranged from inside the enlarged window, because the
        // double click on its second row is what poses it.
        vorn::test::whilePosed(fourCC("nmbr"), [](TWindow& number) {
            CWindowKit n(number);
            n.type(fourCC("numb"), "2");
            n.click(fourCC("ok  "));
        });
        doubleClickRow(b, 2);
        b.screenshot("school-session-queue-enlarged");
        b.click(fourCC("ok  "));
    });
    kit.click(fourCC("zoom"));
    // Only the second row was edited in the enlarged window, yet the first keeps its 4. The total
    // follows both: 4 × 12.75 + 2 × 5.00 = 61.00.
    EXPECT_EQ(window.Queue().Items()[0].quantity, 4);
    EXPECT_EQ(window.Queue().Items()[1].quantity, 2);
    EXPECT_EQ(kit.textOf(fourCC("pric")), "61.00");
}

// Send Order and Start Sale both send the order, and say in one message when the program cannot
// start; Start Sale is dimmed while the queue is empty.
TEST_F(SessionPrintWindowsTest, SendingWritesTheOrderAndTellsWhenTheProgramCannotStart) {
    Environment programs;
    // No folder of this name is made, so the program cannot be found and both buttons take the
    // path where it fails to start.
    programs.set("VORN_PROGRAM_DIR", (fRoot / "no-programs").c_str());
    TSessionPrintWindow& window = open();
    CWindowKit kit(window);
    EXPECT_FALSE(kit.isEnabled(fourCC("strt")));
    ASSERT_TRUE(window.AddItem(0, 1));
    EXPECT_TRUE(kit.isEnabled(fourCC("strt")));
    kit.screenshot("school-session-queue-start-sale");
    const std::string missing = "The point-of-sale program is not installed: there is no " +
                                (fRoot / "no-programs" / kPointOfSaleProgramName).string() + ".";
    for (const char* button : {"prnt", "strt"}) {
        SCOPED_TRACE(button);
        // The order of the button before is removed, so the file read below can only be the one
        // this click wrote. Messages are likewise compared from the count taken before the click.
        std::filesystem::remove(pointOfSaleFolder() / kOrderFileName);
        const size_t before = fMessages.texts().size();
        kit.click(fourCCFromString(button));
        const std::string order = readFileText(pointOfSaleFolder() / kOrderFileName);
        // The line holds code, name, image, quantity, price and amount. The image is empty for
        // image number 0, hence the two commas in a row; "~" closes the item and a carriage return
        // the line.
        EXPECT_NE(order.find("123,Portrait,,1,12.75,12.75~\r"), std::string::npos) << order;
        EXPECT_EQ(window.WaitWindow(), nullptr);
        const std::vector<std::string> texts = fMessages.texts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + std::ptrdiff_t(before), texts.end()),
                  std::vector<std::string>{missing + " The order was not sent."})
            << "one message: what is missing, and that the order was not sent";
        // A failed start keeps the item, so the operator can send the order again.
        EXPECT_EQ(window.Queue().Count(), 1u);
    }
    kit.click(fourCC("rmal"));
    EXPECT_FALSE(kit.isEnabled(fourCC("strt")));
}

TEST_F(SessionPrintWindowsTest, SendingBeepsWhenTheStartScriptIsMissingAndStillWritesTheOrder) {
    Environment programs;
    programs.set("VORN_PROGRAM_DIR", (fRoot / "no-programs").c_str());
    const std::filesystem::path scripts = makeFolder("Scripts");
    FSSpec folder = unsetFolderSpec();
    ASSERT_EQ(directoryIdForPath(scripts, &folder.vRefNum, &folder.parID), noErr);
    // In these cases the program is missing too, and the first still expects no beep: the beep is
    // tied to the start script alone, whether the folder is unset or holds some other script.
    struct Case {
        const char* label;
        bool folderSet;
        const char* file; // made in the scripts folder; null for none
        long beeps;
    };
    const Case cases[] = {
        {"script present", true, kPointOfSaleStartScript, 0},
        {"another script only", true, "launchOther.scpt", 1},
        {"no scripts folder", false, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(scripts);
        std::filesystem::create_directories(scripts);
        // The scripts folder has just been deleted and made anew, so its directory number is
        // looked up again before it is handed to gScriptFolder.
        ASSERT_EQ(directoryIdForPath(scripts, &folder.vRefNum, &folder.parID), noErr);
        if (c.file)
            writeFile(scripts / c.file, "script");
        gScriptFolder = c.folderSet ? folder : unsetFolderSpec();
        TSessionPrintWindow& window = open();
        CWindowKit kit(window);
        // The window may still hold the item of the case before, so the queue is emptied to start
        // each case with one item.
        window.RemoveAllItemFromQueue();
        ASSERT_TRUE(window.AddItem(0, 1));
        // Counting starts right before the click, so beeps made while setting up are left out.
        resetSysBeepCount();
        kit.click(fourCC("prnt"));
        EXPECT_EQ(sysBeepCount(), c.beeps);
        EXPECT_NE(readFileText(pointOfSaleFolder() / kOrderFileName).find("123,Portrait,"), std::string::npos);
        std::filesystem::remove(pointOfSaleFolder() / kOrderFileName);
    }
    // gScriptFolder is a global that outlives the test, so it is unset again.
    gScriptFolder = unsetFolderSpec();
}

TEST_F(SessionPrintWindowsTest, TheWaitWindowFollowsRepliesAndPrintsOnlyAReviewedSoundReply) {
    TSessionPrintWindow& window = open();
    ASSERT_TRUE(window.AddItem(0, 1));
    const TScreenDisplays screens;
    // The real screens are the display source only while the wait window is made, which is when it
    // takes its size. The one before goes back at once, since `screens` lives no longer than this
    // test.
    const MDisplaySource* previous = gDisplaySource.install(&screens);
    std::unique_ptr<TWindow> made = NewTemplateWindow(kOrderWaitViewID);
    gDisplaySource.install(previous);
    auto* wait = dynamic_cast<TAuthorizationWindow*>(made.get());
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(widgetOf(*wait)->geometry(), QGuiApplication::primaryScreen()->geometry()) << "it covers the screen";
    // The wait window works on this window's queue: a reply that is accepted later replaces the
    // items held there.
    wait->SetOrderWindow(&window);
    wait->Show(true);
    CWindowKit kit(*wait);

    pointOfSaleReplyOnScreen("OrderStarted");
    EXPECT_EQ(wait->StatusText(), kOrderAcceptedText);
    pointOfSaleReplyOnScreen("OrderInProgress");
    EXPECT_EQ(wait->StatusText(), kOrderInProgressText);
    kit.screenshot("school-order-wait");

    // No reply yet, then one cut short: the queue is kept and the window waits on.
    kit.click(fourCC("prnt"));
    EXPECT_TRUE(shown("An error occured while trying to read: kassoltReplyOrderFile"));
    // The item lacks its closing "~", which is how this reply is cut short; the sound one below
    // has it after each item.
    reply("h\rV1001\tno\td\tt\t456,Wallets,x.JPG,2,5.00,10.00\r");
    kit.click(fourCC("prnt"));
    EXPECT_TRUE(wait->IsShown());
    // The queue still holds package 1, although the reply speaks of code 456, which is package 2.
    EXPECT_EQ(window.Queue().Items().front().packageNumber, 1);

    // A sound reply the operator declines in the review is not printed either.
    reply("h\rV1001\tno\td\tt\t456,Wallets (till),x.JPG,2,5.00,10.00~999,Keyring,,1,2.00,2.00~\r");
    vorn::test::whilePosed(kReplyReviewWindowID, [](TWindow& review) {
        CWindowKit r(review);
        TGridView& rows = r.viewAs<TGridView>(kGrid);
        EXPECT_EQ(rows.GetNumberOfRows(), 2);
        EXPECT_EQ(rows.GetText(1, 5), "Wallets (till)") << "the reply's own texts";
        EXPECT_EQ(rows.GetText(1, 6), "10.00");
        r.screenshot("school-order-reply-review");
        r.click(fourCC("canc"));
    });
    kit.click(fourCC("prnt"));
    EXPECT_TRUE(wait->IsShown());
    EXPECT_EQ(window.Queue().Items().front().packageNumber, 1);

    // Confirmed: the reply replaces the queue; items without a photo of the sitting are not
    // printed on another image but reported.
    vorn::test::whilePosed(kReplyReviewWindowID, [](TWindow& review) { CWindowKit(review).click(fourCC("ok  ")); });
    // The reply word sets off the same reading and review as the button, on the reply file still
    // lying there from the step before.
    pointOfSaleReplyOnScreen("ReleaseOrder");
    EXPECT_FALSE(wait->IsShown());
    EXPECT_EQ(window.Queue().Count(), 0u);
    // The reply has two items but one is reported. The wallets name x.JPG, an image this test
    // never makes, while the keyring names no image.
    EXPECT_TRUE(shown("1 item(s) of the order name no image of this sitting and were not printed."));
}

TEST_F(SessionPrintWindowsTest, ErrorAndCancelRepliesCloseTheWaitWindowAndOthersNeedIt) {
    TSessionPrintWindow& window = open();
    std::unique_ptr<TWindow> made = NewTemplateWindow(kOrderWaitViewID);
    auto* wait = dynamic_cast<TAuthorizationWindow*>(made.get());
    ASSERT_NE(wait, nullptr);
    wait->SetOrderWindow(&window);
    wait->Show(true);
    pointOfSaleReplyOnScreen("CancelOrder");
    EXPECT_TRUE(shown(kOrderCancelledMessage));
    EXPECT_FALSE(wait->IsShown());
    // The window is closed but still exists, so its text can be compared: a reply word that
    // arrives late must not change it.
    pointOfSaleReplyOnScreen("OrderStarted");
    EXPECT_NE(wait->StatusText(), kOrderAcceptedText) << "a closed wait window takes no status";
    // The error message is shown even though the wait window has already been closed by the cancel
    // reply.
    pointOfSaleReplyOnScreen("OrderHasError");
    EXPECT_TRUE(shown(kOrderHasErrorMessage));
}

} // namespace
