// What the station does once the preferences window (command 1014) is dismissed: the store is
// written under the "Saving Preferences" progress, and a new input type takes the capture status
// window of the old one with it.

#include "app/RecordingStationApplication.h"
#include "app/StationFixture.h"

#include "app/CommandDispatch.h"
#include "app/views/StationWindowsOnScreen.h"
#include "capture/CaptureStatus.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/framework/windows/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/InputSettings.h"
#include "preferences/views/PreferencesWindow.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/ProgressIndicator.h"

#include <QTimer>

namespace {

// Runs the preferences command in a started application and checks what follows each way of
// dismissing its window. A timer queued before the command works the window from inside its modal
// loop, changing the input type and pressing a button. Saves go to an in-memory store, and the
// progress sink compares that store's save count at the start and stop of a run. SetUp swaps store
// and sink in, and TearDown takes them out.
constexpr short kGeneralOptionsPanel = 15;

// Records each progress run and whether the settings were written while it ran.
class CSavingSink : public CHeadlessProgressSink {
public:
    explicit CSavingSink(const CMemoryUserDefaultsBackend& store) : fStore(store) {}
    void ProgressStarted(const TMyProgressIndicator& indicator) override {
        CHeadlessProgressSink::ProgressStarted(indicator);
        // The mark for the comparison at the stop: with 3 saves before the run and 4 when it
        // stops, the write fell inside it.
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

class PreferencesCommand : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        vorn::test::ensureWidgetApplication();
        fInstallations.Install(gStationWindows, static_cast<MStationWindows*>(&fWindows));
        fApplication = std::make_unique<TRecordingStationApplication>(options());
        fApplication->HandleEvent([&] { fApplication->DoInitialState(); });
        ASSERT_EQ(fApplication->StartupResult(), tStartupResult::started);
        fApplication->RunUntilIdle();
        // Swapped in only after startup has settled, so that its saves and progress are not
        // counted.
        fOldBackend = setUserDefaultsBackend(&fStore);
        fOldSink = getTMyProgressIndicator()->SetSink(&fSink);
        fOldRow = gLastSelectedPreference;
        // A panel that leaves the input settings alone.
        gLastSelectedPreference = getItemNumberFromConstant(kGeneralOptionsPanel);
        fInputType = getMyInputPrefs()->inputType;
    }
    void TearDown() override {
        getMyInputPrefs()->inputType = fInputType;
        gLastSelectedPreference = fOldRow;
        // The sink and the store are members of the fixture, so the program must let go of both
        // before they are destroyed.
        getTMyProgressIndicator()->SetSink(fOldSink);
        setUserDefaultsBackend(fOldBackend);
        fApplication.reset();
        fInstallations.Restore();
        StationFixture::TearDown();
    }

    // Runs command 1014; while the window shows, `whileShown` runs and `dismisser` is pressed.
    void runPreferences(const std::function<void()>& whileShown, OSType dismisser) {
        // Queued first because the command returns only once the window is dismissed; the window's
        // modal loop fires the timer, and the captured references are still alive then.
        QTimer::singleShot(0, [&] {
            TWindow* window = findWindowByIdentifier(fourCC("pref"));
            if (!window)
                window = frontWindow();
            ASSERT_NE(dynamic_cast<TPreferencesWindow*>(window), nullptr);
            whileShown();
            if (auto* button = findSubViewAs<TButton>(*window, dismisser))
                button->Press();
            // If the button is missing or did not dismiss the window, closing it here ends the
            // modal loop, which would otherwise keep the test waiting.
            if (isPosingModally(*window))
                widgetOf(*window)->close();
        });
        fApplication->HandleEvent([&] { fApplication->DoMenuCommand(cPreferencesWindow); });
    }

    TStationWindowsOnScreen fWindows;
    vorn::CInstallations fInstallations;
    std::unique_ptr<TRecordingStationApplication> fApplication;
    // Declared before fSink, which holds a reference to it and so has to be destroyed first.
    CMemoryUserDefaultsBackend fStore;
    CSavingSink fSink{fStore};
    SInt16 fInputType = 0;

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
        // Both windows are asked for in each round, since the second case ends with the status
        // window closed.
        ASSERT_TRUE(fWindows.PerformWindowCommand(cOpenMainWindow));
        ASSERT_TRUE(fWindows.PerformWindowCommand(cCameraStatusWindow));
        ASSERT_NE(findWindowByIdentifier(kCaptureStatusWindowIdentifier), nullptr);
        // The sink lives through all the rounds. Without this, the Cancel round, which saves
        // nothing, would still show the result of the round before.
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
        // The empty check comes first because back() on an empty list is undefined, and a
        // cancelled window may leave no run at all.
        const bool savingShown = !runs.empty() && runs.back().windowId == 9002 &&
                                 runs.back().title == "Saving Preferences" && runs.back().finished;
        EXPECT_EQ(savingShown, c.saved);
        EXPECT_EQ(fSink.fSavedWhileShown, c.saved);
        EXPECT_EQ(findWindowByIdentifier(kCaptureStatusWindowIdentifier) != nullptr, c.statusWindowStays);
        // OK with a new type keeps newType; Cancel has to bring back the old type, although the
        // setting was changed while the window showed.
        EXPECT_EQ(getMyInputPrefs()->inputType, c.saved && c.changeInputType ? newType : fInputType);
        // The second case leaves newType behind; without this the third would change nothing.
        getMyInputPrefs()->inputType = fInputType;
    }
}

} // namespace
