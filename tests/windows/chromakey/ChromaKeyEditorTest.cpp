/*
 * Drives the chroma key editor windows through clicks, drags, menu commands, keys and queued
 * file-dialog answers, and checks the key block, the commands made and the pixels shown. Many
 * tests open the node editor with the fixture's OpenNodeEditor, act through the window kit and
 * compare the manager's stored key bytes before and after. A sample arrives as a posted command,
 * so the queue has to run between the mouse action and the check. Tests that call TestChromaKey
 * work on the stand-alone editor, which the fixture's CloseEditor does not know, and close it
 * themselves. Tables that open an editor for each case also close it there, so that every case
 * begins with a fresh window.
 */
#include "windows/chromakey/ChromaKeyFixture.h"
#include "windows/chromakey/KeyingCommands.h"
#include "imaging/ImageFileWriting.h"
#include "windows/framework/Widgets.h"
#include "platform/graphics/OffscreenImage.h"
#include "support/TempDir.h"

#include <QKeySequence>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

using keyeditor_test::bytesOf;
using keyeditor_test::ChromaKeyEditorTest;

constexpr OSType kComp = fourCC("comp");

// Zooms the composite in (steps > 0) or out (steps < 0) by the zoom button.
void zoomBy(vorn::test::CWindowKit& kit, int steps) {
    // The flag is static so that the lambda can read it without a capture. It is set anew on each
    // call, so zooming in after zooming out no longer sees the option key held.
    static bool optionHeld = false;
    vorn::CInstallations installations;
    installations.Install(gKeyViewOptionKeySource, [] { return optionHeld; });
    optionHeld = steps < 0;
    // Each click is one step, with the direction taken from the option key: -2 gives two
    // option-clicks, and 0 gives no click and leaves the zoom alone.
    for (int i = 0; i < std::abs(steps); ++i)
        kit.click(fourCC("zoom"));
}

// A click or a drag on a picture, as the operator makes it.
void sampleOn(vorn::test::CWindowKit& kit, OSType picture, QPoint from, QPoint to) {
    // Equal points become a bare press and release with no mouse movement between them; different
    // points go through the kit's drag.
    if (from == to) {
        kit.press(picture, from);
        kit.release(picture, from);
    } else {
        kit.dragWithin(picture, from, to);
    }
    // The sample is carried out by a command that the mouse action posts. Without running the
    // queue here, callers would compare the key before it had changed.
    vorn::test::runPostedCommands();
}

// The image position is the click divided by the zoom, with the fraction dropped. At zoom 2 the
// click 15, 7 gives 7, 3; at zoom 4 the click 10, 21 gives 2, 5; at one quarter the click 3, 5
// gives 12, 20.
TEST_F(ChromaKeyEditorTest, APointSampleUnderZoomTakesTheImagePixelUnderTheClick) {
    struct tCase {
        const char* name;
        int zoomSteps;
        QPoint click;
        QPoint image;
    };
    const tCase cases[] = {
        {"zoom 1", 0, {15, 7}, {15, 7}},
        {"zoom 2", 1, {15, 7}, {7, 3}},
        {"zoom 4", 2, {10, 21}, {2, 5}},
        {"zoom one half", -1, {15, 7}, {30, 14}},
        {"zoom one quarter", -2, {3, 5}, {12, 20}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The node is made on the first pass only and shared by the later cases; each case gets a
        // new editor on it.
        TChromaKeyView& view = OpenNodeEditor(kKeySelectBackground);
        zoomBy(*fKit, c.zoomSteps);
        sampleOn(*fKit, kComp, c.click, c.click);
        auto* command = dynamic_cast<TReshapeCommand*>(fApplication.GetLastCommand());
        ASSERT_NE(command, nullptr) << "a point sample is the last undoable command";
        EXPECT_EQ(command->GetCommandNumber(), cKeyPointSample);
        EXPECT_EQ(command->GetImagePosition(), c.image);
        // The texts show the click in the picture and the foreground pixel under it.
        EXPECT_EQ(fKit->textOf(fourCC("xxx1")), std::to_string(c.click.x()));
        EXPECT_EQ(fKit->textOf(fourCC("yyy1")), std::to_string(c.click.y()));
        pixeli pixel{};
        // The call returns 0 when it has read a pixel. This is asserted because a failed read
        // would leave the zeros of the initialiser to be compared with the text.
        ASSERT_EQ(
            TKeyerMgr::GetPixelValueFromGWorld(view.GetForeground(), SInt16(c.image.x()), SInt16(c.image.y()), &pixel),
            0);
        // The expected green comes from the image position, not from the click: for the click 10,
        // 21 at zoom 4 it is the foreground pixel 2, 5.
        EXPECT_EQ(fKit->textOf(fourCC("ggg1")), std::to_string(pixel.g));
        CloseEditor();
    }
}

// The foreground picture scales the whole image into its pane, so a click has to be mapped through
// the fit and its margins rather than through the zoom. The middle checks the mapping, and a point
// in the margin checks that nothing is sampled there.
TEST_F(ChromaKeyEditorTest, AClickInTheForegroundPictureSamplesWhereThePictureShowsIt) {
    TChromaKeyView& view = OpenNodeEditor(kKeySelectBackground);
    QWidget* picture = widgetOf(fKit->view(fourCC("fgim")));
    ASSERT_NE(picture, nullptr);
    Rect image{};
    GetPortBounds(view.GetForeground(), &image);
    // The picture is fitted and centred: its middle is the image's middle.
    const auto before = bytesOf(*view.GetManager()->GetParameters());
    sampleOn(*fKit, fourCC("fgim"), {picture->width() / 2, picture->height() / 2},
             {picture->width() / 2, picture->height() / 2});
    auto* command = dynamic_cast<TReshapeCommand*>(fApplication.GetLastCommand());
    ASSERT_NE(command, nullptr);
    // Two pixels of slack allow for rounding in the fit and in halving the sizes.
    EXPECT_NEAR(command->GetImagePosition().x(), image.right / 2, 2);
    EXPECT_NEAR(command->GetImagePosition().y(), image.bottom / 2, 2);
    // Beside the fitted picture (the picture is wider than the image's proportions) lies no
    // pixel: the key stays and nothing is left to undo.
    ASSERT_GT(picture->width() * image.bottom, picture->height() * image.right) << "a margin left and right";
    // The first sample is undone before the margin is clicked. Otherwise the last check would find
    // that sample still waiting on Undo and could not tell whether the second click had added one.
    ASSERT_TRUE(vorn::test::chooseMenuCommand(cUndo));
    ASSERT_EQ(bytesOf(*view.GetManager()->GetParameters()), before);
    sampleOn(*fKit, fourCC("fgim"), {1, picture->height() / 2}, {1, picture->height() / 2});
    EXPECT_EQ(bytesOf(*view.GetManager()->GetParameters()), before);
    EXPECT_FALSE(vorn::test::chooseMenuCommand(cUndo));
}

// Both corners are divided by the zoom and then put in order. At zoom 4 the drag from 10, 20 to
// 30, 45 gives left 2, top 5, right 7 and bottom 11, and dragging it backwards gives the same. A
// click without movement still makes a rectangle command, with an empty rectangle at the clicked
// pixel.
TEST_F(ChromaKeyEditorTest, ADraggedRectangleUnderZoomSamplesTheImageRectangle) {
    struct tCase {
        const char* name;
        int zoomSteps;
        QPoint from, to;
        Rect image; // top, left, bottom, right
    };
    const tCase cases[] = {
        {"zoom 4, down and right", 2, {10, 20}, {30, 45}, {5, 2, 11, 7}},
        {"zoom 4, up and left", 2, {30, 45}, {10, 20}, {5, 2, 11, 7}},
        {"zoom 1, a click without moving", 0, {40, 30}, {40, 30}, {30, 40, 30, 40}},
        {"zoom one half", -1, {10, 10}, {50, 40}, {20, 20, 80, 100}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenNodeEditor(kKeyCleanBackground);
        zoomBy(*fKit, c.zoomSteps);
        sampleOn(*fKit, kComp, c.from, c.to);
        auto* command = dynamic_cast<TReshapeRectCommand*>(fApplication.GetLastCommand());
        ASSERT_NE(command, nullptr) << "the release posted a rectangle sample";
        EXPECT_EQ(command->GetCommandNumber(), cKeyRectangleSample);
        const Rect got = command->GetImageRect();
        EXPECT_EQ((std::array<int, 4>{got.top, got.left, got.bottom, got.right}),
                  (std::array<int, 4>{c.image.top, c.image.left, c.image.bottom, c.image.right}));
        CloseEditor();
    }
}

// Runs three ways of changing the key through action, Undo and Redo, comparing the stored bytes of
// the whole block, so that a single field restored wrongly makes the case fail.
TEST_F(ChromaKeyEditorTest, UndoPutsBackTheExactBlockAndRedoTheOneMade) {
    struct tCase {
        const char* name;
        short mode;
        // The action runs its own posted commands, so the manager already holds the new key when
        // it returns.
        std::function<void(vorn::test::CWindowKit&)> act;
        bool redoSamplesAgain;
    };
    const tCase cases[] = {
        {"point sample", kKeySelectBackground,
         [](vorn::test::CWindowKit& kit) {
             sampleOn(kit, kComp, {320, 240}, {320, 240});
         },
         true},
        {"rectangle sample", kKeyCleanForeground,
         [](vorn::test::CWindowKit& kit) {
             sampleOn(kit, kComp, {300, 220}, {340, 260});
         },
         false},
        {"load the default key", kKeySelectBackground,
         [](vorn::test::CWindowKit& kit) {
             kit.click(fourCC("lddf"));
             vorn::test::runPostedCommands();
         },
         true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A stored default unlike the node's block, with defocus values of its own.
        fixcoef stored;
        // The default is stored while the globals hold 3, 1 and 0.5, and the globals are then
        // zeroed. The values found after loading the default must therefore have come from the
        // store and not from globals left over from here.
        gDefocusValue = 3, gInwardFlag = 1, gShrinkValue = 0.5f;
        ASSERT_TRUE(setDefaultChromaKeySettings(&stored, true));
        gDefocusValue = 0, gInwardFlag = 0, gShrinkValue = 0;
        TChromaKeyView& view = OpenNodeEditor(c.mode);
        TKeyerMgr2& mgr = *view.GetManager();
        const auto before = bytesOf(*mgr.GetParameters());
        c.act(*fKit);
        const auto after = bytesOf(*mgr.GetParameters());
        // Undo and Redo would pass without doing anything if the action had left the key as it
        // was, so a change is required first.
        ASSERT_NE(after, before) << "the action changed the key";
        ASSERT_TRUE(vorn::test::chooseMenuCommand(cUndo));
        EXPECT_EQ(bytesOf(*mgr.GetParameters()), before);
        // GetReshaped gives 0 once the manager has rendered its current key; Undo must redraw as
        // well as put the block back.
        EXPECT_EQ(mgr.GetReshaped(), 0) << "the undone key was shown";
        ASSERT_TRUE(vorn::test::chooseMenuCommand(cRedo));
        // Nothing changed meanwhile, so sampling again gives the same block.
        EXPECT_EQ(bytesOf(*mgr.GetParameters()), after);
        // The case is picked by its name, so this text has to stay the same as the one in the
        // table or the check is skipped without notice. Redo has just loaded the default again,
        // hence the second Undo. It restores the key block but leaves the defocus values at 3, 1
        // and 0.5.
        if (std::string(c.name) == "load the default key") {
            ASSERT_TRUE(vorn::test::chooseMenuCommand(cUndo));
            SInt16 defocus = 0, inward = 0;
            float shrink = 0;
            mgr.GetDefocusValues(&defocus, &inward, &shrink);
            EXPECT_EQ(defocus, 3) << "undo leaves the defocus values loaded";
            EXPECT_EQ(inward, 1);
            EXPECT_FLOAT_EQ(shrink, 0.5f);
        }
        CloseEditor();
    }
}

// The editor's own keys for Undo and Redo, as the platform names them.
TEST_F(ChromaKeyEditorTest, TheUndoAndRedoKeysActOnTheLastKeyingChange) {
    // Goes through key events instead of the menu helper, so the editor's own handling of the keys
    // is part of what is tested.
    TChromaKeyView& view = OpenNodeEditor(kKeySelectBackground);
    TKeyerMgr2& mgr = *view.GetManager();
    const auto before = bytesOf(*mgr.GetParameters());
    sampleOn(*fKit, kComp, {320, 240}, {320, 240});
    const auto after = bytesOf(*mgr.GetParameters());
    ASSERT_NE(after, before);
    const QKeySequence undo(QKeySequence::Undo), redo(QKeySequence::Redo);
    // An empty sequence would have no first combination to press below.
    ASSERT_FALSE(redo.isEmpty()) << "the platform names a Redo key";
    // The sequence is split into key and modifiers because the kit sends one key event. Only the
    // first combination of the platform's binding is pressed.
    fKit->key(undo[0].key(), undo[0].keyboardModifiers());
    vorn::test::runPostedCommands();
    EXPECT_EQ(bytesOf(*mgr.GetParameters()), before) << "the Undo key";
    fKit->key(redo[0].key(), redo[0].keyboardModifiers());
    vorn::test::runPostedCommands();
    EXPECT_EQ(bytesOf(*mgr.GetParameters()), after) << "the Redo key (" << redo.toString().toStdString() << ")";
    CloseEditor();
}

// The editor works on its own copy of the key, so the sample must not show in the node until OK.
// Cancel runs first and expects the node's old bytes; OK expects the edited ones, an offer to
// store the key as the default, and a rendered node.
TEST_F(ChromaKeyEditorTest, CancelLeavesTheNodesBlockAndOkGivesItTheEditorsBlock) {
    struct tCase {
        OSType button;
        bool accepted;
    };
    for (const tCase& c : {tCase{fourCC("canc"), false}, tCase{fourCC("oka1"), true}}) {
        SCOPED_TRACE(c.accepted ? "OK" : "Cancel");
        // Each case gets a new node and manager, so nothing a former case did to the key can be
        // taken for the result of this one.
        MakeNode();
        const auto nodeBefore = bytesOf(*fNodeManager->GetParameters());
        TChromaKeyView& view = OpenNodeEditor(kKeySelectBackground);
        EXPECT_EQ(bytesOf(*view.GetManager()->GetParameters()), nodeBefore) << "the editor starts with the node's key";
        sampleOn(*fKit, kComp, {320, 240}, {320, 240});
        const auto edited = bytesOf(*view.GetManager()->GetParameters());
        ASSERT_NE(edited, nodeBefore);
        // Forgets alerts shown earlier, so that the search below finds only those raised by the
        // button.
        THeadlessAlerts::shared().reset();
        fKit->click(c.button);
        // The button closes the window and the posted commands free it. The kit refers to that
        // window, so it goes first.
        fKit.reset();
        vorn::test::runPostedCommands();
        // The window has been freed by now. Clearing the pointer keeps a later CloseEditor from
        // calling Close on it.
        fEditor = nullptr;
        EXPECT_EQ(bytesOf(*fNodeManager->GetParameters()), c.accepted ? edited : nodeBefore);
        bool offeredAsDefault = false;
        // Other alerts may be shown too; the check asks only whether the store-default alert was
        // among them.
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            offeredAsDefault = offeredAsDefault || alert.alertID == kStoreDefaultKeyAlertID;
        EXPECT_EQ(offeredAsDefault, c.accepted);
        EXPECT_EQ(fNodeManager->GetReshaped(), 0) << "the node's key is rendered";
        if (c.accepted) {
            EXPECT_NE(keying_test::getPixel(fNodeOutput.get(), 4, 4).b, 0) << "rendered into the node's output";
        }
    }
}

// A sample command acts on the editor's manager, which goes with the window. If the command stayed
// behind, a later Undo would reach for a freed object.
TEST_F(ChromaKeyEditorTest, ClosingTheEditorTakesItsSamplesOffUndo) {
    OpenNodeEditor(kKeySelectBackground);
    sampleOn(*fKit, kComp, {320, 240}, {320, 240});
    // Makes sure there was a command to take away; otherwise the null check after closing would
    // prove nothing.
    ASSERT_NE(fApplication.GetLastCommand(), nullptr);
    fKit->click(fourCC("canc"));
    fKit.reset();
    vorn::test::runPostedCommands();
    fEditor = nullptr;
    EXPECT_EQ(fApplication.GetLastCommand(), nullptr);
    EXPECT_FALSE(vorn::test::chooseMenuCommand(cUndo));
}

TEST_F(ChromaKeyEditorTest, TheNodeEditorWorksOnACentredCropWithTheBackgroundsProportions) {
    // A wide foreground over a 4:3 background: the editor crops the middle to 4:3.
    MakeNode(400, 240);
    fNodeBackground = keying_test::background(320, 240);
    // MakeNode gave the manager a pointer to the first background, which the assignment above has
    // just disposed of. The manager has to be given the new one before the editor opens and uses
    // it.
    fNodeManager->SetBGGWorldPtr(fNodeBackground.get());
    TChromaKeyView& view = OpenNodeEditor();
    Rect working{};
    GetPortBounds(view.GetForeground(), &working);
    // Cross multiplication tests for exactly 4:3 in whole numbers. Cropping 400 by 240 at full
    // height gives 320 by 240, and both products are 960.
    EXPECT_EQ(working.right * 3, working.bottom * 4) << working.right << " x " << working.bottom;
    // The figure sits in the middle of the crop as it sat in the middle of the node.
    const keying_test::tRGB middle = keying_test::getPixel(view.GetForeground(), working.right / 2, working.bottom / 2);
    EXPECT_EQ(middle.r, keying_test::kFigure.r);
    // A crop from the middle must still reach backdrop at its corner, where red is low, unlike on
    // the figure.
    const keying_test::tRGB corner = keying_test::getPixel(view.GetForeground(), 2, 2);
    EXPECT_LT(corner.r, 60) << "the backdrop";
}

// Each click doubles or halves the zoom up to a limit. The repeated last value in each row is the
// click past the limit, which must leave the zoom as it is and beep once.
TEST_F(ChromaKeyEditorTest, ZoomDoublesToSixteenAndHalvesToAQuarterThenBeeps) {
    struct tCase {
        const char* name;
        // Only the sign is used, for the direction; the number of clicks is the length of the list
        // of zooms.
        int steps;
        std::vector<float> zooms;
    };
    const tCase cases[] = {
        {"in", 5, {2, 4, 8, 16, 16}},
        {"out", -3, {0.5f, 0.25f, 0.25f}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        TChromaKeyView& view = OpenNodeEditor();
        // Taken before the first click, while the picture is at zoom 1, as the base for the final
        // size.
        const QSize output = widgetOf(fKit->view(kComp))->size();
        resetSysBeepCount();
        for (float expected : c.zooms) {
            zoomBy(*fKit, c.steps > 0 ? 1 : -1);
            EXPECT_FLOAT_EQ(view.GetZoom(), expected);
        }
        EXPECT_EQ(sysBeepCount(), 1) << "the step past the limit beeps";
        // The widget must have followed the zoom: an output of 320 by 240 ends at 5120 by 3840
        // zoomed in and at 80 by 60 zoomed out.
        EXPECT_EQ(widgetOf(fKit->view(kComp))->size(),
                  QSize(int(output.width() * c.zooms.back()), int(output.height() * c.zooms.back())));
        CloseEditor();
    }
}

// The two cleaning modes switch the display to the matte, while selecting and fine tuning show the
// composite. One editor serves all the rows, and rad1 comes last because the editor opens in that
// mode: clicked first, it would change nothing.
TEST_F(ChromaKeyEditorTest, ModeButtonsSetTheManagersModesAndTheDisplayFollows) {
    struct tCase {
        OSType radio;
        short operation;
        short display;
        const char* label;
    };
    const tCase cases[] = {
        {fourCC("rad2"), kKeyCleanBackground, 1, "Matte"},
        {fourCC("rad3"), kKeyCleanForeground, 1, "Matte"},
        {fourCC("rad4"), kKeyFineTune, 0, "Composite"},
        {fourCC("rad1"), kKeySelectBackground, 0, "Composite"},
    };
    TChromaKeyView& view = OpenNodeEditor();
    for (const tCase& c : cases) {
        SCOPED_TRACE(fourCCToString(c.radio));
        fKit->click(c.radio);
        EXPECT_EQ(view.GetManager()->GetOperationMode(), c.operation);
        EXPECT_EQ(view.GetManager()->GetDisplayMode(), c.display);
        EXPECT_EQ(fKit->textOf(fourCC("txt1")), c.label);
    }
}

TEST_F(ChromaKeyEditorTest, WhileColourTuningIsOpenOnlyTheDisplayButtonsWork) {
    TChromaKeyView& view = OpenNodeEditor();
    // A bare window with the tuning window's ID is enough for the editor to treat tuning as open.
    // It lives on the stack until the test ends.
    TWindow tuning(kColorTuningWindowID);
    fKit->click(fourCC("rad2"));
    // The refused click must leave the operation mode as it was opened, and the label below must
    // not move to Matte either.
    EXPECT_EQ(view.GetManager()->GetOperationMode(), kKeySelectBackground);
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{kCloseColorTuningFirst});
    EXPECT_EQ(fKit->textOf(fourCC("txt1")), "Composite");
    fKit->click(fourCC("radb"));
    EXPECT_EQ(view.GetManager()->GetDisplayMode(), 1);
    // The one message is still that of the refused rad2 click; radb added none.
    EXPECT_EQ(fMessages.texts().size(), 1u) << "the display buttons are not refused";
}

TEST_F(ChromaKeyEditorTest, AFineTuneClickOpensTheTuningForTheOutputPixelAndPostsNothing) {
    // Static so that the captureless hook can fill it, and cleared because it would keep its
    // entries if the test were run again in the same process.
    static std::vector<std::pair<pixeli, QPoint>> tuned;
    tuned.clear();
    vorn::CInstallations installations;
    installations.Install(gKeyFineTuneHook,
                          [](TChromaKeyView&, pixeli pixel, QPoint at) { tuned.emplace_back(pixel, at); });
    TChromaKeyView& view = OpenNodeEditor(kKeyFineTune);
    // Opening the editor may have left commands waiting, so the count is compared with this one
    // rather than with zero. The queue is not run before the comparison, so a posted command would
    // still be there to be counted.
    const size_t pending = fApplication.CountPendingCommands();
    fKit->press(kComp, {30, 40});
    fKit->release(kComp, {30, 40});
    EXPECT_EQ(fApplication.CountPendingCommands(), pending);
    EXPECT_EQ(fApplication.GetLastCommand(), nullptr);
    ASSERT_EQ(tuned.size(), 1u);
    EXPECT_EQ(tuned[0].second, QPoint(30, 40));
    pixeli shown{};
    // The editor is at zoom 1, so the click 30, 40 is also the output pixel to compare with.
    ASSERT_EQ(TKeyerMgr::GetPixelValueFromGWorld(view.GetOutput(), 30, 40, &shown), 0);
    EXPECT_EQ(tuned[0].first.g, shown.g);
}

// PromptAndLoadImage takes the world by reference and replaces it only on success. Cancelling and
// an unreadable file must both return an error and leave the caller's pointer as it was.
TEST_F(ChromaKeyEditorTest, AnImageThatCannotBeReadLeavesTheOldOneInPlace) {
    TempDir temp;
    const std::filesystem::path good = temp.path() / "portrait.png";
    const std::filesystem::path bad = temp.path() / "broken.png";
    {
        vorn::tOwnedOffscreen portrait = keying_test::greenScreen(60, 40);
        ASSERT_EQ(writeGWorldToImageFile(portrait.get(), good, kFileTypePNG, 72), noErr);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read.
        std::ofstream(bad) << "not a picture";
    }
    struct tCase {
        const char* name;
        std::function<void()> answer;
        bool swapped;
    };
    const tCase cases[] = {
        {"cancelled", [] { THeadlessFileDialogs::shared().queueCancel(); }, false},
        {"unreadable file", [&] { THeadlessFileDialogs::shared().queueChoice(bad); }, false},
        {"picture", [&] { THeadlessFileDialogs::shared().queueChoice(good); }, true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old image is 30 by 20 and the picture on disk 60 by 40, so a right edge of 60 can
        // only mean the new image.
        vorn::tOwnedOffscreen old = keying_test::greenScreen(30, 20);
        GWorldPtr world = old.get();
        FSSpec spec{};
        c.answer();
        const OSErr result = PromptAndLoadImage(world, spec);
        EXPECT_EQ(result == noErr, c.swapped);
        if (!c.swapped) {
            EXPECT_EQ(world, old.get());
            EXPECT_EQ(keying_test::getPixel(world, 0, 0).g, keying_test::getPixel(old.get(), 0, 0).g)
                << "the old image is whole";
            continue;
        }
        // Without this the owner would dispose of the same image a second time at the end of the
        // pass.
        old.release(); // disposed by the load
        Rect bounds{};
        GetPortBounds(world, &bounds);
        EXPECT_EQ(bounds.right, 60);
        // After a successful load the new image belongs to the caller, and no owner object holds
        // it here.
        myDisposeGWorld(world);
    }
}

TEST_F(ChromaKeyEditorTest, TheStandAloneEditorKeysTwoFilesAndAFailedReadKeepsItsKey) {
    TempDir temp;
    // Takes the image over, so that it is disposed of as soon as the file is written, and returns
    // the path for the dialog queue.
    auto write = [&](vorn::tOwnedOffscreen world, const char* name) {
        const std::filesystem::path file = temp.path() / name;
        EXPECT_EQ(writeGWorldToImageFile(world.get(), file, kFileTypePNG, 72), noErr);
        return file;
    };
    const auto portrait = write(keying_test::greenScreen(320, 240), "portrait.png");
    const auto scene = write(keying_test::background(320, 240), "scene.png");
    TChromaKeyWindow* editor = TestChromaKey();
    ASSERT_NE(editor, nullptr);
    vorn::test::CWindowKit kit(*editor);
    // The answer has to be queued before the click, because the click itself asks for the file.
    THeadlessFileDialogs::shared().queueChoice(portrait);
    kit.click(fourCC("butf"));
    // With a foreground but no background the editor refuses to start keying and says what is
    // missing.
    kit.click(fourCC("init"));
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{kSelectBackgroundFirst});
    THeadlessFileDialogs::shared().queueChoice(scene);
    kit.click(fourCC("butb"));
    TChromaKeyView& view = *editor->GetKeyView();
    sampleOn(kit, kComp, {4, 4}, {4, 4});
    const keying_test::tRGB keyed = keying_test::getPixel(view.GetOutput(), 10, 10);
    const keying_test::tRGB scenePixel = keying_test::getPixel(view.GetBackground(), 10, 10);
    // The sample at 4, 4 keys out the backdrop, so the scene should come through at 10, 10. The
    // slack of 12 allows for a key that is not perfectly transparent.
    EXPECT_NEAR(keyed.b, scenePixel.b, 12) << "the backdrop shows the scene";
    // A file that cannot be read: the foreground and its key stay usable.
    std::ofstream(temp.path() / "broken.png") << "not a picture";
    // The pointer is compared, not the pixels, so that even an equal copy put in its place would
    // be noticed.
    const GWorldPtr foreground = view.GetForeground();
    THeadlessFileDialogs::shared().queueChoice(temp.path() / "broken.png");
    kit.click(fourCC("butf"));
    EXPECT_EQ(view.GetForeground(), foreground);
    EXPECT_EQ(view.GetManager()->GetFGGWorldPtr(), foreground);
    // Draws again with the key that was there before the failed read; the result must be the same
    // to the value.
    kit.click(fourCC("draw"));
    EXPECT_EQ(keying_test::getPixel(view.GetOutput(), 10, 10).b, keyed.b);
    kit.screenshot("chroma-key-editor-standalone");
    editor->Close();
    vorn::test::runPostedCommands();
}

// Refresh shows a quick reduced key before the whole one when the picture is large: 1600 by 1200
// gets it, 640 by 480 does not. Either way exactly one whole key must follow.
TEST_F(ChromaKeyEditorTest, ALargePictureShowsAReducedKeyFirstAndThenTheWholeKey) {
    struct tCase {
        const char* name;
        int width, height;
        int reducedShown;
    };
    const tCase cases[] = {
        {"large", 1600, 1200, 1},
        {"small", 640, 480, 0},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        TChromaKeyWindow* editor = TestChromaKey();
        ASSERT_NE(editor, nullptr);
        TChromaKeyView& view = *editor->GetKeyView();
        // With release() these images are left to the view; nothing in the test disposes of them.
        view.SetFGImagePtr(keying_test::greenScreen(c.width, c.height).release(), false);
        view.SetBGImagePtr(keying_test::background(c.width, c.height).release(), false);
        ASSERT_TRUE(view.GetManager()->Reshape(SInt16(5), SInt16(5), true));
        // Setting up the view may already have shown keys, so only the increase over these counts
        // is checked.
        const int reduced = view.Preview().CountReducedShown(), whole = view.Preview().CountWholeShown();
        view.Refresh(false);
        EXPECT_EQ(view.Preview().CountReducedShown() - reduced, c.reducedShown);
        EXPECT_EQ(view.Preview().CountWholeShown() - whole, 1);
        // The whole key is the manager's own, whatever was shown before it.
        vorn::tOwnedOffscreen fg = keying_test::greenScreen(c.width, c.height);
        vorn::tOwnedOffscreen bg = keying_test::background(c.width, c.height);
        vorn::tOwnedOffscreen out = keying_test::newWorld(c.width, c.height);
        // A second manager renders the same images with the same key and no preview, as the
        // reference. It is declared after its three worlds, so it is destroyed before the images
        // it points to.
        TKeyerMgr2 alone;
        alone.SetFGGWorldPtr(fg.get()), alone.SetBGGWorldPtr(bg.get()), alone.SetOutGWorldPtr(out.get());
        ASSERT_EQ(alone.Initialize(), 0);
        alone.SetParameters(*view.GetManager()->GetParameters());
        ASSERT_EQ(alone.DisplayImage(), noErr);
        // Near one corner, the middle and near the opposite corner, which is 1598, 1193 for the
        // large picture. Exact equality would reveal pixels left over from the reduced key.
        for (QPoint p : {QPoint(3, 3), QPoint(c.width / 2, c.height / 2), QPoint(c.width - 2, c.height - 7)}) {
            const keying_test::tRGB a = keying_test::getPixel(view.GetOutput(), p.x(), p.y());
            const keying_test::tRGB b = keying_test::getPixel(out.get(), p.x(), p.y());
            EXPECT_EQ((std::array<int, 3>{a.r, a.g, a.b}), (std::array<int, 3>{b.r, b.g, b.b}));
        }
        editor->Close();
        vorn::test::runPostedCommands();
    }
}

// The composite of a picture larger than its pane makes only the part in sight, scrolling makes
// only what comes into sight, and what it shows is the output scaled as the plain way scales it.
TEST_F(ChromaKeyEditorTest, TheCompositeMakesOnlyThePartInSightAndShowsTheOutputScaled) {
    TChromaKeyWindow* editor = TestChromaKey();
    ASSERT_NE(editor, nullptr);
    vorn::test::CWindowKit kit(*editor);
    TChromaKeyView& view = *editor->GetKeyView();
    view.SetFGImagePtr(keying_test::greenScreen(1600, 1200).release(), false);
    view.SetBGImagePtr(keying_test::background(1600, 1200).release(), false);
    ASSERT_TRUE(view.GetManager()->Reshape(SInt16(5), SInt16(5), true));
    // One step out halves 1600 by 1200 to the 800 by 600 expected below.
    zoomBy(kit, -1);
    view.Refresh(false);
    vorn::test::processEvents();
    auto& composite = dynamic_cast<TKeyPicture&>(kit.view(kComp));
    QWidget* shown = widgetOf(composite);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->size(), QSize(800, 600));
    const QRect inSight = shown->visibleRegion().boundingRect();
    ASSERT_FALSE(inSight.isEmpty());
    // If the whole widget were in sight, the limit on the pixels made would hold even for a
    // composite that makes everything.
    ASSERT_LT(inSight.width() * inSight.height(), 800 * 600);
    EXPECT_GT(composite.CountPixelsMade(), 0);
    EXPECT_LE(composite.CountPixelsMade(), long(inSight.width()) * inSight.height());

    // The composite is the scroll area's widget, inside its viewport.
    auto* area = shown->parentWidget() ? qobject_cast<QScrollArea*>(shown->parentWidget()->parentWidget()) : nullptr;
    ASSERT_NE(area, nullptr);
    const long before = composite.CountPixelsMade();
    // The bar needs more than 40 of range, or the scroll below would be cut short and bring in a
    // narrower strip.
    ASSERT_GT(area->horizontalScrollBar()->maximum(), 40);
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + 40);
    vorn::test::processEvents();
    EXPECT_GT(composite.CountPixelsMade(), before);
    // Scrolling by 40 uncovers a strip 40 wide. With 300 rows in sight at most 12000 new pixels
    // may be made, so the part already shown must be reused.
    EXPECT_LE(composite.CountPixelsMade() - before, 40L * inSight.height());

    // What is in sight (a widget draws no more, also when grabbed).
    const QImage plain = offscreenToImage(view.GetOutput()).scaled(800, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage grabbed = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(grabbed.size(), plain.size());
    // Read again after the scroll: the region is in the widget's own coordinates, so its left edge
    // has moved to at least 40.
    const QRect scrolled = shown->visibleRegion().boundingRect();
    ASSERT_GE(scrolled.left(), 40);
    // Holds the largest difference in a colour channel over every third pixel in both directions.
    // A difference of 1 is allowed for rounding between the two ways of scaling.
    int most = 0;
    for (int y = scrolled.top(); y <= scrolled.bottom(); y += 3)
        for (int x = scrolled.left(); x <= scrolled.right(); x += 3) {
            const QRgb a = grabbed.pixel(x, y), b = plain.pixel(x, y);
            most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(most, 1);
    editor->Close();
    vorn::test::runPostedCommands();
}

TEST_F(ChromaKeyEditorTest, ScreenshotsOfTheEditorWithAKeyedPicture) {
    OpenNodeEditor(kKeySelectBackground);
    sampleOn(*fKit, kComp, {6, 6}, {6, 6});
    fKit->screenshot("chroma-key-editor");
    fKit->click(fourCC("radb"));
    fKit->screenshot("chroma-key-editor-matte");
    fKit->click(fourCC("rad2"));
    // The button stays down across the two moves so that the screenshot catches the rectangle
    // while it is being dragged; the release follows only after it.
    fKit->press(kComp, {20, 20});
    fKit->moveMouse(kComp, {120, 90});
    fKit->moveMouse(kComp, {200, 160});
    fKit->screenshot("chroma-key-editor-dragging");
    fKit->release(kComp, {200, 160});
}

} // namespace
