// The settings and packages export and import commands (1130, 1131, 1216, 1217) through their
// file dialogs: a setting other than the factory's goes out to a file and comes back from it
// after the store lost it; a cancelled dialog writes and loads nothing.

#include "app/RecordingStationApplication.h"
#include "app/StationFixture.h"

#include "app/CommandDispatch.h"
#include "platform/framework/FileDialogs.h"
#include "preferences/general/DatabaseSettings.h"
#include "settings/Packages.h"
#include "settings/SettingsExchange.h"
#include "settings/SettingsPasses.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// The import test queues item 2 as the answer to alert 1025 and then expects that no quit request
// was left behind.
constexpr short kImportedAlert = 1025;
constexpr short kContinueItem = 2;
constexpr short kPackageNumber = 1;

// Both tests loop over these cases. The stored value is reduced to text so that settings and
// packages, which share no type, go through the same comparisons.
struct tExchangeCase {
    const char* name;
    CommandNumber exportCommand;
    CommandNumber importCommand;
    // Gives the store a value other than the factory's; `other` a second one.
    std::function<void(bool other)> store;
    // The value as the store now holds it, read back as the next start would.
    std::function<std::string()> stored;
};

// Reads the preferences first, so that saving the whole record changes just these two fields. With
// `other` false it keeps comma and 1, with true tab and 0, so the two texts differ in both halves.
void storeDelimiter(bool other) {
    ReadPreferences();
    getMyDatabasePrefs()->fieldDelimiter = other ? kDatabaseDelimiterTab : kDatabaseDelimiterComma;
    getMyDatabasePrefs()->exactMatch = other ? 0 : 1;
    SavePreferences();
}
// Reads again before looking, otherwise the text would show what storeDelimiter left in memory and
// not what was saved.
std::string storedDelimiter() {
    ReadPreferences();
    return std::to_string(getMyDatabasePrefs()->fieldDelimiter) + "/" +
           std::to_string(getMyDatabasePrefs()->exactMatch);
}

// Both variants go to package number 1, so the second replaces the first and an import has to
// bring the first back.
void storePackage(bool other) {
    tPrintPackage package;
    package.name = Str31(other ? "Mini" : "Family Pack");
    package.itemCount = 1;
    package.items[0] = {1, 2, SInt16(other ? 1 : 4), {}};
    package.price = other ? 5.0f : 24.5f;
    ASSERT_TRUE(writePackage(&package, kPackageNumber, true));
}
// Prices 24.5 and 5 are exact in binary, so the text compares reliably: 24.5 becomes "24.500000".
std::string storedPackage() {
    tPrintPackage package;
    // A missing package gives a text of its own, so a lost one fails the comparison instead of
    // reading an unfilled record.
    if (!GetPackage(kPackageNumber, &package))
        return "none";
    return package.name.toUtf8() + "/" + std::to_string(package.items[0].quantity) + "/" +
           std::to_string(package.price);
}

const tExchangeCase kCases[] = {
    {"Settings", cExportSettings, cImportSettings, storeDelimiter, storedDelimiter},
    {"Packages", cExportPackages, cImportPackages, storePackage, storedPackage},
};

class SettingsExchangeCommands : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        fApplication = std::make_unique<TRecordingStationApplication>(options());
        fApplication->HandleEvent([&] { fApplication->DoInitialState(); });
        ASSERT_EQ(fApplication->StartupResult(), tStartupResult::started);
        // Lets the startup's pending work finish before the resets below, so that its dialogs and
        // alerts are not counted as a command's.
        fApplication->RunUntilIdle();
        THeadlessFileDialogs::shared().reset();
        THeadlessAlerts::shared().reset();
        resetSettingsImportQuitRequest();
        // A folder of its own, empty at the start: the cancel test takes any entry in it for a
        // written export.
        fFolder = fRoot / "exchange";
        fs::create_directories(fFolder);
    }
    // The dialogs, alerts and quit request are shared state that outlives the fixture, so they are
    // cleared here too. The application goes before the base fixture takes down what it was
    // started on.
    void TearDown() override {
        THeadlessFileDialogs::shared().reset();
        THeadlessAlerts::shared().reset();
        resetSettingsImportQuitRequest();
        fApplication.reset();
        StationFixture::TearDown();
    }
    // Runs the command inside HandleEvent, as the startup does. The tests check the outcome as
    // soon as it returns, with no idle pass between.
    void command(CommandNumber number) {
        fApplication->HandleEvent([&] { fApplication->DoMenuCommand(number); });
    }

    std::unique_ptr<TRecordingStationApplication> fApplication;
    fs::path fFolder;
};

TEST_F(SettingsExchangeCommands, AValueGoesOutAndComesBackThroughTheDialogs) {
    for (const tExchangeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path file = fFolder / (std::string(c.name) + " export.plist");
        c.store(false);
        const std::string exported = c.stored();

        // The choice is queued before the command, which finds its answer waiting when it opens
        // the dialog.
        THeadlessFileDialogs::shared().queueChoice(file);
        command(c.exportCommand);
        ASSERT_TRUE(fs::is_regular_file(file));
        // Exactly one request holds in the second case too, because each pass ends by resetting
        // the dialogs.
        ASSERT_EQ(THeadlessFileDialogs::shared().saveRequests().size(), 1u);
        EXPECT_EQ(THeadlessFileDialogs::shared().saveRequests().front().requiredExtension, "plist");

        c.store(true);
        // Proves the store really changed; without this the comparison after the import could pass
        // with nothing loaded.
        ASSERT_NE(c.stored(), exported);
        THeadlessAlerts::shared().queueAnswer(kImportedAlert, kContinueItem);
        THeadlessFileDialogs::shared().queueChoice(file);
        command(c.importCommand);
        EXPECT_EQ(c.stored(), exported);
        EXPECT_FALSE(settingsImportQuitRequested());
        THeadlessFileDialogs::shared().reset();
        THeadlessAlerts::shared().reset();
    }
}

TEST_F(SettingsExchangeCommands, ACancelledDialogWritesAndLoadsNothing) {
    for (const tExchangeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        c.store(false);
        const std::string before = c.stored();
        THeadlessFileDialogs::shared().queueCancel();
        command(c.exportCommand);
        // Holds for both cases in turn, since neither may leave a file.
        EXPECT_TRUE(fs::is_empty(fFolder));
        THeadlessFileDialogs::shared().queueCancel();
        command(c.importCommand);
        EXPECT_EQ(c.stored(), before);
        EXPECT_TRUE(THeadlessAlerts::shared().shown().empty());
    }
}

// No choice is queued: the test looks at the recorded request alone. Neither file exists, so the
// filter is judged on the paths given.
TEST_F(SettingsExchangeCommands, TheSettingsImportOffersSettingsFilesOnly) {
    command(cImportSettings);
    const std::vector<tOpenFileRequest> asked = THeadlessFileDialogs::shared().openRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(fileDialogShows(asked.front(), fFolder / "Studio.plist", false, 0));
    EXPECT_FALSE(fileDialogShows(asked.front(), fFolder / "Studio.txt", false, 0));
}

} // namespace
