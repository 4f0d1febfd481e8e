#pragma once
// Vorn-Processor's application over a spool folder of the test's, with its window open on the
// display, as the program starts with `--spool-folder`: the job loop made and paused, the window
// driven through the window test kit. The spooler's settings must be in force first
// (SpoolerSettingsFixture.h).

#include "spooler/app/SpoolerApplication.h"
#include "spooler/app/SpoolerCommands.h"
#include "spooler/app/SpoolerStartup.h"
#include "spooler/loop/JobLoopFolders.h"
#include "windows/spooler/BackgroundPrintWindow.h"
#include "windows/spooler/SpoolerPreferencesWindow.h"
#include "windows/spooler/SpoolerWindowsOnScreen.h"
#include "spooler/settings/SpoolerSettingsStore.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class CSpoolerOnDisplay {
public:
    // `askToEmpty` answers before a folder is emptied (the spooler's alert when none). Fails the
    // test when the spool tree cannot be made or the job loop is missing.
    explicit CSpoolerOnDisplay(const std::filesystem::path& spoolFolder, tEmptyFolderQuestion askToEmpty = {}) {
        vorn::test::ensureWidgetApplication();
        myNewReadPreferences();
        getMyPrintServerPrefs()->spoolerQueueAutoStart = 0;
        getMyPrintServerPrefs()->spoolerWord218 = 0;
        myNewSavePreferences();
        std::filesystem::create_directories(spoolFolder);
        EXPECT_TRUE(makeSpoolTree(spoolFolder));
        fSession.spoolFolder = spoolFolder;
        fSession.folders = jobLoopFolders(spoolFolder, *getMyPrintServerPrefs(), true);
        registerSpoolerViewClasses();
        TSpoolerApplication::tHooks hooks;
        hooks.windows = &fWindows;
        if (askToEmpty)
            hooks.askToEmpty = std::move(askToEmpty);
        fApplication = std::make_unique<TSpoolerApplication>(fSession, hooks);
        fApplication->DoInitialState();
        fApplication->RunUntilIdle();
        EXPECT_NE(fApplication->JobLoop(), nullptr) << "command 1101 made the job loop";
        fKit = std::make_unique<vorn::test::CWindowKit>(openSpoolerWindow());
    }
    ~CSpoolerOnDisplay() {
        fKit.reset();
        fApplication.reset();
    }
    CSpoolerOnDisplay(const CSpoolerOnDisplay&) = delete;
    CSpoolerOnDisplay& operator=(const CSpoolerOnDisplay&) = delete;

    TSpoolerApplication& application() { return *fApplication; }
    tSpoolerSession& session() { return fSession; }
    vorn::test::CWindowKit& kit() { return *fKit; }
    TBackgroundPrintWindow& window() { return dynamic_cast<TBackgroundPrintWindow&>(fKit->window()); }

private:
    tSpoolerSession fSession;
    CSpoolerWindowsOnScreen fWindows;
    std::unique_ptr<TSpoolerApplication> fApplication;
    std::unique_ptr<vorn::test::CWindowKit> fKit;
};
