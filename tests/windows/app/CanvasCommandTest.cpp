// The command that edits the current canvas reaches the canvas edit window through the
// application's dispatch.

#include "support/StationOnDisplay.h"

#include "app/CommandDispatch.h"
#include "windows/app/StationWindowsOnScreen.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "settings/CanvasModel.h"
#include "support/WindowTestKit.h"

#include <QTimer>

namespace {

// Makes a canvas of its own the current one, drives the window the command opens from a zero
// timer, then checks what the window showed and what it wrote back.
class CanvasCommand : public StationOnDisplayFixture<> {
protected:
    void SetUp() override {
        StationOnDisplayFixture::SetUp();
        fPreviousCanvas = getCurrentCanvas();
    }
    void TearDown() override {
        // The test's canvas is a local already gone by now, so the current canvas must stop
        // pointing at it.
        SetCurrentCanvas(fPreviousCanvas);
        StationOnDisplayFixture::TearDown();
    }

    tNewCanvasSizesVersion14* fPreviousCanvas = nullptr;
};

TEST_F(CanvasCommand, EditsTheCurrentCanvas) {
    tNewCanvasSizesVersion14 canvas;
    InitializeCanvasStructVersion14(&canvas, 300);
    canvas.inUse = 1;
    canvas.name = Str31("Passport");
    SetCurrentCanvas(&canvas);
    std::string shownName;
    // Queued before the command, because the window poses modally: the timer fires inside its
    // event loop.
    QTimer::singleShot(0, [&shownName] {
        TWindow* window = frontWindow();
        ASSERT_NE(window, nullptr);
        if (auto* name = findSubViewAs<TStaticText>(*window, fourCC("cnam")))
            shownName = name->GetText();
        if (auto* resolution = findSubViewAs<TEditText>(*window, fourCC("dpi ")))
            resolution->SetText("200");
        if (auto* box = findSubViewAs<TCheckBox>(*window, fourCC("svpr")))
            box->SetOn(false);
        if (auto* ok = findSubViewAs<TButton>(*window, fourCC("ok  ")))
            ok->Press();
        // Still posing means OK did not end it; closing lets the command return instead of hanging
        // the test.
        if (isPosingModally(*window))
            widgetOf(*window)->close();
    });
    fApplication->HandleEvent([&] { fApplication->DoMenuCommand(cEditCurrentCanvas); });
    EXPECT_EQ(shownName, "Passport");
    // 200 is the text typed above, so OK must write into this very struct.
    EXPECT_EQ(canvas.resolution, 200);
}

} // namespace
