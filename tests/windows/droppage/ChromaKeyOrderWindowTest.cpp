// The chroma-key order window over a sitting of three images: the orders it prints read back
// from the spool folder, its quantities, total and clearing, its CDs, its checks, and the large
// preview a cell opens.

#include "windows/droppage/CKOrderFixture.h"

#include "layout/drawing/PageCheckSupport.h"

#include "windows/droppage/ChromaKeyTemplatePreviewWindow.h"
#include "windows/framework/Controls.h"
#include "windows/framework/HoldButtons.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/Widgets.h"
#include "printing/counts/PrintCounts.h"
#include "printing/jobs/JobFileReader.h"
#include "printing/view/SittingImages.h"
#include "utilities/operator/ProgressIndicator.h"

#include <set>
#include <tuple>

namespace {

using tJobSummary = std::tuple<std::string, std::string, int>; // image, canvas, quantity

// Adds to the sitting what these tests share: entering quantities, pressing a control of a chosen
// cell, and reading back the spooled jobs and the order count that result.
class CKOrderWindowTest : public CKOrderFixture {
protected:
    // The cells' quantities, one row of five texts per cell.
    void setQuantities(T_NUPCKViewWindow& window, const std::vector<std::array<const char*, 5>>& rows) {
        // Cells beyond the given rows keep their texts. A failed assertion here ends this helper,
        // not the test that called it.
        const std::vector<TCKView*> cells = window.Cells();
        ASSERT_GE(cells.size(), rows.size());
        for (size_t c = 0; c < rows.size(); ++c)
            for (int slot = 0; slot < 5; ++slot)
                cells[c]->SetQuantityText(slot, rows[c][size_t(slot)]);
        // Computed once after the texts are in, so a test can read the total field straight away.
        window.CalculateTotal();
    }
    // Every job of the spool folder: its image, canvas and quantity; each must be a job of a
    // composed page (the template of its image).
    std::vector<tJobSummary> jobs() const {
        std::vector<tJobSummary> found;
        // The image is recognised by the job's file name. A name with none of the three leaves
        // "?", which then fails the check of the slots' file names as well.
        for (const std::string& name : jobNames()) {
            tJobFile job;
            EXPECT_EQ(readJobFile(disk() / "Spool" / kSpoolJobsFolderName / name, job), kJobReadOK) << name;
            EXPECT_TRUE(job.hasSubJob) << "no key template with " << name;
            std::string image = "?";
            for (const char* candidate : {"IMG_0001", "IMG_0002", "IMG_0003"})
                if (name.find(candidate) != std::string::npos)
                    image = candidate;
            // The template's two slots, each with the job's image.
            EXPECT_EQ(job.subJobObjects.size(), 2u) << name;
            // Objects that are not image slots are passed over here, though the count above
            // includes them.
            for (const tJobObject& entry : job.subJobObjects)
                if (const auto* slot = dynamic_cast<const TImageObject*>(entry.object.get()))
                    EXPECT_NE(slot->fImageFSSpec.name.toUtf8().find(image), std::string::npos)
                        << name << " shows " << slot->fImageFSSpec.name.toUtf8();
            found.emplace_back(image, job.header.canvasName.toUtf8(), job.header.quantity);
        }
        // Makes the result independent of the order the folder lists its files: by image, then
        // canvas name, then quantity, so "Large" comes before "Wallet".
        std::sort(found.begin(), found.end());
        return found;
    }
    // Reads the record afresh on each call, so a test takes the count before and after a click and
    // compares the two.
    UInt32 orderCount() const {
        tPrintQuantityInfo record;
        EXPECT_EQ(getPrintCount(&record, false, false), 0);
        return getKindTotal(record, 10);
    }
    // The cells' buttons share their identifiers, so the search starts from one cell. The event
    // goes straight to the control without a mouse click, which lets a test send an event number
    // that is not a press.
    void sendFromCell(T_NUPCKViewWindow& window, size_t cell, const char* identifier, EventNumber eventNumber) {
        TView* control = window.Cells().at(cell)->FindSubView(fourCCFromString(identifier));
        ASSERT_NE(control, nullptr) << identifier;
        control->DoEvent(eventNumber, control);
    }
};

TEST_F(CKOrderWindowTest, PrintAllOrdersSpoolsOnePackagePerImageAndSlotWithItsTemplateAndCountsTheOrder) {
    T_NUPCKViewWindow& window = openOrderWindow();
    ASSERT_EQ(window.Cells().size(), 3u);
    // Package 5 does not exist: its request is refused and the others still go.
    setQuantities(window, {{"2", "0", "0", "0", "1"}, {"0", "0", "0", "0", "0"}, {"0", "3", "0", "0", "0"}});
    // 2 + 1 + 3: the one of package 5 counts in the total even though no job will come of it.
    EXPECT_EQ(fKit->textOf(fourCC("totl")), "6");
    const UInt32 countBefore = orderCount();

    fKit->click(fourCC("pral"));

    EXPECT_EQ(alertsShown(kConfirmOrdersAlert), 1);
    // Image 1 takes package 1 twice: 2 Wallets. Image 3 takes package 2 three times: 3 Large and,
    // at two Wallets a package, 6 Wallets. Image 2 has no quantities and so no job.
    EXPECT_EQ(jobs(), (std::vector<tJobSummary>{{"IMG_0001", "Wallet", 2}, {"IMG_0003", "Large", 3}, {"IMG_0003", "Wallet", 6}}));
    // One click counts as one order, however many images and packages it spools.
    EXPECT_EQ(orderCount(), countBefore + 1);
    // The quantities stay as they were.
    EXPECT_EQ(window.Cells()[0]->Order().quantities[0], "2");
    EXPECT_EQ(fKit->textOf(fourCC("totl")), "6");
}

TEST_F(CKOrderWindowTest, WithoutAnyQuantityPrintAndCDOfOrderedImagesOnlySaySoAndPrintAllAskedNoPrints) {
    T_NUPCKViewWindow& window = openOrderWindow();
    // Each of these texts counts as no order: zero, empty, a word and a negative number.
    setQuantities(window, {{"0", "", "abc", "0", "-1"}});
    for (const char* button : {"pral", "mkcd"}) {
        SCOPED_TRACE(button);
        // Cleared for each button, so the last message can only come from the click that follows.
        fAlerts->fMessages.clear();
        fKit->click(fourCCFromString(button));
        ASSERT_FALSE(fAlerts->fMessages.empty());
        EXPECT_EQ(fAlerts->fMessages.back(), kNoPackagesSelectedMessage);
    }
    // With nothing ordered, the operator gets the message alone and is not asked to confirm.
    EXPECT_EQ(alertsShown(kConfirmOrdersAlert), 0);
    EXPECT_TRUE(jobNames().empty());

    // Declining the question prints nothing.
    setQuantities(window, {{"1", "0", "0", "0", "0"}});
    // Alerts now answer with their second item, which declines.
    fAlerts->fAnswer = 2;
    fKit->click(fourCC("pral"));
    EXPECT_EQ(alertsShown(kConfirmOrdersAlert), 1);
    EXPECT_TRUE(jobNames().empty());
}

TEST_F(CKOrderWindowTest, StepsNeverGoBelowZeroCountTextAsZeroAndTheTotalFollows) {
    T_NUPCKViewWindow& window = openOrderWindow();
    struct tCase {
        const char* name;
        const char* before;
        const char* button;
        EventNumber eventNumber;
        const char* after;
    };
    // The digit in a button's name is the slot counted from zero. Text counts as zero, so "abc"
    // steps up to 1 and down to 0. Event 10 is a press; event 1 from the same button must leave
    // the 4 alone.
    const tCase cases[] = {
        {"up from text", "abc", "qup2", 10, "1"},
        {"up from a number", "4", "qup2", 10, "5"},
        {"down from a number", "4", "qdn2", 10, "3"},
        {"down at zero", "0", "qdn2", 10, "0"},
        {"down from text", "abc", "qdn2", 10, "0"},
        {"not a press", "4", "qup2", 1, "4"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case, so no step builds on the one before. The fixed 1 in slot 0 shows
        // that the total sums the whole cell: "4" stepped up gives 1 + 5 = 6.
        setQuantities(window, {{"0", "0", "0", "0", "0"}, {"1", "0", c.before, "0", "0"}});
        sendFromCell(window, 1, c.button, c.eventNumber);
        EXPECT_EQ(window.Cells()[1]->Order().quantities[2], c.after);
        EXPECT_EQ(fKit->textOf(fourCC("totl")), std::to_string(1 + vorn::ckOrderQuantity(c.after)));
    }
    // The operator's clicks on the first cell's buttons.
    setQuantities(window, {{"0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0"}});
    // Up to 1, up to 2, down to 1.
    fKit->click(fourCC("qup0"));
    fKit->click(fourCC("qup0"));
    fKit->click(fourCC("qdn0"));
    EXPECT_EQ(window.Cells()[0]->Order().quantities[0], "1");
    EXPECT_EQ(fKit->textOf(fourCC("totl")), "1");
}

TEST_F(CKOrderWindowTest, ClearAllSetsOrderedFieldsToZeroAndLeavesTheOthersAsTheyWere) {
    T_NUPCKViewWindow& window = openOrderWindow();
    // The 2, 1 and 3 are orders and become "0"; the empty texts and "abc" order nothing and must
    // survive unchanged.
    setQuantities(window, {{"2", "", "0", "abc", "1"}, {"0", "0", "0", "0", "0"}, {"0", "3", "", "0", "0"}});
    fKit->click(fourCC("clal"));
    // Clearing asks with the same alert as printing, and the recorded first answer lets it go on.
    EXPECT_EQ(alertsShown(kConfirmOrdersAlert), 1);
    const std::vector<TCKView*> cells = window.Cells();
    EXPECT_EQ(cells[0]->Order().quantities, (std::array<std::string, 5>{"0", "", "0", "abc", "0"}));
    EXPECT_EQ(cells[2]->Order().quantities, (std::array<std::string, 5>{"0", "0", "", "0", "0"}));
    EXPECT_EQ(fKit->textOf(fourCC("totl")), "0");
    EXPECT_FALSE(window.WereAnyPackagesSelected());
}

TEST_F(CKOrderWindowTest, CDOfOrderedImagesMarksThemKeepingEarlierMarksAndCDOfAllNeedsNoOrder) {
    // The CD packages print a canvas of the marked images (6) and of all images (7).
    const tNewCanvasSizesVersion14 saved[2] = {fTable[2], fTable[3]};
    fTable[2] = fCanvas;
    fTable[2].name.assign("Marked Sheet");
    fTable[2].imageSource = kFillMarkedImages;
    fTable[3] = fCanvas;
    fTable[3].name.assign("All Sheet");
    fTable[3].imageSource = kFillAllImages;
    // A package names its canvas counting from one: 3 is fTable[2], the marked sheet, and 4 in the
    // next package is fTable[3].
    addPackage(6, "CD Ordered", {{1, 3, 1, {}}});
    addPackage(7, "CD All", {{1, 4, 1, {}}});
    T_NUPCKViewWindow& window = openOrderWindow();
    // Image 2 gets no order below, so its mark can only survive if the CD button adds marks
    // without clearing earlier ones.
    fSitting.GetFileList()->At(2)->MarkImage(true);
    // The canvases of the spool folder's jobs.
    const auto printedCanvases = [this] {
        std::set<std::string> canvases;
        for (const std::string& name : jobNames()) {
            tJobFile job;
            EXPECT_EQ(readJobFile(disk() / "Spool" / kSpoolJobsFolderName / name, job), kJobReadOK);
            canvases.insert(job.header.canvasName.toUtf8());
        }
        // Empties the jobs folder after reading it, so each call reports just the canvases printed
        // since the last one.
        std::filesystem::remove_all(disk() / "Spool" / kSpoolJobsFolderName);
        std::filesystem::create_directories(disk() / "Spool" / kSpoolJobsFolderName);
        return canvases;
    };

    for (const char* button : {"hrcd", "cntl"}) {
        SCOPED_TRACE(button);
        fKit->click(fourCCFromString(button));
        EXPECT_EQ(printedCanvases(), std::set<std::string>{"All Sheet"}) << "package 7 prints without orders";
    }

    setQuantities(window, {{"2", "0", "0", "0", "1"}, {"0", "0", "0", "0", "0"}, {"0", "3", "0", "0", "0"}});
    fKit->click(fourCC("mkcd"));
    std::vector<short> marked;
    for (short position = 1; position <= 3; ++position)
        if (fSitting.GetFileList()->At(position)->IsImageMarked())
            marked.push_back(position);
    // 1 and 3 are marked through their orders, 2 kept its earlier mark.
    EXPECT_EQ(marked, (std::vector<short>{1, 2, 3}));
    EXPECT_EQ(printedCanvases(), std::set<std::string>{"Marked Sheet"});
    fTable[2] = saved[0];
    fTable[3] = saved[1];
    DeletePackage(7);
    DeletePackage(6);
}

TEST_F(CKOrderWindowTest, CellsAreFoundFromImageOneUpToTheFirstMissingAndGiveTheirTemplate) {
    T_NUPCKViewWindow& window = openOrderWindow();
    // Image numbers count from one. A number without a cell gives a spec with an empty name, as 4
    // does next.
    EXPECT_EQ(window.GetTemplateForImageNumber(2).name, fPair.name);
    EXPECT_EQ(window.GetTemplateForImageNumber(4).name.length(), 0);
    // Cells for images 1, 2 and 4 only: the fourth takes no part.
    TView* third = window.FindSubView(ckCellPictureId(3));
    ASSERT_NE(third, nullptr);
    // Renaming picture 3 to 4 leaves a gap at 3. The search stops there, so the cell is left out
    // although its new number exists.
    third->SetIdentifier(ckCellPictureId(4));
    EXPECT_EQ(window.Cells().size(), 2u);
    setQuantities(window, {{"1", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0"}});
    // Cells() no longer lists this cell, so it is reached from its picture. Its 5 must stay out of
    // the total, which would otherwise read 6.
    dynamic_cast<TCKView*>(third->GetSuperView())->SetQuantityText(0, "5");
    window.CalculateTotal();
    EXPECT_EQ(fKit->textOf(fourCC("totl")), "1");
}

TEST_F(CKOrderWindowTest, EachCellShowsItsImageKeyedIntoTheTemplate) {
    T_NUPCKViewWindow& window = openOrderWindow();
    for (long n = 1; n <= 3; ++n) {
        auto& picture = fKit->viewAs<TOffscreenPicture>(ckCellPictureId(n));
        EXPECT_NE(picture.GetOffscreen(), nullptr) << "cell " << n;
    }
    setQuantities(window, {{"2", "0", "0", "0", "1"}, {"0", "0", "0", "0", "0"}, {"0", "3", "0", "0", "0"}});
    // The events are processed before the screenshot so that the new size has been laid out.
    widgetOf(window)->resize(900, 620);
    vorn::test::processEvents();
    fKit->screenshot("chroma-key-order-window");
}

// Asks the running operation to stop at its first progress call, while it lives.
class CStopAtOnce final : public MProgressSink {
public:
    // SetSink hands back the sink it replaces, which the destructor puts back. An instance must
    // therefore go before any sink set ahead of it does.
    CStopAtOnce() : fBefore(getTMyProgressIndicator()->SetSink(this)) {}
    ~CStopAtOnce() override { getTMyProgressIndicator()->SetSink(fBefore); }
    void ProgressContinued(const TMyProgressIndicator&) override { getTMyProgressIndicator()->RequestStop(); }

private:
    MProgressSink* fBefore;
};

TEST_F(CKOrderWindowTest, StoppedPreviewsStillLeaveACellPerImageAndUpdateDrawsOne) {
    // Held in an optional so that the stop can be lifted in the middle of the test: left in place,
    // it would ask the later redraw to stop too.
    std::optional<CStopAtOnce> stop;
    stop.emplace();
    T_NUPCKViewWindow& window = openOrderWindow();
    stop.reset();
    ASSERT_EQ(window.Cells().size(), 3u);
    std::vector<bool> drawn;
    for (long n = 1; n <= 3; ++n)
        drawn.push_back(fKit->viewAs<TOffscreenPicture>(ckCellPictureId(n)).GetOffscreen() != nullptr);
    // The stop takes effect after the first picture is made, so cell 1 has one. Cells 2 and 3
    // exist without a picture and can still be ordered from or redrawn.
    EXPECT_EQ(drawn, (std::vector<bool>{true, false, false}));

    // The third cell's own Redraw button.
    TView* redraw = window.Cells()[2]->FindSubView(fourCC("updt"));
    ASSERT_NE(redraw, nullptr);
    vorn::test::clickWidget(*widgetOf(*redraw));
    EXPECT_NE(fKit->viewAs<TOffscreenPicture>(ckCellPictureId(3)).GetOffscreen(), nullptr);
    EXPECT_EQ(fKit->viewAs<TOffscreenPicture>(ckCellPictureId(2)).GetOffscreen(), nullptr) << "only that cell";
    widgetOf(window)->resize(900, 620);
    vorn::test::processEvents();
    fKit->screenshot("chroma-key-order-window-redrawn");
}

TEST_F(CKOrderWindowTest, TheSpoolerIsOfferedToStartOnlyWhenNoneServesTheSpoolFolder) {
    openOrderWindow();
    fKit->click(fourCC("proc"));
    EXPECT_EQ(alertsShown(kStartSpoolerAlert), 1);
    EXPECT_EQ(fSpoolerStarts, 1);
    // The second answer declines, so the count of starts stays at 1.
    fAlerts->fAnswer = 2;
    fKit->click(fourCC("proc"));
    EXPECT_EQ(fSpoolerStarts, 1);
}

TEST_F(CKOrderWindowTest, ATemplateNameThatIsNoPlainFileNameOpensNoWindow) {
    // A step to the parent folder, a path through a folder and an empty name: each must give
    // exactly one message and leave no window registered as open.
    for (const char* name : {"../Pair", "Studio/Pair", ""}) {
        SCOPED_TRACE(name);
        FSSpec spec;
        spec.name.assign(name);
        fAlerts->fMessages.clear();
        EXPECT_EQ(openChromaKeyOrderWindow(spec), nullptr);
        EXPECT_EQ(openedChromaKeyOrderWindow(), nullptr);
        ASSERT_EQ(fAlerts->fMessages.size(), 1u);
    }
}

TEST_F(CKOrderWindowTest, WhileOpenASlotTheStationDrawsShowsTheImageInItsTemplate) {
    // The slot covers rows 0 to 71, so the pixel read below, column 1 of row 36, lies just inside
    // its left edge at half height.
    auto slot = TImageObject::New(pointsRect(0, 0, 72, 72));
    slot->SetConstants();
    fSource.SetCurrentImage(2);
    // The slot's left edge: the template's white margin ('w'), or the red image itself ('r').
    const auto leftEdge = [&slot] {
        auto page = pagecheck::colouredPage(100, 100, pagecheck::kBlue);
        EXPECT_TRUE(slot->Draw4Printing(page.get(), 72, nullptr));
        const pagecheck::tRGB colour = pagecheck::rgbAt(page.get(), 1, 36);
        // The low two bytes are compared as one number, which keeps green at or below 0x20 and
        // hardly limits blue: 0xFE0000 gives 'r'. The page starts out blue, so a slot that drew
        // nothing there gives '?'.
        return colour == 0xFFFFFFu ? 'w' : (colour >> 16) > 0xF0 && (colour & 0xFFFF) < 0x2020 ? 'r' : '?';
    };
    EXPECT_EQ(leftEdge(), 'r');
    openOrderWindow();
    EXPECT_EQ(leftEdge(), 'w');
    // The kit drives this window, so it goes first, as in the fixture's TearDown. The posted
    // commands run before the slot is drawn again, so the closing is complete by then.
    fKit.reset();
    openedChromaKeyOrderWindow()->Close();
    vorn::test::runPostedCommands();
    EXPECT_EQ(leftEdge(), 'r');
}

TEST_F(CKOrderWindowTest, CloseForgetsTheWindowAndJobsNoLongerTakeItsTemplates) {
    openOrderWindow();
    // Set while the window is open; the checks after closing are meaningful because of this one.
    EXPECT_NE(gKeyTemplateSubJobSource.get(), nullptr);
    // The kit does the click itself here, so it can be dropped only afterwards, once the posted
    // commands have run.
    fKit->click(fourCC("clse"));
    vorn::test::runPostedCommands();
    fKit.reset();
    EXPECT_EQ(findWindowByIdentifier(kChromaKeyOrderWindowId), nullptr);
    EXPECT_EQ(openedChromaKeyOrderWindow(), nullptr);
    EXPECT_EQ(gKeyTemplateSubJobSource.get(), nullptr);
    EXPECT_EQ(gKeyTemplatePictures.get(), nullptr);
}

// --- The large preview a cell opens ---

TEST_F(CKOrderWindowTest, OKInThePreviewSavesEveryNodesSettingsAndRedrawsTheCellCancelSavesNothing) {
    T_NUPCKViewWindow& window = openOrderWindow();
    TCKView& cell = *window.Cells()[1];
    struct tCase {
        const char* name;
        OSType answer;
        int writes;
    };
    // Cancel must write nothing. OK writes once for each of the template's two nodes. The
    // identifier "ok  " needs its two spaces to make four characters.
    const tCase cases[] = {{"cancel", fourCC("canc"), 0}, {"OK", fourCC("ok  "), 2}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the writes counted belong to this answer alone.
        fRecords.fWrites = 0;
        fRecords.fImages.clear();
        GWorldPtr before = fKit->viewAs<TOffscreenPicture>(ckCellPictureId(2)).GetOffscreen();
        short shownBoth = 0;
        SInt16 shifted = 0;
        // Registered before the double click that opens the preview: that click returns after the
        // preview has been answered, so the act has to be waiting. It fills the captured variables
        // that are checked below.
        vorn::test::whilePosed(kModalPreviewWindowId, [&](TWindow& preview) {
            auto& editor = dynamic_cast<TModalPreviewImageWindow&>(preview);
            for (TDropPreviewImage* node : editor.ImageNodes())
                shownBoth += node->GetNode().ImagePosition() == 2 ? 1 : 0;
            // The arrow clicked as the operator clicks it, while the editor is posed.
            vorn::test::CWindowKit kit(preview);
            kit.click(fourCC("righ"));
            // Read before the answer is clicked, as the editor is not available once the modal
            // preview ends.
            shifted = editor.ImageNodes().back()->GetPicture().Shift().h;
            kit.screenshot("chroma-key-template-preview");
            kit.click(c.answer);
        });
        vorn::test::CWindowKit& kit = *fKit;
        kit.doubleClick(ckCellPictureId(2), QPoint(20, 20));
        EXPECT_EQ(shownBoth, 2) << "the cell's image in both nodes";
        EXPECT_GT(shifted, 0);
        // Checked in both cases, so a cancelled preview also leaves the cell marked as edited.
        EXPECT_TRUE(cell.WasEdited());
        EXPECT_EQ(fRecords.fWrites, c.writes);
        if (c.writes > 0) {
            // Both nodes show the same image, so their two writes share one name. Asserting the
            // entry first matters because the map's index operator would otherwise add an empty
            // one, which the next line would dereference.
            ASSERT_EQ(fRecords.fImages.count("IMG_0002.jpg"), 1u);
            EXPECT_EQ(fRecords.fImages["IMG_0002.jpg"]->imageProperties.shift.h, shifted);
            EXPECT_NE(kit.viewAs<TOffscreenPicture>(ckCellPictureId(2)).GetOffscreen(), before) << "redrawn";
        }
    }
}

} // namespace
