#pragma once
// A photo station started on a temporary data folder and settings folder with the station's
// wiring: the commands it posts recorded, its messages recorded (ShownMessages.h), and every
// global the start sets put back when the test ends.

#include "app/CommandPoster.h"
#include "app/FolderTree.h"
#include "app/PhotoStation.h"
#include "app/StationWiring.h"
#include "platform/defaults/DefaultsDomain.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FolderListing.h"
#include "support/StationGlobals.h"
#include "support/TempDir.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ShownMessages.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/ApplicationFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TRecordingPoster : public MCommandPoster {
public:
    void PostMenuCommand(long command, long delay) override {
        fCommands.push_back(command);
        fDelays.push_back(delay);
    }
    std::vector<long> fCommands;
    std::vector<long> fDelays;
};

class StationFixture : public testing::Test {
protected:
    void SetUp() override {
        fMessages = std::make_unique<ShownMessages>();
        // The station's services over the recorded messages, as vorn-x installs them.
        fWiring = std::make_unique<CStationWiring>();
        // The layers' diagnostics take the message path, as the programs' wirings install it.
        fDiagnostics.Install(gDiagnosticSink, takeDiagnostic);
        fRoot = std::filesystem::canonical(fTemp.path());
        fData = fRoot / "data";
        fConfig = fRoot / "config";
        std::filesystem::create_directories(fData);
        std::filesystem::create_directories(fConfig);
        setDefaultsFolder(fConfig);
        fSavedProgramName = programFileName();
        vorn::forgetFolderListings();
    }
    void TearDown() override {
        fStations.clear();
        fDiagnostics.Restore();
        fWiring.reset();
        fMessages.reset();
        resetStationGlobals(fSavedProgramName);
    }

    tStartupOptions options() const {
        tStartupOptions startup;
        startup.dataFolder = fData;
        return startup;
    }

    // A new station, started; the test's poster records its commands.
    TPhotoStation& startStation(tStartupResult expected = tStartupResult::started) {
        fStations.push_back(std::make_unique<TPhotoStation>());
        EXPECT_EQ(fStations.back()->Start(options(), fPoster), expected);
        return *fStations.back();
    }

    std::filesystem::path settingsFile() const { return fConfig / "vorn-x.plist"; }

    // What the station told the operator: shown, or written to the log file when the settings
    // send messages there.
    std::string toldTheOperator() const {
        std::string told;
        for (const std::string& text : fMessages->texts())
            told += text + "\n";
        return told + readFileText(vorn::logFilePath(vorn::LogKind::main));
    }

    TempDir fTemp;
    std::unique_ptr<ShownMessages> fMessages;
    std::unique_ptr<CStationWiring> fWiring;
    std::filesystem::path fRoot;
    std::filesystem::path fData;
    std::filesystem::path fConfig;
    TRecordingPoster fPoster;
    std::vector<std::unique_ptr<TPhotoStation>> fStations;

private:
    vorn::CInstallations fDiagnostics;
    std::string fSavedProgramName;
};
