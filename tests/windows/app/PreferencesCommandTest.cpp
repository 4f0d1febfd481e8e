// What the station does once the preferences window (command 1014) is dismissed: the store is
// written under the "Saving Preferences" progress, a new input type takes the capture status
// window of the old one with it, and once written the external displays follow their settings
// and the graphics settings' default category becomes the current one.

#include "support/StationOnDisplay.h"

#include "app/CommandDispatch.h"
#include "app/ExternalDisplays.h"
#include "windows/app/StationWindowsOnScreen.h"
#include "capture/CaptureStatus.h"
#include "layout/graphics/GraphicsFolder.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "preferences/general/InputSettings.h"
#include "windows/preferences/PreferencesWindow.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/ProgressIndicator.h"

#include <QTimer>

#include <vector>

namespace {

constexpr short kGeneralOptionsPanel = 15;

// Records each progress run and whether the settings were written while it ran.
class CSavingSink : public CHeadlessProgressSink {
public:
    explicit CSavingSink(const CMemoryUserDefaultsBackend& store) : fStore(store) {}
    void ProgressStarted(const TMyProgressIndicator& indicator) override {
        CHeadlessProgressSink::ProgressStarted(indicator);
        fSavesAtStart = countSaves();
    }
    void ProgressStopped(const TMyProgressIndicator& indicator) override {
        CHeadlessProgressSink::ProgressStopped(indicator);
        fSavedWhileShown = countSaves() > fSavesAtStart;
    }
    int countSaves() const { return fStore.saveCount(); }

    const CMemoryUserDefaultsBackend& fStore;
    int fSavesAtStart = 0;
    bool fSavedWhileShown = false;
};

// Records the use flag of each switch of the external displays, and whether the store had been
// written under the saving progress by then.
class CRecordingDisplays : public MExternalDisplays {
public:
    explicit CRecordingDisplays(const CSavingSink& sink) : fSink(sink) {}
    void FollowSettings(const tExternalVideoPrefStruct& settings) override {
        fUses.push_back(settings.use);
        const auto& runs = fSink.Runs();
        fAfterTheWrite = !runs.empty() && !runs.back().finished && fSink.countSaves() > fSink.fSavesAtStart;
    }
    const CSavingSink& fSink;
    std::vector<SInt16> fUses;
    bool fAfterTheWrite = false;
};

class PreferencesCommand : public StationOnDisplayFixture<> {
protected:
    void InstallBeforeStart() override {
        fInstallations.Install(gExternalDisplays, static_cast<MExternalDisplays*>(&fDisplays));
    }
    void SetUp() override {
        StationOnDisplayFixture::SetUp();
        fOldBackend = setUserDefaultsBackend(&fStore);
        fOldSink = getTMyProgressIndicator()->SetSink(&fSink);
        fOldRow = gLastSelectedPreference;
        // A panel that leaves the input settings alone.
        gLastSelectedPreference = getItemNumberFromConstant(kGeneralOptionsPanel);
        fInputType = getMyInputPrefs()->inputType;
        fDisplaysUse = getMyExternalVideoPref()->use;
        fDefaultCategory = getMySelectOverlayfolderPrefs()->defaultGraphicsCategory;
        fCurrentCategory = getCurrentCategory();
    }
    void TearDown() override {
        getMyInputPrefs()->inputType = fInputType;
        getMyExternalVideoPref()->use = fDisplaysUse;
        getMySelectOverlayfolderPrefs()->defaultGraphicsCategory = fDefaultCategory;
        setCurrentCategory(fCurrentCategory);
        gLastSelectedPreference = fOldRow;
        getTMyProgressIndicator()->SetSink(fOldSink);
        setUserDefaultsBackend(fOldBackend);
        StationOnDisplayFixture::TearDown();
    }

    // Runs command 1014; while the window shows, `whileShown` runs and `dismisser` is pressed.
    void runPreferences(const std::function<void()>& whileShown, OSType dismisser) {
        QTimer::singleShot(0, [&] {
            TWindow* window = findWindowByIdentifier(fourCC("pref"));
            if (!window)
                window = frontWindow();
            ASSERT_NE(dynamic_cast<TPreferencesWindow*>(window), nullptr);
            whileShown();
            if (auto* button = findSubViewAs<TButton>(*window, dismisser))
                button->Press();
            if (isPosingModally(*window))
                widgetOf(*window)->close();
        });
        fApplication->HandleEvent([&] { fApplication->DoMenuCommand(cPreferencesWindow); });
    }

    CMemoryUserDefaultsBackend fStore;
    CSavingSink fSink{fStore};
    CRecordingDisplays fDisplays{fSink};
    SInt16 fInputType = 0;
    SInt16 fDisplaysUse = 0;
    Str31 fDefaultCategory;
    Str31 fCurrentCategory;

private:
    MUserDefaultsBackend* fOldBackend = nullptr;
    MProgressSink* fOldSink = nullptr;
    SInt16 fOldRow = 1;
};

TEST_F(PreferencesCommand, AfterTheWindowCloses) {
    struct tCase {
        const char* name;
        OSType dismisser;
        bool changeInputType;
        bool saved;
        bool statusWindowStays;
    };
    for (const tCase c : {
             tCase{"OK with the same input", fourCC("ok  "), false, true, true},
             tCase{"OK with a new input type", fourCC("ok  "), true, true, false},
             tCase{"Cancel with a new input type", fourCC("canc"), true, false, true},
         }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fWindows.PerformWindowCommand(cOpenMainWindow));
        ASSERT_TRUE(fWindows.PerformWindowCommand(cCameraStatusWindow));
        ASSERT_NE(findWindowByIdentifier(kCaptureStatusWindowIdentifier), nullptr);
        fSink.Clear();
        fSink.fSavedWhileShown = false;
        const SInt16 newType = fInputType == kInputTypeCameraHotFolder ? SInt16(kInputTypeAllReadableFiles)
                                                                       : SInt16(kInputTypeCameraHotFolder);
        runPreferences(
            [&] {
                if (c.changeInputType)
                    getMyInputPrefs()->inputType = newType;
            },
            c.dismisser);

        const auto& runs = fSink.Runs();
        const bool savingShown = !runs.empty() && runs.back().windowId == 9002 &&
                                 runs.back().title == "Saving Preferences" && runs.back().finished;
        EXPECT_EQ(savingShown, c.saved);
        EXPECT_EQ(fSink.fSavedWhileShown, c.saved);
        EXPECT_EQ(findWindowByIdentifier(kCaptureStatusWindowIdentifier) != nullptr, c.statusWindowStays);
        EXPECT_EQ(getMyInputPrefs()->inputType, c.saved && c.changeInputType ? newType : fInputType);
        getMyInputPrefs()->inputType = fInputType;
    }
}

// The settings changed while the window shows (as a panel would store them); OK switches the
// displays by the stored use flag once the store is written and makes the default category the
// current one; Cancel does neither.
TEST_F(PreferencesCommand, AfterOKTheDisplaysAndTheGraphicsCategoryFollowTheSettings) {
    struct tCase {
        const char* name;
        OSType dismisser;
        SInt16 use;
    };
    for (const tCase c : {tCase{"OK switching the displays on", fourCC("ok  "), 1},
                          tCase{"OK switching them off", fourCC("ok  "), 0}, tCase{"Cancel", fourCC("canc"), 1}}) {
        SCOPED_TRACE(c.name);
        const bool confirmed = c.dismisser != fourCC("canc");
        getMyExternalVideoPref()->use = SInt16(1 - c.use);
        setCurrentCategory(Str31("BORDERS"));
        fDisplays.fUses.clear();
        fDisplays.fAfterTheWrite = false;
        fSink.Clear();
        runPreferences(
            [&] {
                getMyExternalVideoPref()->use = c.use;
                getMySelectOverlayfolderPrefs()->defaultGraphicsCategory = Str31("FRAMES");
            },
            c.dismisser);
        EXPECT_EQ(fDisplays.fUses, confirmed ? std::vector<SInt16>{c.use} : std::vector<SInt16>{});
        EXPECT_EQ(fDisplays.fAfterTheWrite, confirmed);
        EXPECT_EQ(getCurrentCategory().toUtf8(), confirmed ? "FRAMES" : "BORDERS");
    }
}

} // namespace
