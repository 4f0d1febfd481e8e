// A folder, file or program chosen in a settings window is the window's until its OK
// (support/OperatorSession.h): chosen and then cancelled, the settings file is byte for byte as it
// was and the station goes on with what it had (the next sitting lands in the old main folder);
// chosen, left for another row and come back to, the panel shows the choice, and OK stores it
// with its link, the record and the link naming the same folder; a choice reverted shows what OK
// keeps; a choice confirmed in a sub-window of a window then cancelled is not kept. One table over
// every folder, file and program choice of the station's settings window, the sub-windows of its
// panels included. Each chooser of a folder opens in the folder its setting holds, with its own
// prompt.

#include "SettingsWindowAsOperator.h"
#include "support/OperatorSession.h"

#include "layout/files/TemplateFile.h"
#include "layout/graphics/GraphicsFolder.h"
#include "platform/defaults/DefaultsDomain.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/BackupFolders.h"
#include "preferences/general/CDBurnFolders.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/CustomerOrderSettings.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/LogFileSettings.h"
#include "preferences/general/SittingFolderSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "settings/CanvasModel.h"
#include "settings/FolderChoiceLabels.h"
#include "support/TempDir.h"
#include "sittings/CompanionAliases.h"
#include "utilities/aliases/AliasFiles.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/Volumes.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/preferences/PreferencesWindow.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <Qt>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr OSType kPrefsWindow = fourCC("pref");
constexpr OSType kCopySettingsWindow = fourCC("cset");
constexpr OSType kBackupDestinationWindow = fourCC("bdst");
constexpr OSType kHotFolderOptionsWindow = fourCC("hfop");
constexpr short kOtherPanel = 15; // General Options: no choice of its own
constexpr short kChromaKeyPanel = 31;
constexpr short kCustomerOrderPanel = 34;
constexpr OSType kCanvasTemplateLine = fourCC("file");

std::string settingsFileBytes() { return readFileText(defaultsDomainFile(kVornXDefaultsDomain)); }

std::string pathText(const std::optional<fs::path>& path) { return path ? path->string() : std::string(); }
std::string folderOf(SInt16 volume, SInt32 folderID) {
    fs::path path;
    return pathForDirectoryId(volume, folderID, &path) == noErr ? path.string() : std::string();
}
std::string cameraApplication() {
    const std::optional<fs::path> alias = companionAliasFile(gCameraAppFSSpec);
    FSSpec target;
    fs::path program;
    if (!alias || resolveAliasFile(*alias, &target) != noErr || pathFromFSSpec(&target, &program) != noErr)
        return {};
    return program.string();
}

std::string folderPath(const FSSpec& folder) { return folderOf(folder.vRefNum, folder.parID); }
std::string filePath(const FSSpec& file) {
    fs::path path;
    return !file.name.empty() && pathFromFSSpec(&file, &path) == noErr ? path.string() : std::string();
}
// A file kept by its name only, where the station looks for it.
std::string namedIn(const std::string& folder, const std::string& name) {
    return name.empty() ? std::string() : (fs::path(folder) / name).string();
}

short shownPanelIndex() {
    auto* window = dynamic_cast<TPreferencesWindow*>(findWindowByIdentifier(kPrefsWindow));
    return window ? window->CurrentPanelIndex() : 0;
}

// Goes to the row of the panel in the window's list from the keyboard, as the operator does. A
// panel shown takes the keyboard, so the list is clicked again before each key.
void goToRowOf(COperatorSession& vornX, short panel) {
    for (short step = 0; step < countPanelRows() && shownPanelIndex() != panel; ++step) {
        vornX.click(kPrefsWindow, fourCC("cate"));
        vornX.key(gLastSelectedPreference < getItemNumberFromConstant(panel) ? Qt::Key_Down : Qt::Key_Up);
    }
}

void onPanel(COperatorSession& vornX, short panel, const std::function<void()>& act) {
    vorn::test::onSettingsPanel(vornX, panel, act);
}

enum class eSubWindows { confirmed, cancelled };

// What a row chooses, made under the name: in the test's folder, or where the panel takes it from.
using tMaker = fs::path (*)(const fs::path& testFolder, const std::string& name);

fs::path newFolder(const fs::path& testFolder, const std::string& name) {
    const fs::path chosen = testFolder / name;
    fs::create_directories(chosen);
    return chosen;
}

fs::path newProgram(const fs::path& testFolder, const std::string& name) {
    const fs::path chosen = testFolder / name;
    std::ofstream(chosen) << "#!/bin/sh\n";
    fs::permissions(chosen, fs::perms::owner_all, fs::perm_options::add);
    return chosen;
}

// A copy of a template of the folder's tree, of the type the file dialog offers.
fs::path newTemplateIn(const FSSpec& folder, OSType type, const std::string& name) {
    const fs::path root = folderPath(folder);
    const fs::path chosen = root / name;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        FSSpec spec;
        FInfo info;
        if (entry.is_regular_file() && myMakeFSSpecFromPath(entry.path(), &spec) == noErr &&
            FSpGetFInfo(&spec, &info) == noErr && info.fdType == type) {
            fs::copy_file(entry.path(), chosen);
            FSSpec copy;
            EXPECT_EQ(myMakeFSSpecFromPath(chosen, &copy), noErr);
            EXPECT_EQ(FSpSetFInfo(&copy, &info), noErr);
            return chosen;
        }
    }
    ADD_FAILURE() << "no template of that type in " << root;
    return chosen;
}
fs::path newTemplate(const fs::path&, const std::string& name) {
    return newTemplateIn(gTemplateFSSpec, kTemplateFileType, name);
}
fs::path newChromaKeyTemplate(const fs::path&, const std::string& name) {
    return newTemplateIn(gTemplateFSSpec2, kChromaKeyTemplateFileType, name);
}

// A graphic of a category of the graphics folder, the only kind an order summary takes.
fs::path newGraphic(const fs::path&, const std::string& name) {
    const fs::path category = fs::path(folderPath(gOverlayFilesFSSpec)) / "Choices";
    fs::create_directories(category);
    std::ofstream(category / name) << "graphic";
    return category / name;
}

struct tChoiceCase {
    const char* name;
    short panel;
    // Presses the choice (through the sub-windows that hold it, ended as asked) with the dialog
    // answered by `chosen`.
    std::function<void(COperatorSession&, const fs::path& chosen, eSubWindows)> choose;
    OSType shown;   // what shows the choice on the panel; 0: a sub-window shows it
    short aliasID;  // the link it keeps; 0: none (a program's alias file)
    std::function<std::string()> inUse; // what the station goes on with
    tMaker make = newFolder;
    // With no label on the panel: the sub-window opened again and left, what it shows.
    std::function<std::string(COperatorSession&)> shownInSubWindow = {};
    // False for a panel that keeps each change at once and offers no Revert.
    bool revertable = true;
};

// The button pressed with the dialog answered.
auto button(OSType identifier) {
    return [identifier](COperatorSession& vornX, const fs::path& chosen, eSubWindows) {
        vornX.answerFileDialog(chosen);
        vornX.click(kPrefsWindow, identifier);
    };
}

// ChromaKey Prefs ▸ Print preview (which shows the preview's template) ▸ Choose Preview Template….
void choosePreviewTemplate(COperatorSession& vornX, const fs::path& chosen, eSubWindows end) {
    vornX.click(kPrefsWindow, fourCC("zoo3"));
    button(fourCC("psel"))(vornX, chosen, end);
}

// Start Sitting ▸ Copy settings… ▸ the first destination's Configure… ▸ Choose….
void chooseBackupDestination(COperatorSession& vornX, const fs::path& chosen, eSubWindows end) {
    const OSType dismisser = end == eSubWindows::confirmed ? fourCC("ok  ") : fourCC("canc");
    vornX.whenPosed(kCopySettingsWindow, [&] {
        vornX.whenPosed(kBackupDestinationWindow, [&] {
            vornX.answerFileDialog(chosen);
            vornX.click(kBackupDestinationWindow, fourCC("chdf"));
            EXPECT_EQ(vornX.textOf(kBackupDestinationWindow, fourCC("dfol")), chosen.filename().string());
            vornX.click(kBackupDestinationWindow, dismisser);
        });
        vornX.click(kCopySettingsWindow, fourCC("cnf1"));
        vornX.click(kCopySettingsWindow, dismisser);
    });
    vornX.click(kPrefsWindow, fourCC("alin"));
}

std::string backupDestinationShown(COperatorSession& vornX) {
    std::string shown;
    vornX.whenPosed(kCopySettingsWindow, [&] {
        vornX.whenPosed(kBackupDestinationWindow, [&] {
            shown = vornX.textOf(kBackupDestinationWindow, fourCC("dfol"));
            vornX.click(kBackupDestinationWindow, fourCC("canc"));
        });
        vornX.click(kCopySettingsWindow, fourCC("cnf1"));
        vornX.click(kCopySettingsWindow, fourCC("canc"));
    });
    vornX.click(kPrefsWindow, fourCC("alin"));
    return shown;
}

// Input ▸ Options… (the hot folder's) ▸ Choose….
void chooseCameraApplicationInOptions(COperatorSession& vornX, const fs::path& chosen, eSubWindows end) {
    vornX.whenPosed(kHotFolderOptionsWindow, [&] {
        vornX.answerFileDialog(chosen);
        vornX.click(kHotFolderOptionsWindow, fourCC("chap"));
        EXPECT_EQ(vornX.textOf(kHotFolderOptionsWindow, fourCC("app ")), chosen.filename().string());
        vornX.click(kHotFolderOptionsWindow, end == eSubWindows::confirmed ? fourCC("ok  ") : fourCC("canc"));
    });
    vornX.click(kPrefsWindow, fourCC("conf"));
}

std::string cameraApplicationShownInOptions(COperatorSession& vornX) {
    std::string shown;
    vornX.whenPosed(kHotFolderOptionsWindow, [&] {
        shown = vornX.textOf(kHotFolderOptionsWindow, fourCC("app "));
        vornX.click(kHotFolderOptionsWindow, fourCC("canc"));
    });
    vornX.click(kPrefsWindow, fourCC("conf"));
    return shown;
}

std::vector<tChoiceCase> choiceCases() {
    return {
        {"main images folder", 4, button(fourCC("daim")), fourCC("dfol"), kMainImagesFolderAliasID,
         [] {
             const tSittingDirectoryStruct& r = *getMySittingDirectoryPrefs();
             return folderOf(r.mainFolderVolume, r.mainFolderID);
         }},
        {"special images folder", 4, button(fourCC("spim")), fourCC("sfol"), kSpecialImagesFolderAliasID,
         [] {
             const tSittingDirectoryStruct& r = *getMySittingDirectoryPrefs();
             return folderOf(r.specialFolderVolume, r.specialFolderID);
         }},
        {"customer CD folder", 44, button(fourCC("chg1")), fourCC("fol1"), kCustomerCDFolderAliasID,
         [] { return pathText(folderChoicePath(getMyCDBurnPrefs()->customerCDFolder)); }},
        {"CD burn folder", 44, button(fourCC("chg2")), fourCC("fol2"), kCDBurnFolderAliasID,
         [] { return pathText(folderChoicePath(getMyCDBurnPrefs()->cdBurnFolder)); }},
        {"upload folder", 20, button(fourCC("chg1")), fourCC("fol1"), getMyInternetUploadPrefs()->uploadFolder.aliasID,
         [] { return pathText(folderChoicePath(getMyInternetUploadPrefs()->uploadFolder)); }},
        {"log folder", 43, button(fourCC("chng")), fourCC("fldr"), getMyLogFilePrefs()->logFolder.aliasID,
         [] { return pathText(folderChoicePath(getMyLogFilePrefs()->logFolder)); }},
        {"print-to-file folder", 21, button(fourCC("chng")), fourCC("fldr"), getMyPrintToFilePrefs()->folder.aliasID,
         [] { return pathText(folderChoicePath(getMyPrintToFilePrefs()->folder)); }},
        {"spool folder", 9, button(fourCC("chps")), fourCC("psfl"), kSpoolFolderAliasID,
         [] { return pathText(spoolFolderPath()); }},
        {"backup destination 1", kStartSittingPanel, chooseBackupDestination, 0, getAliasIDforBackupFolder(1),
         [] {
             const tmyFSSpec& folder = getMyBackUpPrefs(1)->folder;
             return folderOf(folder.fsSpec.vRefNum, folder.fsSpec.parID);
         },
         newFolder, backupDestinationShown},
        {"card folder", kStartSittingPanel, button(fourCC("pcim")), fourCC("pfol"), 0,
         [] { return folderOf(gPCCardVRefNum, getMyStartSittingPrefs()->cardFolderDirID); }},
        {"camera application (Input panel)", kInputPanel, button(fourCC("chap")), fourCC("app "), 0,
         cameraApplication, newProgram},
        {"camera application (hot folder options)", kInputPanel, chooseCameraApplicationInOptions, 0, 0,
         cameraApplication, newProgram, cameraApplicationShownInOptions},
        {"order summary graphic", kCustomerOrderPanel, button(fourCC("chng")), fourCC("file"), 0,
         [] { return filePath(getMyCustomerOrderPrefs()->orderSummaryGraphic); }, newGraphic},
        {"chroma-key template", kChromaKeyPanel, button(fourCC("link")), fourCC("name"), 0,
         [] { return namedIn(folderPath(gTemplateFSSpec2), getMyNewOneUpPrefs()->defaultCKTemplateName.toUtf8()); },
         newChromaKeyTemplate},
        {"chroma-key preview template", kChromaKeyPanel, choosePreviewTemplate, fourCC("ptem"), 0,
         [] { return namedIn(folderPath(gTemplateFSSpec), getMyNewOneUpPrefs()->ckPreviewTemplateName.toUtf8()); }, newTemplate},
        {"canvas template", kOutputCanvasesPanel, button(fourCC("link")), kCanvasTemplateLine, 0,
         [] {
             const tNewCanvasSizesVersion14& canvas = *getCurrentCanvas();
             return namedIn(folderOf(canvas.templateVolume, canvas.templateFolderID), canvas.templateFileName.toUtf8());
         },
         newTemplate, {}, false},
    };
}

// The Input and Start Sitting panels change only under the main window, so every choice is made
// from there.
void returnToMainWindow(COperatorSession& vornX) {
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
}

class ChoicesHeldUntilOK : public testing::Test {
protected:
    // A folder, file or program of its own for each choice, so that a choice wrongly kept by one row is
    // never what the next row chooses.
    fs::path Fresh(const tChoiceCase& c) {
        return c.make(fs::canonical(fTemp.path()), "Choice " + std::to_string(++fChoices));
    }

    TempDir fTemp;
    int fChoices = 0;
};

TEST_F(ChoicesHeldUntilOK, AChoiceCancelledLeavesTheSettingsFileAndTheStationAsTheyWere) {
    COperatorSession vornX;
    returnToMainWindow(vornX);
    const std::string mainBefore = fs::path(folderOf(getMySittingDirectoryPrefs()->mainFolderVolume,
                                                     getMySittingDirectoryPrefs()->mainFolderID))
                                       .string();
    for (const tChoiceCase& c : choiceCases()) {
        for (const eSubWindows end : {eSubWindows::cancelled, eSubWindows::confirmed}) {
            if (end == eSubWindows::cancelled && c.shown != 0)
                continue; // no sub-window to cancel
            SCOPED_TRACE(std::string(c.name) + (end == eSubWindows::confirmed ? "" : ", its sub-windows cancelled"));
            const std::string bytes = settingsFileBytes();
            const std::string used = c.inUse();
            const std::string link = c.aliasID ? aliasTargetPath(c.aliasID) : std::string();
            const fs::path chosen = Fresh(c);
            onPanel(vornX, c.panel, [&] {
                c.choose(vornX, chosen, end);
                if (c.shown != 0)
                    EXPECT_EQ(vornX.textOf(kPrefsWindow, c.shown), chosen.filename().string()) << "the choice shows";
                vornX.click(kPrefsWindow, fourCC("canc"));
            });
            EXPECT_TRUE(settingsFileBytes() == bytes) << "the cancelled choice was stored";
            EXPECT_EQ(c.inUse(), used) << "the station goes on with what it had";
            if (c.aliasID)
                EXPECT_EQ(aliasTargetPath(c.aliasID), link) << "the link is as it was";
        }
    }
    // The next sitting is made in the main folder the settings kept.
    vornX.click(kMain, fourCC("stsi"));
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    EXPECT_EQ(vornX.sittingFolder().parent_path().string(), mainBefore);
}

TEST_F(ChoicesHeldUntilOK, AChoiceShowsAfterAnotherRowAndOKStoresItWithItsLink) {
    COperatorSession vornX;
    returnToMainWindow(vornX);
    for (const tChoiceCase& c : choiceCases()) {
        SCOPED_TRACE(c.name);
        // A choice stored before, which a panel made again must not show in the place of the new.
        onPanel(vornX, c.panel, [&] {
            c.choose(vornX, Fresh(c), eSubWindows::confirmed);
            vornX.click(kPrefsWindow, fourCC("ok  "));
        });
        const fs::path chosen = Fresh(c);
        onPanel(vornX, c.panel, [&] {
            c.choose(vornX, chosen, eSubWindows::confirmed);
            goToRowOf(vornX, kOtherPanel);
            EXPECT_EQ(shownPanelIndex(), kOtherPanel);
            goToRowOf(vornX, c.panel);
            EXPECT_EQ(shownPanelIndex(), c.panel);
            EXPECT_EQ(c.shown != 0 ? vornX.textOf(kPrefsWindow, c.shown) : c.shownInSubWindow(vornX),
                      chosen.filename().string())
                << "the choice shows";
            vornX.click(kPrefsWindow, fourCC("ok  "));
        });
        EXPECT_EQ(c.inUse(), chosen.string()) << "the station uses the choice";
        if (c.aliasID)
            EXPECT_EQ(aliasTargetPath(c.aliasID), chosen.string()) << "the link names what the record does";
    }
}

// Chosen and reverted, every row shows again the folder, file or program stored before, and OK
// keeps that one: the record, its link and the settings file as they were. A panel without Revert
// leaves it off.
TEST_F(ChoicesHeldUntilOK, AChoiceRevertedShowsWhatOKKeeps) {
    COperatorSession vornX;
    returnToMainWindow(vornX);
    for (const tChoiceCase& c : choiceCases()) {
        SCOPED_TRACE(c.name);
        if (!c.revertable) {
            onPanel(vornX, c.panel, [&] {
                c.choose(vornX, Fresh(c), eSubWindows::confirmed);
                EXPECT_FALSE(vornX.isEnabled(kPrefsWindow, fourCC("rvrt"))) << "no Revert to offer";
                vornX.click(kPrefsWindow, fourCC("canc"));
            });
            continue;
        }
        const fs::path kept = Fresh(c);
        onPanel(vornX, c.panel, [&] {
            c.choose(vornX, kept, eSubWindows::confirmed);
            vornX.click(kPrefsWindow, fourCC("ok  "));
        });
        const std::string bytes = settingsFileBytes();
        const fs::path chosen = Fresh(c);
        onPanel(vornX, c.panel, [&] {
            c.choose(vornX, chosen, eSubWindows::confirmed);
            EXPECT_TRUE(vornX.isEnabled(kPrefsWindow, fourCC("rvrt"))) << "Revert can undo the choice";
            vornX.click(kPrefsWindow, fourCC("rvrt"));
            EXPECT_EQ(c.shown != 0 ? vornX.textOf(kPrefsWindow, c.shown) : c.shownInSubWindow(vornX),
                      kept.filename().string())
                << "the panel shows what OK keeps";
            vornX.screenshot(kPrefsWindow, std::string("Reverted ") + c.name);
            vornX.click(kPrefsWindow, fourCC("ok  "));
        });
        EXPECT_EQ(c.inUse(), kept.string()) << "the station keeps what it had";
        if (c.aliasID)
            EXPECT_EQ(aliasTargetPath(c.aliasID), kept.string()) << "the link is as it was";
        EXPECT_TRUE(settingsFileBytes() == bytes) << "the reverted choice was stored";
    }
}

// Each chooser opens in the folder its setting holds, not in the one a chooser showed last (each
// row's follows another's), and says what it asks for.
TEST_F(ChoicesHeldUntilOK, EachChooserOpensInItsOwnFolderWithItsPrompt) {
    struct tChooserCase {
        const char* row;
        const char* prompt;
        // Where the chooser opens; empty: in the row's folder.
        std::function<std::string()> opensIn = {};
    };
    const tChooserCase choosers[] = {
        {"customer CD folder", "Please Select Customer CD Folder"},
        {"CD burn folder", "Please Select CD Burn Folder"},
        {"upload folder", "Please Select Upload Folder"},
        {"log folder", "Choose the folder where the print log files are kept."},
        {"print-to-file folder", "Choose the folder into which the pages printed to file are saved."},
        {"spool folder", "Choose the spool folder, where the print jobs wait for Vorn-Processor."},
        {"order summary graphic",
         "Choose the graphic printed on the order summary, from a category folder of the graphics folder.",
         [] { return folderPath(gOverlayFilesFSSpec); }},
    };
    COperatorSession vornX;
    returnToMainWindow(vornX);
    const std::vector<tChoiceCase> cases = choiceCases();
    const auto rowOf = [&](const char* name) -> const tChoiceCase& {
        const auto row = std::ranges::find(cases, std::string(name), &tChoiceCase::name);
        EXPECT_NE(row, cases.end()) << name;
        return *row;
    };
    for (const tChooserCase& chooser : choosers) {
        const tChoiceCase& c = rowOf(chooser.row);
        onPanel(vornX, c.panel, [&] {
            c.choose(vornX, Fresh(c), eSubWindows::confirmed);
            vornX.click(kPrefsWindow, fourCC("ok  "));
        });
    }
    for (const tChooserCase& chooser : choosers) {
        SCOPED_TRACE(chooser.row);
        const tChoiceCase& c = rowOf(chooser.row);
        const size_t shownBefore = vornX.fileDialogsShown().size();
        onPanel(vornX, c.panel, [&] {
            c.choose(vornX, fs::path(), eSubWindows::confirmed);
            vornX.click(kPrefsWindow, fourCC("canc"));
        });
        const std::vector<vorn::test::tShownFileDialog> shown = vornX.fileDialogsShown();
        ASSERT_EQ(shown.size(), shownBefore + 1) << "the button opened no chooser";
        EXPECT_EQ(shown.back().folder, chooser.opensIn ? chooser.opensIn() : c.inUse())
            << "where it opens";
        EXPECT_EQ(shown.back().prompt, chooser.prompt);
    }
}

// Start Sitting ▸ Copy settings…: a destination confirmed in its own window is Copy settings'
// until its OK. Copy settings cancelled, the settings window shows and its OK keeps the
// destination as it was, its folder, link and switches.
TEST_F(ChoicesHeldUntilOK, ADestinationConfirmedInACancelledCopySettingsIsNotKept) {
    COperatorSession vornX;
    returnToMainWindow(vornX);
    const std::vector<tChoiceCase> cases = choiceCases();
    const auto row = std::ranges::find(cases, std::string("backup destination 1"), &tChoiceCase::name);
    ASSERT_NE(row, cases.end());
    const tChoiceCase& c = *row;
    const fs::path kept = Fresh(c);
    onPanel(vornX, c.panel, [&] {
        c.choose(vornX, kept, eSubWindows::confirmed);
        vornX.click(kPrefsWindow, fourCC("ok  "));
    });
    const std::string bytes = settingsFileBytes();
    const SInt16 overwrite = getMyBackUpPrefs(1)->overwriteFiles;
    const fs::path chosen = Fresh(c);
    onPanel(vornX, c.panel, [&] {
        vornX.whenPosed(kCopySettingsWindow, [&] {
            vornX.whenPosed(kBackupDestinationWindow, [&] {
                vornX.answerFileDialog(chosen);
                vornX.click(kBackupDestinationWindow, fourCC("chdf"));
                vornX.click(kBackupDestinationWindow, fourCC("ovef"));
                vornX.click(kBackupDestinationWindow, fourCC("ok  "));
            });
            vornX.click(kCopySettingsWindow, fourCC("cnf1"));
            vornX.click(kCopySettingsWindow, fourCC("canc"));
        });
        vornX.click(kPrefsWindow, fourCC("alin"));
        EXPECT_EQ(c.shownInSubWindow(vornX), kept.filename().string()) << "the destination shows as it was";
        vornX.click(kPrefsWindow, fourCC("ok  "));
    });
    EXPECT_EQ(c.inUse(), kept.string()) << "the station keeps its destination";
    EXPECT_EQ(aliasTargetPath(c.aliasID), kept.string()) << "the link is as it was";
    EXPECT_EQ(getMyBackUpPrefs(1)->overwriteFiles, overwrite) << "the destination's switch is as it was";
    EXPECT_TRUE(settingsFileBytes() == bytes) << "what the cancelled window kept was stored";
}

} // namespace
