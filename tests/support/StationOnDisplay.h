#pragma once
// A photo station started with its windows on the offscreen display: the station fixture's
// temporary folders, the station's windows installed, messages shown rather than logged, and the
// application through its start and its first commands (the main window is open). The test
// chooses the application's class (one that records its commands) and may start it with other
// options (settings to import). A feature the operator reaches is proved through the operator
// session instead (OperatorSession.h), which runs the program's own application and wiring.

#include "app/RecordingStationApplication.h"
#include "app/StationFixture.h"

#include "windows/app/StationWindowsOnScreen.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/UserMessages.h"

#include <gtest/gtest.h>

#include <memory>

template <class Application = TRecordingStationApplication> class StationOnDisplayFixture : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        vorn::test::ensureWidgetApplication();
        fInstallations.Install(gStationWindows, static_cast<MStationWindows*>(&fWindows));
        // Messages shown, not logged, whatever the station's settings say.
        fInstallations.Install(gMessageSettingSource, [] { return short(1); });
        InstallBeforeStart();
        StartApplication();
    }
    void TearDown() override {
        fApplication.reset();
        fInstallations.Restore();
        THeadlessAlerts::shared().clearAnswers();
        StationFixture::TearDown();
    }

    virtual tStartupOptions StartupOptions() { return options(); }
    // What the test puts in place of the program's own before the station starts (windows,
    // displays); installed through fInstallations, restored at the end.
    virtual void InstallBeforeStart() {}
    // What the test hands the application before it starts (files to open after the start).
    virtual void PrepareApplication(Application&) {}

    // Starts the application (again, after a test reset it) up to its main window.
    void StartApplication() {
        fApplication = std::make_unique<Application>(StartupOptions());
        PrepareApplication(*fApplication);
        fApplication->HandleEvent([&] { fApplication->DoInitialState(); });
        ASSERT_EQ(fApplication->StartupResult(), tStartupResult::started);
        fApplication->RunUntilIdle();
        ASSERT_NE(fWindows.MainWindow(), nullptr);
    }

    TStationWindowsOnScreen fWindows;
    vorn::CInstallations fInstallations;
    std::unique_ptr<Application> fApplication;
};
