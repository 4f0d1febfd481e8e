#include "DemoFolderFixture.h"

#include "capture/CardSearch.h"
#include "capture/FileFilters.h"
#include "chromakey/ChromaKeyDefaults.h"
#include "chromakey/KeyerManager.h"
#include "demo/DemoCanvases.h"
#include "demo/DemoPictures.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/defaults/UserDefaults.h"
#include "preferences/PhotoStationSettings.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "settings/CanvasModel.h"
#include "settings/FolderRecordAliases.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsExchange.h"
#include "settings/SettingsKeyTable.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsRegistry.h"
#include "utilities/files/Volumes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The settings file goes through the import the program runs for --import-settings, into a
// store in memory; every record is put back afterwards.
class DemoSettingsImportTest : public DemoFolderTest {
protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        fOldBackend = setUserDefaultsBackend(&fBackend);
        clearSettingsRegistry();
        addPreferenceRecordRegistrars();
        registerAllSettingsRecords();
        for (const tSettingsRecord* record : registeredSettingsRecords())
            for (int number : settingsRecordNumbers(*record))
                fRecords[settingsKeyText(*findSettingsKeyRow(record->key), number)] = record->makeValue(number);
        fPlaces = prepare().places;
    }
    void TearDown() override {
        for (const auto& [key, value] : fRecords)
            takeSettingsValue(key, value);
        clearSettingsRegistry();
        setUserDefaultsBackend(fOldBackend);
        DemoFolderTest::TearDown();
    }

    void importSettings() {
        tSettingsImportReport report;
        ASSERT_TRUE(LoadFromNewPreferencesFile2(fPlaces.settingsFile, true, &report));
        EXPECT_TRUE(report.skipped.empty()) << report.skipped.front();
        myNewReadPrefs();
    }

    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fOldBackend = nullptr;
    std::map<std::string, tDefaultsValue> fRecords;
    tDemoDataFolder fPlaces;
};

TEST_F(DemoSettingsImportTest, GivesThePrintToFilePrinterWithTheDemoCanvases) {
    importSettings();
    EXPECT_EQ(getMyPrinterType(), kPrintToFilePrinterType);
    EXPECT_EQ(getCurrentCanvasNumber(), 1);
    ASSERT_EQ(countUsedCanvases(kPrintToFilePrinterType), SInt16(demoCanvases().size()));
    SInt16 number = 1;
    for (const tDemoCanvas& canvas : demoCanvases()) {
        SCOPED_TRACE(canvas.canvasName);
        tNewCanvasSizesVersion14 record;
        ASSERT_TRUE(GetCanvas(kPrintToFilePrinterType, number++, &record));
        EXPECT_EQ(record.name.text(), canvas.canvasName);
        EXPECT_EQ(record.templateFileName.text(), canvas.templateName);
        EXPECT_EQ(record.resolution, kDemoResolution);
        EXPECT_EQ(record.imageSource, 2) << "the marked images";
        EXPECT_EQ(record.wrapAround, 1) << "every marked image, over as many pages as they need";
        EXPECT_EQ(record.color, 1);
    }
}

// Print to file, on the demo's own templates, is the one printer offered: the others' factory
// canvases name templates the demo does not carry (or none), so a print on them could only fail.
TEST_F(DemoSettingsImportTest, OffersThePrintToFilePrinterAlone) {
    importSettings();
    std::vector<SInt16> offered;
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type)
        if (getUsePrinter(type) != 0)
            offered.push_back(type);
    EXPECT_EQ(offered, std::vector<SInt16>{kPrintToFilePrinterType});
}

// Someone trying the station sees its messages on screen, where the factory setting only logs
// them; the barcode settings around the flag keep their factory values.
TEST_F(DemoSettingsImportTest, ShowsItsMessages) {
    tBarcodeAppPrefs factory;
    setMyBarcodeAppPrefToFactoryDefaults(&factory);
    EXPECT_EQ(factory.doDisplayMessageToUser, 0) << "the factory logs them";
    importSettings();
    const tBarcodeAppPrefs& imported = *getMyBarcodeAppPrefs();
    EXPECT_EQ(imported.doDisplayMessageToUser, 1);
    EXPECT_EQ(imported.barcodeAppMode, factory.barcodeAppMode);
    EXPECT_EQ(imported.autoPrintCanvas, factory.autoPrintCanvas);
    EXPECT_EQ(imported.autoPrintPackage, factory.autoPrintPackage);
    EXPECT_EQ(imported.text.text(), factory.text.text());
}

TEST_F(DemoSettingsImportTest, PrintsJpegPagesIntoThePrintedPagesFolder) {
    importSettings();
    const tPrintToFilePrefs& output = *getMyPrintToFilePrefs();
    EXPECT_EQ(output.fileType, 3);
    EXPECT_EQ(output.extension.text(), ".jpg");
    EXPECT_EQ(output.askBaseName, 0);
    tFolderFSSpec folder = output.folder;
    ASSERT_TRUE(validateIfAliasHandle(&folder));
    FSSpec spec;
    spec.vRefNum = folder.volume;
    spec.parID = folder.parent;
    spec.name = folder.name;
    EXPECT_EQ(fs::canonical(pathOf(spec)), fs::canonical(fPlaces.printedPages));
}

TEST_F(DemoSettingsImportTest, TakesItsInputFromTheHotFolder) {
    importSettings();
    const tInputPrefs& input = *getMyInputPrefs();
    EXPECT_EQ(input.sourceKind, kCameraSourceKind);
    EXPECT_EQ(input.cameraSource.source, kCameraSourceHotFolder);
    EXPECT_EQ(input.inputType, kInputTypeCameraHotFolder);
    const tStartSittingPrefStruct& start = *getMyStartSittingPrefs();
    EXPECT_EQ(start.cardVolumeName.text(), "Photos");
    EXPECT_EQ(start.cardFolderPath.text(), "Demo/Hot Folder");
    EXPECT_EQ(start.cardFolderName.text(), "Hot Folder");
    EXPECT_EQ(start.alwaysChooseCardFolder, 0);
    EXPECT_EQ(start.findCardAutomatically, 0);
    EXPECT_EQ(start.copyImages.unmountCard, 0);
    SInt16 volume = 0;
    SInt32 folderID = 0;
    ASSERT_EQ(directoryIdForPath(fPlaces.hotFolder, &volume, &folderID), noErr);
    EXPECT_EQ(start.cardFolderDirID, folderID);

    // The sitting's start finds the folder from these settings as it finds a card's folder.
    const SInt16 savedCard = gPCCardVRefNum;
    ASSERT_TRUE(lookForCardOnce());
    EXPECT_EQ(gPCCardVRefNum, volume);
    EXPECT_EQ(pathName2DirID(start.cardFolderPath), folderID);
    gPCCardVRefNum = savedCard;
}

// The file carries only what the demo changes: importing it leaves the other settings alone.
TEST_F(DemoSettingsImportTest, CarriesOnlyTheSettingsTheDemoChanges) {
    tPropertyListDictionary root;
    ASSERT_EQ(readPropertyListFile(fPlaces.settingsFile, root), noErr);
    const tPropertyListDictionary* settings = settingsDictionaryOf(root);
    ASSERT_NE(settings, nullptr);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *settings)
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"AliasHandle 4501", "OldPrintToFilePrefs", "OutputCanvases 17", "barcodeAPPrefs",
                                        "chromaKeySettings", "generalDefaultsPref", "inputPref", "startSittingPref2",
                                        "usePrinterDefaultsPref"}));
    for (const std::string& key : keys)
        EXPECT_TRUE(isSettingsExportKey(key)) << key;
}

// The share of the keyed picture's pixels in the rows and columns given that still show the
// green backdrop (a keyed pixel shows the blue background instead).
double demoGreenLeft(GWorldPtr keyed, int top, int left, int bottom, int right) {
    long green = 0, all = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            pixeli pixel;
            if (TKeyerMgr::GetPixelValueFromGWorld(keyed, SInt16(x), SInt16(y), &pixel) != 0)
                continue;
            ++all;
            green += pixel.g > 120 && pixel.r < 70 && pixel.b < 110;
        }
    return all ? double(green) / double(all) : 1.0;
}

// The demo stores a default key, as an operator stores one: taken from the green-screen sample's
// backdrop, it keys the backdrop away and keeps the person before it.
TEST_F(DemoSettingsImportTest, GivesADefaultKeyOfTheGreenScreenBackdrop) {
    importSettings();
    fixcoef block;
    ASSERT_TRUE(readDefaultChromaKeySettings(&block));
    constexpr short kWidth = 240, kHeight = 160;
    const vorn::tOwnedOffscreen sample(paintDemoPicture(kDemoGreenScreenSample, kWidth, kHeight));
    const Rect bounds{0, 0, kHeight, kWidth};
    const vorn::tOwnedOffscreen blue(myNewColoredGWorld(&bounds, RGBColor{0, 0, 0xFFFF}));
    const vorn::tOwnedOffscreen keyed(myNewGWorld(&bounds));
    ASSERT_TRUE(sample && blue && keyed);
    auto manager = std::make_unique<TKeyerMgr2>();
    manager->SetParameters(block);
    manager->SetFGGWorldPtr(sample.get());
    manager->SetBGGWorldPtr(blue.get());
    ASSERT_EQ(manager->Initialize(), 0);
    manager->SetOutGWorldPtr(keyed.get());
    ASSERT_EQ(manager->DisplayImage(), noErr);
    EXPECT_GT(demoGreenLeft(sample.get(), 4, 4, kHeight / 2, kWidth / 6), 0.9) << "the sample's backdrop is green";
    EXPECT_LT(demoGreenLeft(keyed.get(), 4, 4, kHeight / 2, kWidth / 6), 0.02) << "the key takes the backdrop";
    // The face stays (its green is only lessened, as a key lessens the backdrop's spill), not
    // the blue background.
    pixeli before, after;
    ASSERT_EQ(TKeyerMgr::GetPixelValueFromGWorld(sample.get(), kWidth / 2, kHeight / 2, &before), 0);
    ASSERT_EQ(TKeyerMgr::GetPixelValueFromGWorld(keyed.get(), kWidth / 2, kHeight / 2, &after), 0);
    EXPECT_NEAR(after.r, before.r, 12);
    EXPECT_GT(after.r, 150);
}

} // namespace
