#include "windows/chromakey/ChromaKeyFixture.h"

#include "chromakey/KeyParameterFiles.h"
#include "windows/chromakey/ColorTuningWindow.h"
#include "windows/chromakey/KeyDialogTarget.h"
#include "windows/chromakey/KeyFileEvents.h"
#include "windows/chromakey/KeyViewDialogs.h"
#include "windows/chromakey/MaskEditor.h"
#include "platform/framework/Cursors.h"
#include "windows/framework/ColorPicker.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <fstream>

namespace {

using keyeditor_test::bytesOf;
using vorn::test::CWindowKit;

constexpr OSType kComp = fourCC("comp");
constexpr OSType kJunkMaskWindow = fourCC("jmsk");
constexpr OSType kExclusionWindow = fourCC("exms");
constexpr OSType kDefocusWindow = fourCC("dfcs");
constexpr OSType kPicture = fourCC("view");

// The block without what keying works out from it (the triangles' terms and planes): what a key
// is made of.
std::vector<unsigned char> keyValues(fixcoef block) {
    for (float* derived : {block.a_in, block.a_mid, block.a_out, block.b_in, block.b_mid, block.b_out})
        std::fill_n(derived, kKeyTriangleCount, 0.0f);
    for (tKeyPlane* planes : {block.pl_in, block.pl_mid, block.pl_out})
        std::fill_n(planes, kKeyTriangleCount, tKeyPlane{});
    return bytesOf(block);
}

bool sameRect(const tJunkMaskStructure& a, const tJunkMaskStructure& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The node editor with the dialogs wired in, as the program has them.
class KeyDialogsTest : public keyeditor_test::ChromaKeyEditorTest {
protected:
    void SetUp() override {
        ChromaKeyEditorTest::SetUp();
        installKeyViewDialogs(fInstallations);
        fInstallations.Install(gKeyItemsFolderSource, [] { return std::filesystem::path(); });
    }
    void TearDown() override {
        if (TColorTuningWindow* tuning = openedColorTuningWindow())
            tuning->Close();
        vorn::test::runPostedCommands();
        ChromaKeyEditorTest::TearDown();
        fInstallations.Restore();
    }
    TKeyerMgr2& Manager() { return *fEditor->GetKeyView()->GetManager(); }
    // A point of the figure's soft edge in the composite (the view shows the output unzoomed).
    static QPoint Edge() { return {160 - 72 - 1, 120}; }
    TColorTuningWindow& FineTuneAt(QPoint at) {
        fKit->press(kComp, at);
        fKit->release(kComp, at);
        TColorTuningWindow* tuning = openedColorTuningWindow();
        EXPECT_NE(tuning, nullptr);
        return *tuning;
    }

    vorn::CInstallations fInstallations;
};

// A fine-tune click opens the tuning window on the colour; its steps change the key and the
// window refuses nothing; Revert gives back the exact block kept at the first binding and frees
// the window, so the key view takes its events again.
TEST_F(KeyDialogsTest, TuningStepsChangeTheKeyAndRevertRestoresTheExactBlock) {
    OpenNodeEditor(kKeyFineTune);
    TColorTuningWindow& tuning = FineTuneAt(Edge());
    ASSERT_NE(tuning.Tuning(), nullptr);
    const std::vector<unsigned char> kept = bytesOf(tuning.Tuning()->SavedBlock());
    const fixcoef keptBlock = tuning.Tuning()->SavedBlock();
    EXPECT_EQ(bytesOf(*Manager().GetParameters()), kept);

    CWindowKit tuningKit(tuning);
    tuningKit.click(fourCC("spup"));
    tuningKit.click(fourCC("spup"));
    tuningKit.click(fourCC("mado"));
    EXPECT_EQ(tuningKit.textOf(fourCC("num1")), "2");
    EXPECT_EQ(tuningKit.textOf(fourCC("num2")), "-1");
    // A relative slider stepped from the keyboard is a whole move.
    QWidget& relative = tuningKit.widget(fourCC("scr5"));
    relative.setFocus();
    QTest::keyClick(&relative, Qt::Key_PageUp);
    vorn::test::runPostedCommands();
    EXPECT_EQ(tuningKit.textOf(fourCC("num5")), "10");
    EXPECT_EQ(tuning.Tuning()->RelativePosition(tTuneShell::matte), 10);
    // An absolute slider shows its value beside it.
    QWidget& detail = tuningKit.widget(fourCC("scr3"));
    detail.setFocus();
    QTest::keyClick(&detail, Qt::Key_PageDown);
    vorn::test::runPostedCommands();
    auto* detailValue = findSubViewAs<TStaticText>(tuningKit.view(fourCC("gde3")), fourCC("valu"));
    ASSERT_NE(detailValue, nullptr);
    EXPECT_EQ(detailValue->GetText(), "-1000");
    EXPECT_NE(bytesOf(*Manager().GetParameters()), kept);

    // A second colour keeps the block of the first binding.
    FineTuneAt({5, 5});
    EXPECT_EQ(bytesOf(tuning.Tuning()->SavedBlock()), kept);
    tuningKit.screenshot("colour-tuning-window");
    fKit->screenshot("colour-tuning-key-view");

    tuningKit.click(fourCC("rvrt"));
    vorn::test::runPostedCommands();
    // The view keyed again meanwhile, which works the planes out afresh from the radii.
    EXPECT_EQ(keyValues(*Manager().GetParameters()), keyValues(keptBlock));
    EXPECT_EQ(Manager().GetOperationMode(), kKeyFineTune);
    EXPECT_EQ(openedColorTuningWindow(), nullptr);
    EXPECT_EQ(findWindowByIdentifier(kColorTuningWindowID), nullptr);
    fKit->click(fourCC("radb"));
    fKit->click(fourCC("rad1"));
    EXPECT_EQ(Manager().GetOperationMode(), kKeySelectBackground) << "the view is free again";
}

// Each step button and each slider let go is one change of the key on Undo: the steps build on
// one another, and Undo then Redo of each gives back the exact block before it and after it.
// Closing the window takes its last change off Undo, so Revert stays what the key went back to.
TEST_F(KeyDialogsTest, EachTuningStepIsUndoneAndRedoneToItsExactBlock) {
    OpenNodeEditor(kKeyFineTune);
    TColorTuningWindow& tuning = FineTuneAt(Edge());
    CWindowKit tuningKit(tuning);
    const auto slide = [&tuningKit](OSType slider, Qt::Key qtKey) {
        QWidget& widget = tuningKit.widget(slider);
        widget.setFocus();
        QTest::keyClick(&widget, qtKey);
    };
    struct tStep {
        const char* name;
        std::function<void()> act;
    };
    const tStep steps[] = {
        {"spill up", [&] { tuningKit.click(fourCC("spup")); }},
        {"detail down", [&] { tuningKit.click(fourCC("dedo")); }},
        {"relative matte to 10", [&] { slide(fourCC("scr5"), Qt::Key_PageUp); }},
        {"relative matte back to 0", [&] { slide(fourCC("scr5"), Qt::Key_PageDown); }},
        {"absolute detail", [&] { slide(fourCC("scr3"), Qt::Key_PageDown); }},
        {"absolute spill", [&] { slide(fourCC("scr1"), Qt::Key_PageUp); }},
        {"matte up", [&] { tuningKit.click(fourCC("maup")); }},
    };
    // Keying works the block's planes out afresh from its radii, so the key's own values are
    // compared.
    std::vector<std::vector<unsigned char>> blocks{keyValues(*Manager().GetParameters())};
    // The step counts and the relative sliders' numbers and positions, as the window shows them.
    const auto shownCounts = [&tuningKit] {
        std::string shown;
        for (OSType id : {fourCC("num1"), fourCC("num2"), fourCC("num3"), fourCC("num4"), fourCC("num5"), fourCC("num6")})
            shown += tuningKit.textOf(id) + " ";
        for (OSType id : {fourCC("scr4"), fourCC("scr5"), fourCC("scr6")})
            shown += std::to_string(static_cast<QSlider&>(tuningKit.widget(id)).value()) + " ";
        return shown;
    };
    tTuningCounts counts = tuning.Tuning()->Counts();
    std::string shown = shownCounts();
    for (const tStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        vorn::test::runPostedCommands();
        const std::vector<unsigned char> after = keyValues(*Manager().GetParameters());
        const tTuningCounts countsAfter = tuning.Tuning()->Counts();
        const std::string shownAfter = shownCounts();
        ASSERT_NE(after, blocks.back()) << "the step changed the key";
        ASSERT_TRUE(vorn::test::chooseMenuCommand(cUndo));
        EXPECT_EQ(keyValues(*Manager().GetParameters()), blocks.back());
        EXPECT_EQ(tuning.Tuning()->Counts(), counts) << "the counts go back with the block";
        EXPECT_EQ(shownCounts(), shown);
        ASSERT_TRUE(vorn::test::chooseMenuCommand(cRedo));
        EXPECT_EQ(keyValues(*Manager().GetParameters()), after);
        EXPECT_EQ(tuning.Tuning()->Counts(), countsAfter);
        EXPECT_EQ(shownCounts(), shownAfter);
        blocks.push_back(after);
        counts = countsAfter;
        shown = shownAfter;
    }
    // Undone once more, the last step is the block of the step before it.
    ASSERT_TRUE(vorn::test::chooseMenuCommand(cUndo));
    EXPECT_EQ(keyValues(*Manager().GetParameters()), blocks[blocks.size() - 2]);
    ASSERT_TRUE(vorn::test::chooseMenuCommand(cRedo));

    tuningKit.click(fourCC("rvrt"));
    vorn::test::runPostedCommands();
    const std::vector<unsigned char> reverted = bytesOf(*Manager().GetParameters());
    EXPECT_FALSE(vorn::test::chooseMenuCommand(cUndo)) << "the closed window's steps are off Undo";
    EXPECT_EQ(bytesOf(*Manager().GetParameters()), reverted);
}

// A new binding puts the relative sliders back in the middle together with the positions they
// step from: the first move after it is counted from 0, not from where the last binding left it.
TEST_F(KeyDialogsTest, ANewBindingStartsTheRelativeSlidersFromTheMiddle) {
    OpenNodeEditor(kKeyFineTune);
    TColorTuningWindow& tuning = FineTuneAt(Edge());
    CWindowKit tuningKit(tuning);
    QWidget& relative = tuningKit.widget(fourCC("scr6"));
    relative.setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&relative, Qt::Key_PageUp);
    vorn::test::runPostedCommands();
    ASSERT_EQ(tuning.Tuning()->RelativePosition(tTuneShell::detail), 30);

    FineTuneAt({5, 5});
    EXPECT_EQ(tuning.Tuning()->RelativePosition(tTuneShell::detail), 0);
    EXPECT_EQ(tuningKit.textOf(fourCC("num6")), "0");
    EXPECT_EQ(static_cast<QSlider&>(relative).value(), 0);
}

TEST_F(KeyDialogsTest, SaveKeepsTheTunedKeyAndTheColourPickerChangesNothingWhenCancelled) {
    OpenNodeEditor(kKeyFineTune);
    TColorTuningWindow& tuning = FineTuneAt(Edge());
    CWindowKit tuningKit(tuning);
    tuningKit.click(fourCC("deup"));
    const std::vector<unsigned char> tuned = bytesOf(*Manager().GetParameters());

    static bool offered = false;
    fInstallations.Install(gColorPicker, [](std::string_view prompt, RGBColor&) {
        offered = prompt == "Pick color";
        return false;
    });
    const RGBColor before = tuning.Tuning()->Color();
    tuningKit.click(fourCC("clor"));
    EXPECT_TRUE(offered);
    EXPECT_EQ(tuning.Tuning()->Color().red, before.red);
    EXPECT_EQ(bytesOf(*Manager().GetParameters()), tuned);

    fInstallations.Install(gColorPicker, [](std::string_view, RGBColor& color) {
        color = {65535, 0, 0};
        return true;
    });
    tuningKit.click(fourCC("clor"));
    EXPECT_EQ(tuning.Tuning()->Color().red, 65535);
    EXPECT_EQ(Manager().GetSampleColor().r, 65535);

    const std::vector<unsigned char> kept = bytesOf(tuning.Tuning()->SavedBlock());
    const std::vector<unsigned char> picked = bytesOf(*Manager().GetParameters());
    ASSERT_NE(picked, kept);
    tuningKit.click(fourCC("save"));
    vorn::test::runPostedCommands();
    EXPECT_EQ(openedColorTuningWindow(), nullptr);
    EXPECT_EQ(bytesOf(*Manager().GetParameters()), picked);
    EXPECT_EQ(Manager().GetOperationMode(), kKeyFineTune);
}

// The editor closing while the tuning window is open closes it too; nothing keys into the gone
// view afterwards.
TEST_F(KeyDialogsTest, EscapeClosesTheTuningWindowGivingTheKeyBack) {
    OpenNodeEditor(kKeyFineTune);
    TColorTuningWindow& tuning = FineTuneAt(Edge());
    const fixcoef kept = tuning.Tuning()->SavedBlock();
    CWindowKit tuningKit(tuning);
    tuningKit.click(fourCC("maup"));
    ASSERT_NE(keyValues(*Manager().GetParameters()), keyValues(kept));
    tuningKit.key(Qt::Key_Escape);
    vorn::test::runPostedCommands();
    EXPECT_EQ(openedColorTuningWindow(), nullptr);
    EXPECT_EQ(keyValues(*Manager().GetParameters()), keyValues(kept));
}

TEST_F(KeyDialogsTest, TheTuningWindowClosesWithItsEditor) {
    OpenNodeEditor(kKeyFineTune);
    FineTuneAt(Edge());
    ASSERT_NE(findWindowByIdentifier(kColorTuningWindowID), nullptr);
    CloseEditor();
    vorn::test::runPostedCommands();
    EXPECT_EQ(openedColorTuningWindow(), nullptr);
    EXPECT_EQ(findWindowByIdentifier(kColorTuningWindowID), nullptr);
}

// Saving a block file and reading it back gives the same key and defocus values; the text file
// and a file cut short are refused with a message, the key kept.
TEST_F(KeyDialogsTest, KeyFilesRoundTripAndDamagedOnesAreRefused) {
    TempDir temp;
    OpenNodeEditor();
    Manager().SetDefocusValues(6, 1, 0.25f);
    const std::vector<unsigned char> saved = bytesOf(*Manager().GetParameters());
    THeadlessFileDialogs::shared().queueChoice(temp.path() / "key");
    fKit->click(fourCC("wrky"));
    ASSERT_EQ(THeadlessFileDialogs::shared().saveRequests().size(), 1u);
    EXPECT_EQ(THeadlessFileDialogs::shared().saveRequests()[0].proposedName, "keyParameter.txt ");
    EXPECT_EQ(THeadlessFileDialogs::shared().saveRequests()[0].prompt, "Save Key Parameter");
    EXPECT_EQ(std::filesystem::file_size(temp.path() / "key"), kKeyFileSize);
    THeadlessFileDialogs::shared().queueChoice(temp.path() / "key.word");
    fKit->click(fourCC("wrk2"));
    EXPECT_EQ(THeadlessFileDialogs::shared().saveRequests()[1].proposedName, "keyParameter.word ");

    // The key changes, then the file brings it back.
    fixcoef changed = *Manager().GetParameters();
    changed.l_out[3] *= 1.5f;
    Manager().SetParameters(changed);
    Manager().SetDefocusValues(0, 0, 0.0f);
    ASSERT_NE(bytesOf(*Manager().GetParameters()), saved);
    THeadlessFileDialogs::shared().queueChoice(temp.path() / "key");
    fKit->click(fourCC("rdky"));
    EXPECT_EQ(bytesOf(*Manager().GetParameters()), saved);
    SInt16 defocus = 0, inward = 0;
    float shrink = 0;
    Manager().GetDefocusValues(&defocus, &inward, &shrink);
    EXPECT_EQ(defocus, 6);
    EXPECT_EQ(inward, 1);
    EXPECT_EQ(shrink, 0.25f);
    EXPECT_TRUE(fMessages.texts().empty());

    std::filesystem::copy_file(temp.path() / "key", temp.path() / "cut");
    std::filesystem::resize_file(temp.path() / "cut", kKeyFileSize - 3);
    for (const char* damaged : {"key.word", "cut"}) {
        Manager().SetDefocusValues(2, 0, 0.5f);
        const std::vector<unsigned char> current = bytesOf(*Manager().GetParameters());
        const size_t told = fMessages.texts().size();
        THeadlessFileDialogs::shared().queueChoice(temp.path() / damaged);
        fKit->click(fourCC("rdky"));
        EXPECT_EQ(bytesOf(*Manager().GetParameters()), current) << damaged;
        Manager().GetDefocusValues(&defocus, &inward, &shrink);
        EXPECT_EQ(defocus, 2) << damaged;
        EXPECT_EQ(fMessages.texts().size(), told + 1) << damaged;
    }
}

// A key file saved from the editor carries the editor's own mask with its shape, not the
// program-wide one; reading it back makes that mask the program-wide one.
TEST_F(KeyDialogsTest, AKeyFileCarriesTheEditorsOwnMaskWithItsShape) {
    TempDir temp;
    OpenNodeEditor();
    vorn::test::whilePosed(kJunkMaskWindow, [](TWindow& window) {
        CWindowKit dialog(window);
        dialog.click(fourCC("oval"));
        auto& picture = dynamic_cast<TCompositeMaskPicture&>(dialog.view(kPicture));
        const Rect& f = picture.Fit().fitted;
        dialog.dragWithin(kPicture, {f.left + f.width() / 4, f.top + f.height() / 4},
                          {f.left + 3 * f.width() / 4, f.top + 3 * f.height() / 4});
        dialog.click(fourCC("ok  "));
    });
    fKit->click(fourCC("rdrw"));
    const tJunkMaskStructure drawn = Manager().GetExclusionMask();
    ASSERT_EQ(drawn.shape, kOvalMaskShape);
    ASSERT_FALSE(isEmptyMask(drawn));

    gExclusionMaskRect = tJunkMaskStructure{1, 2, 3, 4, kRectMaskShape};
    THeadlessFileDialogs::shared().queueChoice(temp.path() / "key");
    fKit->click(fourCC("wrky"));
    ASSERT_EQ(std::filesystem::file_size(temp.path() / "key"), kKeyFileSize);

    gExclusionMaskRect = tJunkMaskStructure{};
    THeadlessFileDialogs::shared().queueChoice(temp.path() / "key");
    fKit->click(fourCC("rdky"));
    EXPECT_EQ(gExclusionMaskRect.shape, kOvalMaskShape);
    EXPECT_TRUE(sameRect(gExclusionMaskRect, drawn));
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(KeyDialogsTest, SavingToAFolderThatIsNotThereIsToldAndWritesNothing) {
    TempDir temp;
    OpenNodeEditor();
    THeadlessFileDialogs::shared().queueChoice(temp.path() / "gone" / "key");
    fKit->click(fourCC("wrky"));
    EXPECT_FALSE(fMessages.texts().empty());
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "gone"));
}

// OK of the defocus dialog gives the values to the manager and the program-wide values; Cancel
// leaves both, whatever was typed.
TEST_F(KeyDialogsTest, DefocusDialogOkAppliesAndCancelLeavesEverything) {
    OpenNodeEditor();
    gDefocusValue = 3, gInwardFlag = 0, gShrinkValue = 0.5f;
    Manager().SetDefocusValues(3, 0, 0.5f);
    for (bool ok : {false, true}) {
        vorn::test::whilePosed(kDefocusWindow, [ok](TWindow& window) {
            CWindowKit dialog(window);
            EXPECT_EQ(dialog.textOf(fourCC("defo")), "3");
            for (OSType field : {fourCC("defo"), fourCC("shri")})
                static_cast<QLineEdit&>(dialog.widget(field)).clear();
            dialog.type(fourCC("defo"), "12");
            dialog.type(fourCC("shri"), "0.75");
            dialog.click(fourCC("inwa"));
            if (ok)
                dialog.screenshot("key-defocus-dialog");
            dialog.click(fourCC(ok ? "ok  " : "canc"));
        });
        fKit->click(fourCC("test"));
        if (ok)
            fKit->screenshot("key-defocus-applied");
        SInt16 defocus = 0, inward = 0;
        float shrink = 0;
        Manager().GetDefocusValues(&defocus, &inward, &shrink);
        EXPECT_EQ(defocus, ok ? 12 : 3) << ok;
        EXPECT_EQ(inward, ok ? 1 : 0) << ok;
        EXPECT_FLOAT_EQ(shrink, ok ? 0.75f : 0.5f) << ok;
        EXPECT_EQ(gDefocusValue, ok ? 12 : 3) << ok;
    }
}

// The editor's junk mask: a drag over the middle of the keyed picture becomes the manager's
// mask in image pixels, whatever the dialog's zoom and margins; Cancel leaves the key as it was.
TEST_F(KeyDialogsTest, TheEditorsJunkMaskMapsTheDragToImagePixels) {
    OpenNodeEditor();
    Rect outputBounds{};
    GetPortBounds(fEditor->GetKeyView()->GetOutput(), &outputBounds);
    for (bool ok : {false, true}) {
        const std::vector<unsigned char> block = bytesOf(*Manager().GetParameters());
        vorn::test::whilePosed(kJunkMaskWindow, [ok](TWindow& window) {
            CWindowKit dialog(window);
            auto& picture = dynamic_cast<TCompositeMaskPicture&>(dialog.view(kPicture));
            const tMaskFit& fit = picture.Fit();
            const Rect& f = fit.fitted;
            // From a quarter to three quarters of the shown picture.
            const QPoint from(f.left + f.width() / 4, f.top + f.height() / 4);
            const QPoint to(f.left + 3 * f.width() / 4, f.top + 3 * f.height() / 4);
            dialog.dragWithin(kPicture, from, to);
            if (ok)
                dialog.screenshot("key-junk-mask-dialog");
            dialog.click(fourCC(ok ? "ok  " : "canc"));
        });
        fKit->click(fourCC("rdrw"));
        const tJunkMaskStructure mask = Manager().GetExclusionMask();
        if (!ok) {
            EXPECT_TRUE(isEmptyMask(mask));
            EXPECT_EQ(bytesOf(*Manager().GetParameters()), block);
            continue;
        }
        const int width = outputBounds.width(), height = outputBounds.height();
        // Within a view pixel's worth of image pixels of the quarter points.
        const int slack = width / 100 + 2;
        EXPECT_NEAR(mask.left, width / 4, slack);
        EXPECT_NEAR(mask.right, 3 * width / 4, slack);
        EXPECT_NEAR(mask.top, height / 4, slack);
        EXPECT_NEAR(mask.bottom, 3 * height / 4, slack);
    }
    // The dialog opens again with the mask drawn last.
    vorn::test::whilePosed(kJunkMaskWindow, [](TWindow& window) {
        CWindowKit dialog(window);
        auto& picture = dynamic_cast<TCompositeMaskPicture&>(dialog.view(kPicture));
        EXPECT_FALSE(isEmptyMask(picture.Selection().Slot(1)));
        dialog.click(fourCC("canc"));
    });
    fKit->click(fourCC("rdrw"));
}

// In the junk-mask dialog a Shift drag adds the second mask and Clear Masks takes both; the
// exclusion dialog hands back a shape it does not know as a rectangle when nothing is drawn.
TEST_F(KeyDialogsTest, MaskDialogsAddClearAndKeepShapes) {
    vorn::tOwnedOffscreen image = keying_test::greenScreen(400, 300);
    tMaskSet masks{};
    masks[0] = {1, 1, 2, 2, kRectMaskShape};
    vorn::test::whilePosed(kJunkMaskWindow, [](TWindow& window) {
        CWindowKit dialog(window);
        dialog.click(fourCC("oval"));
        dialog.dragWithin(kPicture, {60, 60}, {160, 140});
        dialog.press(kPicture, {250, 200}, Qt::ShiftModifier);
        dialog.moveMouse(kPicture, {300, 260});
        dialog.release(kPicture, {320, 280});
        auto& picture = dynamic_cast<TCompositeMaskPicture&>(dialog.view(kPicture));
        EXPECT_FALSE(isEmptyMask(picture.Selection().Slot(1)));
        EXPECT_FALSE(isEmptyMask(picture.Selection().Slot(2)));
        dialog.screenshot("mask-editor-two-masks");
        dialog.click(fourCC("ok  "));
    });
    ASSERT_TRUE(runJunkMaskDialog(image.get(), masks));
    EXPECT_EQ(masks[1].shape, kOvalMaskShape);
    EXPECT_FALSE(isEmptyMask(masks[1]));
    EXPECT_FALSE(isEmptyMask(masks[2]));
    EXPECT_EQ(masks[0].bottom, 2) << "slot 0 is carried";

    vorn::test::whilePosed(kJunkMaskWindow, [](TWindow& window) {
        CWindowKit dialog(window);
        dialog.click(fourCC("clma"));
        dialog.click(fourCC("ok  "));
    });
    ASSERT_TRUE(runJunkMaskDialog(image.get(), masks));
    EXPECT_TRUE(isEmptyMask(masks[1]));
    EXPECT_TRUE(isEmptyMask(masks[2]));

    // An exclusion mask of an unknown shape: OK with nothing drawn keeps its place as a rectangle;
    // Cancel after drawing leaves it whole.
    tJunkMaskStructure exclusion{30, 40, 130, 240, fourCC("abcd")};
    vorn::test::whilePosed(kExclusionWindow, [](TWindow& window) { CWindowKit(window).click(fourCC("ok  ")); });
    ASSERT_TRUE(runExclusionMaskDialog(image.get(), exclusion));
    EXPECT_EQ(exclusion.shape, kRectMaskShape);
    EXPECT_TRUE(sameRect(exclusion, {30, 40, 130, 240, 0}));
    vorn::test::whilePosed(kExclusionWindow, [](TWindow& window) {
        CWindowKit dialog(window);
        dialog.dragWithin(kPicture, {10, 10}, {50, 50});
        dialog.screenshot("mask-editor-exclusion");
        dialog.click(fourCC("canc"));
    });
    EXPECT_FALSE(runExclusionMaskDialog(image.get(), exclusion));
    EXPECT_TRUE(sameRect(exclusion, {30, 40, 130, 240, 0}));
}

// Over the mask picture the drawing cursor shows, the adding one while Shift is held (by a move
// or by the key while the mouse rests), and the arrow again when the mouse leaves or the dialog
// goes.
TEST_F(KeyDialogsTest, TheMaskPictureShowsItsCursorsFollowingShift) {
    vorn::tOwnedOffscreen image = keying_test::greenScreen(400, 300);
    tMaskSet masks{};
    SetCursor(&standardArrowCursor());
    vorn::test::whilePosed(kJunkMaskWindow, [](TWindow& window) {
        CWindowKit dialog(window);
        QWidget* picture = widgetOf(dialog.view(kPicture));
        QWidget* top = widgetOf(window);
        ASSERT_TRUE(picture && top);
        const auto move = [picture](Qt::KeyboardModifiers modifiers) {
            QMouseEvent event(QEvent::MouseMove, QPointF(80, 60), picture->mapToGlobal(QPointF(80, 60)), Qt::NoButton,
                              Qt::NoButton, modifiers);
            QCoreApplication::sendEvent(picture, &event);
        };
        const auto key = [top](QEvent::Type type) {
            QKeyEvent event(type, Qt::Key_Shift, type == QEvent::KeyPress ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::sendEvent(top, &event);
        };
        move(Qt::NoModifier);
        EXPECT_EQ(shownCursorID(), kMaskCursor);
        move(Qt::ShiftModifier);
        EXPECT_EQ(shownCursorID(), kAddMaskCursor);
        key(QEvent::KeyRelease);
        EXPECT_EQ(shownCursorID(), kMaskCursor);
        key(QEvent::KeyPress);
        EXPECT_EQ(shownCursorID(), kAddMaskCursor);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(picture, &leave);
        EXPECT_EQ(shownCursor(), standardArrowCursor());
        // Shift away from the picture leaves the arrow.
        key(QEvent::KeyRelease);
        EXPECT_EQ(shownCursor(), standardArrowCursor());
        move(Qt::NoModifier);
        dialog.click(fourCC("canc"));
    });
    EXPECT_FALSE(runJunkMaskDialog(image.get(), masks));
    EXPECT_EQ(shownCursor(), standardArrowCursor());
}

} // namespace
