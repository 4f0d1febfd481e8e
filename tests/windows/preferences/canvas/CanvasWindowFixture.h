#pragma once
// The world of the canvas windows' tests: the folder tree (with a templates folder), one printer
// type's canvas table put back after each test, the settings store in memory with the canvas
// records registered, and the widgets with the canvas windows' classes.

#include "SampleCanvas.h"
#include "demo/DemoFiles.h"
#include "demo/DemoTemplates.h"
#include "layout/files/LayoutVersions.h"
#include "layout/files/TemplateSaving.h"
#include "layout/objects/PageObjects.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/framework/Views.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "settings/CanvasModel.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsRegistry.h"
#include "windows/preferences/canvas/CanvasViewClasses.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FolderTreeFixture.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

class CanvasWindowTest : public FolderTreeTest {
protected:
    static constexpr SInt16 kType = 7;

    void SetUp() override {
        FolderTreeTest::SetUp();
        vorn::test::ensureWidgetApplication();
        registerCanvasViewClasses();
        std::copy_n(canvasTableOf(kType), kCanvasSlotCount, fTable.begin());
        std::copy(std::begin(gUsePrinter), std::end(gUsePrinter), fUse.begin());
        fPrinterType = getMyPrinterType();
        fCanvasNumber = getCurrentCanvasNumber();
        fCanvasSize = gCanvasSize;
        fCurrentCanvas = getCurrentCanvas();
        fOldBackend = setUserDefaultsBackend(&fBackend);
        clearSettingsRegistry();
        registerCanvasSettings();
        clearAllCanvasChanged();
        gTemplateFSSpec = folderForm("Templates");
        for (tNewCanvasSizesVersion14& slot : table())
            slot = tNewCanvasSizesVersion14{};
        setUsePrinterFactoryValues();
        setMyPrinterType(kType);
    }

    void TearDown() override {
        clearSettingsRegistry();
        setUserDefaultsBackend(fOldBackend);
        std::copy(fTable.begin(), fTable.end(), canvasTableOf(kType));
        std::copy(fUse.begin(), fUse.end(), gUsePrinter);
        setMyPrinterType(fPrinterType);
        setCurrentCanvasNumber(fCanvasNumber);
        gCanvasSize = fCanvasSize;
        SetCurrentCanvas(fCurrentCanvas);
        clearAllCanvasChanged();
        FolderTreeTest::TearDown();
    }

    static std::span<tNewCanvasSizesVersion14, kCanvasSlotCount> table() {
        return std::span<tNewCanvasSizesVersion14, kCanvasSlotCount>(canvasTableOf(kType), kCanvasSlotCount);
    }

    // Writes a template into the templates folder under the name, thumbnail included: the two-up
    // demo page on a coloured background, so its thumbnail shows.
    void writeTemplate(const char* name) {
        tTemplateLayout layout = demoTemplateLayout(demoCanvases()[0]);
        auto background =
            TBackColorObject::New(CLongRect_AC{0, 0, IntToFixed(layout.pageHeight), IntToFixed(layout.pageWidth)});
        background->fColor = RGBColor{0x3000, 0x6000, 0xA000};
        background->SetConstants();
        layout.objects.insert(layout.objects.begin(), std::move(background));
        layout.untitled = false;
        layout.version = kNewLayoutVersion;
        FSSpec file;
        ASSERT_EQ(specInFolder(disk() / "Templates", name, &file), fnfErr);
        bool changed = true;
        ASSERT_EQ(doSave(layout, changed, file, nullptr), noErr);
    }

    CMemoryUserDefaultsBackend fBackend;

private:
    std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> fTable{};
    std::array<UInt8, kUsePrinterFlagCount> fUse{};
    SInt16 fPrinterType = 0;
    SInt16 fCanvasNumber = 0;
    SInt16 fCanvasSize = 0;
    tNewCanvasSizesVersion14* fCurrentCanvas = nullptr;
    MUserDefaultsBackend* fOldBackend = nullptr;
};

// Acts on the window that poses modally next, once it poses. A window the action leaves posing
// is closed (a cancel), so that a test never hangs on it.
inline void whenNextWindowPoses(std::function<void(TWindow&)> act) {
    QTimer::singleShot(0, [act] {
        TWindow* window = frontWindow();
        if (!window)
            return;
        act(*window);
        if (isPosingModally(*window))
            if (QWidget* top = widgetOf(*window))
                top->close();
    });
}

template <class View> View& viewIn(TView& root, const char (&identifier)[5]) {
    auto* view = findSubViewAs<View>(root, fourCC(identifier));
    if (!view)
        throw std::runtime_error(std::string("no view ") + identifier);
    return *view;
}

inline void pressButton(TWindow& window, const char (&identifier)[5]) { viewIn<TButton>(window, identifier).Press(); }
