#pragma once
// The editor windows over a small green-screen portrait: the fixture registers the classes,
// keeps the keying values and the defaults store as it found them, and opens the node editor
// (2122) on a node manager of its own.

#include "chromakey/ChromaKeyDefaults.h"
#include "chromakey/KeyingImages.h"
#include "windows/chromakey/ChromaKeyView.h"
#include "windows/chromakey/ChromaKeyViewClasses.h"
#include "windows/chromakey/ChromaKeyWindow.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/framework/Application.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/ViewClasses.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace keyeditor_test {

inline std::vector<unsigned char> bytesOf(const fixcoef& block) { return fixcoefStoredBytes(block); }

class ChromaKeyEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerChromaKeyViewClasses();
        THeadlessFileDialogs::shared().reset();
        fOldBackend = setUserDefaultsBackend(&fBackend);
        resetSysBeepCount();
    }
    void TearDown() override {
        fKit.reset();
        // The editors close and are freed by their own posted commands.
        for (TWindow* window : windowsFrontToBack())
            if (dynamic_cast<TChromaKeyWindow*>(window))
                window->Close();
        vorn::test::runPostedCommands();
        setUserDefaultsBackend(fOldBackend);
        gDefocusValue = fDefocus, gInwardFlag = fInward, gShrinkValue = fShrink;
        gExclusionMaskRect = fExclusionMask;
        THeadlessFileDialogs::shared().reset();
    }

    // The node: a portrait keyed onto its background by a manager that sampled the backdrop.
    void MakeNode(int width = 320, int height = 240) {
        fNodeForeground = keying_test::greenScreen(width, height);
        fNodeBackground = keying_test::background(width, height);
        fNodeOutput = keying_test::newWorld(width, height);
        fNodeManager = std::make_unique<TKeyerMgr2>();
        fNodeManager->SetFGGWorldPtr(fNodeForeground.get());
        fNodeManager->SetBGGWorldPtr(fNodeBackground.get());
        fNodeManager->SetOutGWorldPtr(fNodeOutput.get());
        ASSERT_EQ(fNodeManager->Initialize(), 0);
        ASSERT_TRUE(fNodeManager->Reshape(SInt16(4), SInt16(4), true));
        // A node shows its key: the manager has rendered it.
        ASSERT_EQ(fNodeManager->DisplayImage(), noErr);
    }

    // The node editor on a copy of the node's foreground, in operation mode `mode`.
    TChromaKeyView& OpenNodeEditor(short mode = 0) {
        if (!fNodeManager)
            MakeNode();
        GWorldPtr copy = myDuplicateGWorld(fNodeForeground.get());
        fEditor = TestChromaKey2(copy, fNodeBackground.get(), fNodeManager.get(), &fNodeView, mode);
        EXPECT_NE(fEditor, nullptr);
        fKit = std::make_unique<vorn::test::CWindowKit>(*fEditor);
        vorn::test::processEvents();
        return *fEditor->GetKeyView();
    }

    // Closes the node editor; it is freed by the command its closing posts.
    void CloseEditor() {
        fKit.reset();
        if (fEditor)
            fEditor->Close();
        fEditor = nullptr;
        vorn::test::runPostedCommands();
    }

    TApplication fApplication;
    ShownMessages fMessages;
    CMemoryUserDefaultsBackend fBackend;
    TView fNodeView{fourCC("pict")};
    vorn::tOwnedOffscreen fNodeForeground;
    vorn::tOwnedOffscreen fNodeBackground;
    vorn::tOwnedOffscreen fNodeOutput;
    std::unique_ptr<TKeyerMgr2> fNodeManager;
    TChromaKeyWindow* fEditor = nullptr;
    std::unique_ptr<vorn::test::CWindowKit> fKit;

private:
    MUserDefaultsBackend* fOldBackend = nullptr;
    SInt16 fDefocus = gDefocusValue;
    SInt16 fInward = gInwardFlag;
    float fShrink = gShrinkValue;
    tJunkMaskStructure fExclusionMask = gExclusionMaskRect;
};

} // namespace keyeditor_test
