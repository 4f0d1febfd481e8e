#pragma once
// The print sitting of three JPEGs with packages 1 ("Single": one Wallet) and 2 ("Family": two
// Wallets and one Large), a chroma-key template "Pair" of two image slots in the chroma-key
// templates folder "Studio", the drop page's classes, the surroundings of floating windows and
// an application for posted commands. Alerts answer their first item and are recorded, messages
// shown as alerts; the chroma-key records the nodes save are kept by image name.

// Before any Qt header, which makes `slots` a keyword of its own.
#include "printing/request/PackageOrderFixture.h"

#include "droppage/DropImageKeying.h"
#include "windows/droppage/ChromaKeyOrderWindow.h"
#include "windows/droppage/DropPageViewClasses.h"
#include "windows/droppage/SavedCKRecords.h"
#include "windows/droppage/TwoSlotPageFixture.h"
#include "platform/framework/Application.h"
#include "windows/framework/ViewClasses.h"
#include "support/RecordingAlerts.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/UserMessages.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class CKOrderFixture : public PackageOrderFixture {
protected:
    void SetUp() override {
        // First: the packages are kept in the user defaults the surroundings put in memory.
        fSurroundings.emplace();
        PackageOrderFixture::SetUp();
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerDropPageViewClasses();
        gTemplateFSSpec2 = folderForm("App/CK Templates");
        fInstallations.Install(gChromaKeyTemplateFolderNameSource,
                               ChromaKeyTemplateFolderNameSource([] { return Str255("Studio"); }));
        fInstallations.Install(gMessageSettingSource, [] { return short(1); });
        fInstallations.Install(vorn::gDropKeyingStore, static_cast<vorn::MDropKeyingStore*>(&fRecords));
        tTemplateLayout layout = letterPage();
        layout.objects.push_back(TImageObject::New(pointsRect(36, 36, 396, 288)));
        layout.objects.push_back(TImageObject::New(pointsRect(36, 324, 396, 576)));
        const tBytes bytes = writtenTemplate(layout);
        writeFile("App/CK Templates/Studio/Pair", std::string(bytes.begin(), bytes.end()));
        fPair.name.assign("Pair");
        fAlerts.emplace();
    }
    void TearDown() override {
        fKit.reset();
        if (T_NUPCKViewWindow* window = openedChromaKeyOrderWindow())
            window->Close();
        vorn::test::runPostedCommands();
        vorn::test::forgetPosedActs();
        fAlerts.reset();
        PackageOrderFixture::TearDown();
        fSurroundings.reset();
    }

    // The order window over the sitting's three images, driven by the kit.
    T_NUPCKViewWindow& openOrderWindow() {
        T_NUPCKViewWindow* window = openChromaKeyOrderWindow(fPair);
        EXPECT_NE(window, nullptr);
        fKit = std::make_unique<vorn::test::CWindowKit>(*window);
        vorn::test::processEvents();
        return *window;
    }
    int alertsShown(short alertID) const {
        return int(std::count(fAlerts->fAlertIDs.begin(), fAlerts->fAlertIDs.end(), alertID));
    }

    FSSpec fPair;
    CRecordStore fRecords;
    TApplication fApplication;
    std::optional<CToolWindowSurroundings> fSurroundings;
    std::optional<CRecordingAlerts> fAlerts;
    std::unique_ptr<vorn::test::CWindowKit> fKit;
};
