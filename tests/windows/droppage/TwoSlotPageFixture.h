#pragma once
// Two slots side by side, the second turned freely by 20 degrees ("Two Slots"), on a page in a
// window of its own that carries the review window's page-mode popup and template button, which
// the keying tool windows hide and show. The tool windows are placed on the screen's display and
// remember where they were hidden; the tab chosen last and the alerts are put back afterwards.

#include "windows/droppage/AllToolsWindow.h"
#include "windows/droppage/ChromaKeyToolWindow.h"

#include "windows/droppage/DropPageWindow.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateFile.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/framework/Application.h"
#include "platform/framework/Displays.h"
#include "platform/framework/FloatWindows.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewResources.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <memory>
#include <string>

#include <optional>

// What the keying tool windows need around them: the screen's displays to be placed on, user
// defaults in memory where they remember where they were hidden, the floating windows' handler
// and headless alerts; the tab chosen last is put back afterwards.
class CToolWindowSurroundings {
public:
    CToolWindowSurroundings() {
        THeadlessAlerts::shared().reset();
        fPreviousDefaults = setUserDefaultsBackend(&fDefaults);
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fDisplays));
        fInstallations.Install(gFloatWindowHandler, &fFloatWindows);
    }
    ~CToolWindowSurroundings() {
        gLastTab = fLastTab;
        fInstallations.Restore();
        setUserDefaultsBackend(fPreviousDefaults);
        THeadlessAlerts::shared().reset();
    }
    CToolWindowSurroundings(const CToolWindowSurroundings&) = delete;
    CToolWindowSurroundings& operator=(const CToolWindowSurroundings&) = delete;
    vorn::CInstallations& Installations() { return fInstallations; }

private:
    SInt16 fLastTab = gLastTab;
    CMemoryUserDefaultsBackend fDefaults;
    MUserDefaultsBackend* fPreviousDefaults = nullptr;
    TScreenDisplays fDisplays;
    TFloatWindowHandler fFloatWindows;
    vorn::CInstallations fInstallations;
};

class TwoSlotPageTest : public DropPageFolderTest {
protected:
    // The page, fed by `sitting` and `pictures`, in a window named `identifier`.
    void openTwoSlotPage(const std::string& identifier, vorn::MDropSitting& sitting, vorn::MDropPictureSource& pictures) {
        tTemplateLayout layout;
        layout.pageWidth = 504;
        layout.pageHeight = 288;
        layout.inchWidth = 7;
        layout.inchHeight = 4;
        for (int i = 0; i < 2; ++i) {
            auto slot = TImageObject::New(pointsRect(36, 36 + i * 234, 252, 234 + i * 234));
            slot->fResizeMode = 1;
            if (i == 1) {
                slot->fFreeAngle = 1;
                slot->fAngle = 20;
                slot->fAngleDirection = 2;
            }
            layout.objects.push_back(std::move(slot));
        }
        const tBytes bytes = writtenTemplate(layout);
        writeFile("App/Templates/Two Slots", std::string(bytes.begin(), bytes.end()));
        fSurroundings.emplace();

        const std::string window =
            "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"" + identifier + "\">"
            "<property name=\"windowTitle\"><string>Page</string></property><layout class=\"QVBoxLayout\">"
            "<item><widget class=\"QComboBox\" name=\"pmod\"><item><property name=\"text\"><string>Page</string></property></item></widget></item>"
            "<item><widget class=\"QPushButton\" name=\"chtm\"><property name=\"text\"><string>Template</string></property></widget></item>"
            "<item><widget class=\"QWidget\" name=\"view\"><property name=\"vornClass\" stdset=\"0\"><string>TDropView</string></property>"
            "<property name=\"minimumSize\"><size><width>600</width><height>320</height></size></property></widget></item>"
            "</layout></widget></ui>";
        fKit = std::make_unique<vorn::test::CWindowKit>(NewWindowFromDesigner(window.c_str()));
        fPage = &fKit->viewAs<TDropView>(kDropViewId);
        fPage->SetSources(sitting, pictures);
        FSSpec file;
        file.name.assign("Two Slots");
        ASSERT_EQ(fPage->DrawViews(file), noErr);
        fPage->GetPage().fFirstDragDone = true;
        vorn::test::processEvents();
    }
    void TearDown() override {
        fKit.reset();
        fSurroundings.reset();
        FolderTreeTest::TearDown();
    }

    TDropPreviewImage& node(int index) { return dropNodeView(*fPage, index); }
    // Shows the image at `position` in the node (none: the node keeps what it shows) and edits
    // the node in the page mode given, in the keying tool window of that mode.
    TNewCKToolWindow& editNode(int index, short mode, short position, bool keyed = false) {
        fPage->SetWindowMode(mode);
        if (position > 0)
            fPage->GetPage().ShowImage(node(index).GetNode(), position);
        node(index).GetPicture().SetDoComposite(keyed);
        node(index).Select();
        node(index).StartEdit();
        vorn::test::processEvents();
        auto* tools = dynamic_cast<TNewCKToolWindow*>(
            findWindowByIdentifier(mode == kChromaKeyTemplatePageMode ? kAllToolsWindowId : kChromaKeyToolWindowId));
        EXPECT_NE(tools, nullptr) << "no keying tool window opened";
        return *tools;
    }

    std::optional<CToolWindowSurroundings> fSurroundings;
    TApplication fApplication;
    std::unique_ptr<vorn::test::CWindowKit> fKit;
    TDropView* fPage = nullptr;
};
