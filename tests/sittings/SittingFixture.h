/*
 * Lets the sitting code run without camera, windows or station. The code under test calls through
 * global hooks into scripted objects owned by the fixture; a test sets their answers beforehand
 * and reads what they recorded afterwards. A question left unscripted answers with zero, cancel or
 * false. SetUp saves each setting before changing it and installs the objects last, while TearDown
 * unhooks them before it puts the values back, so a derived fixture that overrides either has to
 * call the one here.
 */
#pragma once
// A sitting on a temporary folder tree: the main images folder "MAIN" and the program's folder
// "app", the test handler as the current input handler, a recording camera handler, scripted
// answers to the sitting's windows, a recording station, and every setting and global the
// sitting code reads or changes put back after each test.

#include "HandlerFixture.h"
#include "platform/framework/KeyEvents.h"
#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/CombineSittingSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/ResizeSettings.h"
#include "preferences/general/SittingFolderSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/SittingFolders.h"
#include "sittings/SittingHooks.h"

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

// The camera side of a sitting: each start function answers from a table (0 unless set) and
// every call is recorded by name.
class TRecordingCamera : public MSittingStartHooks {
public:
    short ProcessFunction1() override { return call("P1"); }
    short ProcessFunction2() override { return call("P2"); }
    short ProcessFunction3() override { return call("P3"); }
    short FindCamera() override { return call("FindCamera"); }
    short ProcessFunction4() override { return call("P4"); }
    short ProcessFunction5() override { return call("P5"); }
    short ProcessFunction6() override { return call("P6"); }
    // The result is looked up before fOnTransfer runs, so a callback that changes fResults affects
    // later calls only. The check is needed because calling an empty std::function throws.
    short ProcessFunction7() override {
        const short result = call("P7");
        if (fOnTransfer)
            fOnTransfer();
        return result;
    }
    short ProcessFunction8() override { return call("P8"); }
    // Returns nothing, so a result set for "P10" has no effect; the call is merely recorded. The
    // same goes for P11 and P12.
    void ProcessFunction10() override { call("P10"); }
    void ProcessFunction11() override { call("P11"); }
    void ProcessFunction12() override { call("P12"); }
    short GetNumberOfImagesOnPCCard() override { return call("CardCount"); }
    short ConfirmAndEraseImages() override { return call("ConfirmAndErase"); }
    short CopyImagesFromPCCardToHardDisk() override { return call("CopyFromCard"); }
    // This method and those down to ForgetSavedFile bypass call(), so called() knows nothing of
    // them; their traces are in fStartValues and fSaved.
    Str255 GetBaseName() override { return fBaseName; }
    void SetStartValue(long number) override { fStartValues.push_back(number); }
    Str31 GetExtension() override { return Str31(".JPG"); }
    // Returns a copy, so a caller can walk through it while ForgetSavedFile takes entries out of
    // fSaved.
    std::vector<FSSpec> GetSaveFileList() override { return fSaved; }
    void ForgetSavedFile(const FSSpec& file) override {
        // Takes out every entry that matches, duplicates included; a file that is not listed
        // changes nothing.
        std::erase_if(fSaved, [&](const FSSpec& saved) { return sameFileSpec(saved, file); });
    }

    // Expects the short name handed to call(), such as "P7" or "CardCount", not the name of the
    // method.
    bool called(const std::string& name) const { return std::find(fCalls.begin(), fCalls.end(), name) != fCalls.end(); }

    // Keyed by the same short names: fResults["P3"] = 5 makes ProcessFunction3 return 5 on each
    // call, while the others go on returning 0.
    std::map<std::string, short> fResults;
    std::vector<std::string> fCalls;
    std::function<void()> fOnTransfer; // what the transfer does (P7)
    Str255 fBaseName;
    std::vector<long> fStartValues;
    std::vector<FSSpec> fSaved;

private:
    short call(const std::string& name) {
        fCalls.push_back(name);
        // Uses find instead of the index operator, so asking for a missing name adds no entry to
        // the table.
        const auto found = fResults.find(name);
        return found == fResults.end() ? short(0) : found->second;
    }
};

// Records calls in order as plain text with the argument included: OpenReviewWindow(3) leaves
// "open 3". Tests compare whole strings, so the wording is part of the contract.
class TRecordingStation : public MSittingStation {
public:
    void HideReviewWindow() override { fCalls.push_back("hide"); }
    void OpenReviewWindow(long count) override { fCalls.push_back("open " + std::to_string(count)); }
    void RefreshReviewWindow() override { fCalls.push_back("refresh"); }
    void OpenDeleteSittingFolderWindow() override { fCalls.push_back("delete window"); }
    void RecreateInputHandler() override { fCalls.push_back("recreate"); }
    void StartCameraCompanionApp() override { fCalls.push_back("companion"); }
    void SendBarcodeAppEvent(OSType code) override { fCalls.push_back("barcode " + fourCCToString(code)); }
    std::vector<std::string> fCalls;
};

// Folder names and IDs come from queues, one per question, and an exhausted queue means cancelled.
// The other answers are single values that are given again each time. Prompts, titles and proposed
// names are noted before the answer is chosen, so cancelled questions leave a trace too.
class TScriptedSittingQuestions : public MSittingQuestions {
public:
    std::optional<FSSpec> ChooseFolder(short prompt, const FSSpec&) override {
        fPrompts.push_back(prompt);
        return fFolder;
    }
    tFolderNameAnswer AskFolderName(Str255& name) override {
        fProposedNames.push_back(name.toUtf8());
        if (fFolderNames.empty())
            return tFolderNameAnswer::cancel;
        // Copied out of the queue, since a reference to the front entry would dangle once it is
        // popped.
        const auto [answer, typed] = fFolderNames.front();
        fFolderNames.pop_front();
        // The typed text replaces the proposed name whatever the queued answer is, so an entry
        // that cancels still changes the caller's string.
        name = Str255::fromUtf8(typed);
        return answer;
    }
    short ChooseSettingsSet(const Str255& title1, const Str255& title2) override {
        // Overwritten on each call: only the titles of the latest question are kept.
        fSetTitles = {title1.toUtf8(), title2.toUtf8()};
        return fSettingsSet;
    }
    bool AskID(const Str255& prompt, const Str255&, short, short* id) override {
        fIDPrompts.push_back(prompt.toUtf8());
        // With no ID left, the caller's value stays as it was and false reports the cancel.
        if (fIDs.empty())
            return false;
        *id = fIDs.front();
        fIDs.pop_front();
        return true;
    }
    bool AskBaseName(Str255& baseName, long& startNumber) override {
        // Keeps what was proposed before baseName is replaced. The start number is noted as text
        // and handed back unchanged, so this script cannot type another one.
        fBaseNameShown = {baseName.toUtf8(), std::to_string(startNumber)};
        if (!fBaseNameAnswer)
            return false;
        baseName = Str255::fromUtf8(fTypedBaseName);
        return true;
    }
    std::optional<FSSpec> ChooseBackupFolder(const Str255& title, const FSSpec&) override {
        fBackupTitles.push_back(title.toUtf8());
        return fBackupFolder;
    }
    bool AskNewFolderName(const Str255&, Str255& name) override {
        // An empty scripted name stands for a cancelled window, so typing nothing and confirming
        // cannot be played here.
        if (fNewFolderName.empty())
            return false;
        name = Str255::fromUtf8(fNewFolderName);
        return true;
    }

    std::optional<FSSpec> fFolder;
    std::vector<short> fPrompts;
    // Answered from the front: entries pushed in order are given in that order.
    std::deque<std::pair<tFolderNameAnswer, std::string>> fFolderNames;
    std::vector<std::string> fProposedNames;
    short fSettingsSet = 0;
    std::array<std::string, 2> fSetTitles;
    std::deque<short> fIDs;
    std::vector<std::string> fIDPrompts;
    bool fBaseNameAnswer = false;
    std::string fTypedBaseName;
    std::array<std::string, 2> fBaseNameShown;
    std::optional<FSSpec> fBackupFolder;
    std::vector<std::string> fBackupTitles;
    std::string fNewFolderName;
};

class SittingFixture : public HandlerFixture {
protected:
    // The base set-up comes first, as fHandler is installed further down. All copies are taken
    // before the first setting changes, otherwise TearDown would put test values back.
    void SetUp() override {
        HandlerFixture::SetUp();
        fSavedStartSitting = *getMyStartSittingPrefs();
        fSavedDirectory = *getMySittingDirectoryPrefs();
        fSavedPreview = *getMyPreviewPrefs();
        fSavedCombine = *getMyCombineSittingPrefs();
        fSavedResize = *getMyResizePrefs();
        // Backup destinations are numbered from 1 and the array from 0, hence n - 1 here and in
        // TearDown.
        for (short n = 1; n <= kBackupDestinationCount; ++n)
            fSavedBackups[n - 1] = *getMyBackUpPrefs(n);
        fSavedFolders = getSittingFolders();
        fSavedAppVRefNum = appvRefNum;
        fSavedAppDirID = appDirID;

        // Starts from factory defaults, so the outcome does not depend on settings left by earlier
        // code; a test then changes just the fields it is about.
        setMyStartSittingPrefToFactoryDefaults(getMyStartSittingPrefs());
        getMyPreviewPrefs()->deleteOldSittingFolders = 0;
        getMyCombineSittingPrefs()->askForCombination = 0;
        getMyResizePrefs()->reduceResampling = 2;
        getMyResizePrefs()->enlargeResampling = 2;
        fMain = makeFolder("MAIN");
        const FSSpec main = folderSpec(fMain);
        // The sitting code finds its folders by volume and directory id, so the temporary folders
        // are passed on as ids. parID of folderSpec is the id of the folder itself, not of its
        // parent.
        getMySittingDirectoryPrefs()->mainFolderVolume = main.vRefNum;
        getMySittingDirectoryPrefs()->mainFolderID = main.parID;
        fApp = makeFolder("app");
        const FSSpec app = folderSpec(fApp);
        appvRefNum = app.vRefNum;
        appDirID = app.parID;

        // Each install returns what was there before; these pointers are needed to put the former
        // objects back.
        fSavedHandler = setCurrentInputHandler(fHandler.get());
        fSavedCamera = gSittingStartHooks.install(&fCamera);
        fSavedStation = gSittingStation.install(&fStation);
        fSavedSittingQuestions = gSittingQuestions.install(&fSittingQuestions);
        // The base names take the sitting folder's name, as the station wires them.
        fInstallations.Install(gSittingFolderNameSource, currentSittingFolderName);
        // Reset at the end, so that beeps during the set-up are not counted against the test.
        resetSysBeepCount();
    }
    // The scripted objects are unhooked and the former handler is current again before the base
    // fixture is torn down, so no global is left pointing at something this fixture owns.
    void TearDown() override {
        gSittingQuestions.install(fSavedSittingQuestions);
        gSittingStation.install(fSavedStation);
        gSittingStartHooks.install(fSavedCamera);
        setCurrentInputHandler(fSavedHandler);
        getSittingFolders() = fSavedFolders;
        fInstallations.Restore();
        appvRefNum = fSavedAppVRefNum;
        appDirID = fSavedAppDirID;
        for (short n = 1; n <= kBackupDestinationCount; ++n)
            *getMyBackUpPrefs(n) = fSavedBackups[n - 1];
        *getMyResizePrefs() = fSavedResize;
        *getMyCombineSittingPrefs() = fSavedCombine;
        *getMyPreviewPrefs() = fSavedPreview;
        *getMySittingDirectoryPrefs() = fSavedDirectory;
        *getMyStartSittingPrefs() = fSavedStartSitting;
        HandlerFixture::TearDown();
    }

    tStartSittingPrefStruct& startPrefs() { return *getMyStartSittingPrefs(); }
    TSittingFolders& folders() { return getSittingFolders(); }

    // The path of the current sitting folder.
    std::filesystem::path sittingPath() {
        const FSSpec& folder = folders().GetSittingFSSpec();
        std::filesystem::path path;
        EXPECT_EQ(pathForFolder(folder.vRefNum, folder.parID, &path), noErr);
        return path;
    }

    std::vector<std::string> messages() const { return fMessages.texts(); }

    std::filesystem::path fMain;
    std::filesystem::path fApp;
    // Held as members so that they outlive TearDown, which removes the global pointers to them.
    TRecordingCamera fCamera;
    TRecordingStation fStation;
    TScriptedSittingQuestions fSittingQuestions;

private:
    tStartSittingPrefStruct fSavedStartSitting;
    tSittingDirectoryStruct fSavedDirectory;
    tPreviewPrefStruct fSavedPreview;
    tCombineSittingPrefs fSavedCombine;
    tResizePrefStruct fSavedResize;
    std::array<tBackupFilesStruct, kBackupDestinationCount> fSavedBackups;
    // A full copy of the global folder state, written back as a whole, so tests may change it
    // freely through folders().
    TSittingFolders fSavedFolders;
    SInt16 fSavedAppVRefNum = 0;
    SInt32 fSavedAppDirID = 0;
    TVORNFileHandler* fSavedHandler = nullptr;
    MSittingStartHooks* fSavedCamera = nullptr;
    MSittingStation* fSavedStation = nullptr;
    MSittingQuestions* fSavedSittingQuestions = nullptr;
    vorn::CInstallations fInstallations;
};
