#include "demo/DemoSettingsFile.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "demo/DemoCanvases.h"
#include "demo/DemoChromaKey.h"
#include "platform/files/FileSpecs.h"
#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "settings/CanvasStream.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsExchange.h"
#include "settings/SettingsRegistry.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/aliases/AliasResolution.h"
#include "utilities/copying/FileCopy.h"

#include <array>
#include <memory>
#include <system_error>

namespace {

namespace fs = std::filesystem;

void explain(std::string* why, const std::string& text) {
    if (why)
        *why = text;
}

// The value the store keeps for a record of the key, written through the key's stored order.
template <typename R>
tDefaultsValue storedValue(std::string_view key, void (*write)(CStream_AC&, const R&), const R& record) {
    return streamedSettingsRecord(
               key, [write, &record](CStream_AC& stream, int) { write(stream, record); }, [](CStream_AC&, int) {},
               [](int) {})
        .makeValue(0);
}

// "generalDefaultsPref": the current printer type and canvas number.
struct tCurrentCanvas {
    SInt16 printerType = kPrintToFilePrinterType;
    SInt16 canvasNumber = 1;
};

void writeCurrentCanvas(CStream_AC& stream, const tCurrentCanvas& current) {
    stream.WriteInteger(current.printerType);
    stream.WriteInteger(current.canvasNumber);
}

tInputPrefs hotFolderInput() {
    tInputPrefs input;
    setMyInputPrefToFactoryDefaults(&input);
    input.sourceKind = kCameraSourceKind;
    input.cameraSource.source = kCameraSourceHotFolder;
    input.cameraSource.mode = 1;
    input.cameraSource.useCard = 0;
    input.inputType = kInputTypeCameraHotFolder;
    input.usePCCard = 0;
    return input;
}

// The sitting's start finds the hot folder as it finds a card's folder: by the volume's name
// and the path inside it, then by its folder id; never by asking.
OSErr hotFolderStart(const fs::path& hotFolder, tStartSittingPrefStruct* start, std::string* why) {
    tAliasTarget target;
    if (OSErr error = aliasTargetForPath(hotFolder, &target)) {
        explain(why, "the hot folder \"" + hotFolder.string() + "\" cannot be found: " + resultInWords(error));
        return error;
    }
    const std::string macPath = utf8ToMacRoman(target.volumePath);
    if (macRomanToUtf8(macPath) != target.volumePath || target.volumeName.size() > Str31::kCapacity ||
        macPath.size() > Str255::kCapacity || target.targetName.size() > Str31::kCapacity) {
        explain(why, "the hot folder's path \"" + hotFolder.string() +
                         "\" is too long or holds characters the settings cannot keep");
        return bdNamErr;
    }
    setMyStartSittingPrefToFactoryDefaults(start);
    start->cardVolumeName.assign(target.volumeName);
    start->cardFolderPath.assign(macPath);
    start->cardFolderDirID = target.dirID;
    start->cardFolderName.assign(target.targetName);
    start->alwaysChooseCardFolder = 0;
    start->findCardAutomatically = 0;
    // The hot folder lies on the station's own disk, which a sitting's end must not try to
    // unmount as it would a card.
    start->copyImages.unmountCard = 0;
    // The demo's sitting starts by itself, on the folder and base names the settings compose.
    start->doNotPrompt = 1;
    return noErr;
}

OSErr printToFileOutput(const fs::path& printedPages, tPrintToFilePrefs* output, tDefaultsData* alias,
                        std::string* why) {
    FSSpec folder;
    OSErr error = myMakeFSSpecFromPath(printedPages, &folder);
    tAliasTarget target;
    if (error == noErr)
        error = aliasTargetForPath(printedPages, &target);
    if (error == noErr)
        error = makeAliasRecord(printedPages, alias);
    if (error != noErr) {
        explain(why, "the folder of the printed pages \"" + printedPages.string() +
                         "\" cannot be recorded: " + resultInWords(error));
        return error;
    }
    setMyPrintToFilePrefToFactoryDefaults(output);
    output->folder.volume = folder.vRefNum;
    output->folder.parent = folder.parID;
    output->folder.name = Str63::fromPascal(folder.name);
    output->folder.volumeName.assign(target.volumeName);
    output->folder.aliasID = kPrintToFileFolderAliasID;
    output->fileType = 3; // JPEG
    output->extension = Str31::fromPascal(getExtensionFromFileType(output->fileType));
    output->namingMethod = kPrintToFileNameBase;
    output->askBaseName = 0;
    output->forceOrientation = 0; // each page as its template lays it out
    return noErr;
}

// The demo is watched by someone trying the station: its messages are shown, not only logged.
tBarcodeAppPrefs messagesShown() {
    tBarcodeAppPrefs barcode;
    setMyBarcodeAppPrefToFactoryDefaults(&barcode);
    barcode.doDisplayMessageToUser = 1;
    return barcode;
}

// "usePrinterDefaultsPref": the printers offered. The demo prints to files on its own templates;
// the other printers' factory canvases name templates the demo does not carry, or none, and a
// print on them could only fail.
using tUsePrinterFlags = std::array<UInt8, kUsePrinterFlagCount>;

tUsePrinterFlags printToFileOnly() {
    tUsePrinterFlags flags{};
    flags[kNoPrinterChosen] = 1; // as the factory has it: no printer of its own
    flags[kPrintToFilePrinterType] = 1;
    return flags;
}

void writeUsePrinterFlags(CStream_AC& stream, const tUsePrinterFlags& flags) {
    stream.WriteBytes(flags.data(), flags.size());
}

} // namespace

OSErr makeDemoSettingsDictionary(const tDemoSettingsFolders& folders, tPropertyListDictionary* root, std::string* why) {
    if (!root)
        return paramErr;
    tStartSittingPrefStruct start;
    if (OSErr error = hotFolderStart(folders.hotFolder, &start, why))
        return error;
    tPrintToFilePrefs output;
    tDefaultsData outputAlias;
    if (OSErr error = printToFileOutput(folders.printedPages, &output, &outputAlias, why))
        return error;
    const tInputPrefs input = hotFolderInput();
    const auto canvases = demoCanvasTable();

    tPropertyListDictionary settings;
    settings["inputPref"] = propertyListValue(storedValue("inputPref", writeInputPrefs, input));
    settings["startSittingPref2"] = propertyListValue(storedValue("startSittingPref2", writeStartSittingPrefs, start));
    settings["OldPrintToFilePrefs"] =
        propertyListValue(storedValue("OldPrintToFilePrefs", writePrintToFilePrefs, output));
    settings[aliasHandleKey(kPrintToFileFolderAliasID)] = propertyListValue(tDefaultsValue(outputAlias));
    settings[outputCanvasesKey(kPrintToFilePrinterType)] = propertyListValue(makeStoredCanvasArray(canvases.data()));
    settings["usePrinterDefaultsPref"] =
        propertyListValue(storedValue("usePrinterDefaultsPref", writeUsePrinterFlags, printToFileOnly()));
    settings["barcodeAPPrefs"] = propertyListValue(storedValue("barcodeAPPrefs", writeBarcodeAppPrefs, messagesShown()));
    settings["generalDefaultsPref"] =
        propertyListValue(storedValue("generalDefaultsPref", writeCurrentCanvas, tCurrentCanvas{}));
    auto key = std::make_unique<tChromaKeySettings>();
    if (makeDemoGreenScreenKey(key.get()))
        settings[std::string(kChromaKeySettingsKey)] =
            propertyListValue(tDefaultsValue(tDefaultsData(chromaKeySettingsStoredBytes(*key))));

    root->clear();
    (*root)[kPrefsDictionaryKey] = tPropertyListValue{std::move(settings)};
    return noErr;
}

OSErr writeDemoSettingsFileIfMissing(const fs::path& file, const tDemoSettingsFolders& folders, std::string* why) {
    std::error_code exists;
    if (fs::exists(file, exists))
        return noErr;
    tPropertyListDictionary root;
    if (OSErr error = makeDemoSettingsDictionary(folders, &root, why))
        return error;
    // Complete with its creator code before it takes its name, so that a failure never leaves a
    // file that the next run would take for the operator's.
    vorn::CTemporaryFile temporary;
    OSErr error = temporary.create(file.parent_path());
    if (error == noErr)
        error = writePropertyListFile(temporary.path(), root, ePropertyListFormat::xml);
    if (error == noErr)
        error = WriteNSHFSCreatorCode(temporary.path(), kSettingsFileCreator);
    if (error == noErr)
        error = temporary.commit(file, false);
    if (error != noErr)
        explain(why, "the settings file \"" + file.string() + "\" cannot be written: " + writeResultInWords(error));
    return error;
}
