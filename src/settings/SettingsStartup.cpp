#include "settings/SettingsStartup.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/files/FileTypes.h"
#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultReasons.h"
#include "settings/CanvasModel.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/FactoryPreferences.h"
#include "settings/MediaSettingsRegistration.h"
#include "settings/OlderSettingsFile.h"
#include "settings/OlderSettingsResources.h"
#include "settings/Packages.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsRegistry.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/ApplicationFolder.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Package n lies under 7000 + n; the canvas bases of the later printer types begin at 8000.
constexpr SInt16 kFirstPackageResID = kPackageHeaderResID + 1;
constexpr SInt16 kLastPackageResID = 7999;
constexpr long kStoredPackageLength = 224;
constexpr short kImportProgressWindowID = 9007;

// An older settings file opened for reading as the current resource file while this lives. A file
// that was open already stays open; the file current before is current again afterwards.
class COpenOlderFile {
public:
    explicit COpenOlderFile(const std::filesystem::path& file) : fPrevious(CurResFile()) {
        for (vorn::CResourceFile* open : vorn::resourceChain())
            if (open->path().lexically_normal() == file.lexically_normal())
                fWasOpen = true;
        fRefNum = FSpOpenResFile(file, fsRdPerm);
        fError = ResError();
    }
    ~COpenOlderFile() {
        if (opened() && !fWasOpen)
            CloseResFile(fRefNum);
        UseResFile(fPrevious);
    }
    COpenOlderFile(const COpenOlderFile&) = delete;
    COpenOlderFile& operator=(const COpenOlderFile&) = delete;

    bool opened() const { return fRefNum > 0; }
    OSErr error() const { return fError; }
    // The readers search the current file only.
    void makeCurrent() const { UseResFile(fRefNum); }

private:
    SInt16 fPrevious;
    SInt16 fRefNum = -1;
    OSErr fError = noErr;
    bool fWasOpen = false;
};

bool hasOlderCanvases(SInt16 printerType) {
    return hasCanvasTable(printerType) && canvasTableOf(printerType) != nullptr &&
           getResSaveNumberFromPrinterType(printerType) != 0;
}

// The type's 40 canvases and its media settings from the current resource file; resources that
// are missing leave the values in place.
void readOlderPrinterSettings(SInt16 printerType) {
    if (!hasOlderCanvases(printerType))
        return;
    TVorn1000Preferences().ReadCanvasResourcesVersion14(canvasTableOf(printerType),
                                                        getResSaveNumberFromPrinterType(printerType));
    if (getMediaPrefResIDFromPrinterType(printerType) != kNoMediaPrefResID)
        readInAssociatedMediaPref(printerType);
}

struct tOlderPackages {
    std::vector<tPrintPackage> packages;
    std::vector<std::string> skipped;
};

// Every sound package of the current resource file in id order; a package of another length or
// one the store could not read back is skipped and listed.
tOlderPackages readOlderPackages() {
    tOlderPackages result;
    for (SInt16 id = kFirstPackageResID; id <= kLastPackageResID; ++id) {
        Handle resource = Get1Resource(kPrefResType, id);
        if (!resource)
            continue;
        std::vector<unsigned char> bytes(GetHandleSize(resource));
        if (!bytes.empty())
            std::memcpy(bytes.data(), *resource, bytes.size());
        ReleaseResource(resource);
        if (long(bytes.size()) != kStoredPackageLength) {
            result.skipped.push_back("package resource " + std::to_string(id) + " holds " +
                                     std::to_string(bytes.size()) + " bytes instead of 224");
            continue;
        }
        tPrintPackage stored;
        readRecord(stored, bytes, ByteOrder::big);
        tPrintPackage sound;
        if (!packageFromValue(packageValue(stored), &sound)) {
            result.skipped.push_back("package resource " + std::to_string(id) + " is damaged");
            continue;
        }
        result.packages.push_back(sound);
    }
    return result;
}

// Replaces the store's packages by these, numbered from 1, with the header counting exactly
// them. Written without synchronising, so that one synchronise takes the whole import at once.
void storeImportedPackages(const std::vector<tPrintPackage>& packages) {
    for (std::size_t i = 0; i < packages.size(); ++i)
        WriteToMyUserDefaults(packageValue(packages[i]), packageKey(short(i + 1)), false);
    const tPackageIdStruct header{kPackageIdSignature, fourCC("pack"), SInt16(packages.size())};
    WriteToMyUserDefaults(packageIdValue(header), kPackageIdKey, false);
}

void showImportProblem(const std::filesystem::path& file, OSErr error) {
    const std::string why = error == mapReadErr ? "it is damaged or not a settings file"
                                                : "it does not exist or holds no settings: " + resultInWords(error);
    const std::string text = "The settings file \"" + file.filename().string() + "\" could not be opened: " + why +
                             ". Nothing was imported.";
    DisplayNormalMessage(text.c_str());
}

} // namespace

std::filesystem::path factoryOlderSettingsFile() { return applicationFolder() / prefFileName; }

void completeFactoryPass() {
    if (getMyPrinterType() == kNoPrinterChosen)
        setMyPrinterType(kFirstPrinterType);
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type)
        setCanvasChanged(type, 1);
    doAllPrinterFactorySettings();
    LoadFromVORNXv14PreferencesFile();
}

void setAllMyDefaults() {
    for (const tSettingsRecord* record : registeredSettingsRecords())
        for (int number : settingsRecordNumbers(*record))
            record->setFactory(number);
    completeFactoryPass();
}

bool doAllPrinterFactorySettings() {
    const COpenOlderFile file(factoryOlderSettingsFile());
    if (!file.opened())
        return false;
    file.makeCurrent();
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type)
        readOlderPrinterSettings(type);
    return true;
}

bool copyPrinterCanvasesFromPrefFile(short printerType) {
    const COpenOlderFile file(factoryOlderSettingsFile());
    if (!file.opened())
        return false;
    file.makeCurrent();
    readOlderPrinterSettings(printerType);
    return true;
}

bool copyPackageResourceFromFile2File(const std::filesystem::path& file) {
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    tOlderPackages older;
    {
        const COpenOlderFile opened(file);
        if (!opened.opened()) {
            showImportProblem(file, opened.error());
            return false;
        }
        progress->Start(-1, kImportProgressWindowID, Str255::fromUtf8("Loading Packages and canvases\u2026").bytes, 0);
        opened.makeCurrent();
        older = readOlderPackages();
        for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
            readOlderPrinterSettings(type);
            progress->Continue(1);
        }
    }
    for (const std::string& line : older.skipped)
        writeToLogFile(("Package import: skipped " + line).c_str());
    // A file without packages (a settings file of canvases alone) must not empty the store.
    if (!older.packages.empty())
        storeImportedPackages(older.packages);
    myWriteOutputCanvases(false);
    // The media settings read with the canvases would be lost at the next read pass otherwise.
    myWriteMediaPrefs(false);
    // The store reports a failed save itself.
    const OSErr saved = synchronize();
    progress->Stop();
    return saved == noErr;
}

void startSettings() {
    registerAllSettingsRecords();
    loadFactoryPreferences();
    ReadPreferences();
}
