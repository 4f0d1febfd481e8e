/*
 * Runs settings exports and imports against temporary property list files and checks three
 * results: what the defaults store holds, what the import report lists and what the operator is
 * shown. The fixture puts an empty in-memory store behind the global defaults functions, registers
 * the settings records and gives the records in memory their old values back afterwards. Export
 * tests fill that store, write it to a file and look at the file or the messages. Import tests
 * build a small file with its creator code, queue answers for the alerts they expect, load the
 * file and then read the store.
 */
#include "settings/SettingsExchange.h"

#include "SettingsRecordValues.h"
#include "platform/defaults/DefaultsDomain.h"
#include "platform/defaults/PlistFileBackend.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/SideFiles.h"
#include "settings/CanvasModel.h"
#include "settings/Packages.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsRegistry.h"
#include "support/TempDir.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

tDefaultsData bytes(size_t size, unsigned char fill) { return tDefaultsData(size, fill); }

// The defaults backend, the settings registry, the quit hook and the records in memory are all
// process-wide, so the fixture sets them up before a test and undoes them after it. TearDown works
// in the reverse order of SetUp: values first, then the registry, then the backend.
class SettingsExchange : public testing::Test {
protected:
    void SetUp() override {
        // The backend is installed by address and is a member of the fixture, so the previous one
        // is kept and put back before the fixture is destroyed.
        fOldBackend = setUserDefaultsBackend(&fBackend);
        // Cleared before registration so that records left by an earlier test do not mix with the
        // full set registered next.
        clearSettingsRegistry();
        registerAllSettingsRecords();
        fRecords = settingsRecordValues();
        resetSettingsImportQuitRequest();
    }

    void TearDown() override {
        // A test may have installed a callback that captures its own local variables by reference.
        // Those are gone by now, so the hook is emptied before anything else runs.
        gSettingsImportQuitHook.install(nullptr);
        resetSettingsImportQuitRequest();
        restoreSettingsRecordValues(fRecords);
        clearSettingsRegistry();
        setUserDefaultsBackend(fOldBackend);
    }

    // A store as a fresh station writes it, with keys of the other program parts beside it.
    static void fillStore() {
        // The read pass over the empty store gives the records their factory values, and the write
        // pass then stores them. Without the read first, the store would hold whatever the records
        // had in memory.
        myNewReadPrefs();
        myNewWritePrefs();
        // A failed ASSERT returns from this helper alone, not from the test that called it, and it
        // compiles here because the helper returns void.
        ASSERT_TRUE(SpecifyPackageFile());
        // These three keys belong in the export. Their lengths and fill letters differ, so a value
        // that ended up under the wrong key would show in a byte comparison.
        WriteToMyUserDefaults(bytes(256, 'e'), "Editable Text  03", false);
        WriteToMyUserDefaults(bytes(300, 'a'), "AliasHandle 4500", false);
        WriteToMyUserDefaults(bytes(4, 'r'), "resizePrefs", false);
        // Keys that never travel.
        WriteToMyUserDefaults(bytes(280, 'c'), "CanonCameraPrefs", false);
        WriteToMyUserDefaults(bytes(1048, 'k'), "cocoaColorDefaults", false);
        WriteToMyUserDefaults(bytes(20, 'f'), "floatWindow  01", false);
        // Has the same length and bytes as the value of "AliasHandle 4500" above. The number in
        // the key is the one difference, so it alone decides that this entry stays behind.
        WriteToMyUserDefaults(bytes(300, 'a'), "AliasHandle 12", false);
        WriteToMyUserDefaults(bytes(64, 'h'), "settingsPasswordHash", false);
        // The round trip test takes its expected entries from fBackend.saved(), so the writes are
        // brought to the backend before the helper ends.
        synchronize();
    }

    // Writes a settings file holding these settings, with the creator given (0: none).
    std::filesystem::path writeSettingsFile(const tPropertyListDictionary& settings, OSType creator,
                                            const char* name = "in.plist") {
        // The default name is the same for each call, so a test that calls this in a loop replaces
        // the file of the pass before.
        const std::filesystem::path path = fFolder / name;
        tPropertyListDictionary root;
        // The settings lie one level down, under their own key of the root dictionary. A file with
        // the same entries directly in the root is not loaded, as a later test shows.
        root[kPrefsDictionaryKey] = tPropertyListValue{settings};
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void and this one
        // returns the path.
        EXPECT_EQ(writePropertyListFile(path, root, ePropertyListFormat::xml), noErr);
        if (creator != 0) {
            EXPECT_EQ(WriteNSHFSCreatorCode(path, creator), noErr);
        }
        return path;
    }

    // Looks for a part of a text, so a caller can check the start of a message without spelling
    // out the rest.
    static bool anyShownContains(const ShownMessages& shown, const std::string& part) {
        const std::vector<std::string> texts = shown.texts();
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != t.npos; });
    }

    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fOldBackend = nullptr;
    TempDir fFolder;
    tSettingsRecordValues fRecords;
};

// The file is loaded into a second, empty store, so what is found there can have come from nowhere
// but the file.
TEST_F(SettingsExchange, ExportThenImportOnFreshStoreReproducesTheStoreByteForByte) {
    fillStore();
    tDefaultsEntries exported;
    // The expected entries are picked from the saved store by isSettingsExportKey, so the keys
    // that never travel drop out and the comparison below also fails if one of them was exported.
    for (const auto& [key, value] : fBackend.saved())
        if (isSettingsExportKey(key))
            exported[key] = value;
    // Guards against a hollow success: were the filter to let nothing through, an empty export
    // would equal an empty expectation. One canvas array and one media block must be among the
    // entries.
    ASSERT_TRUE(exported.contains("OutputCanvases 07"));
    ASSERT_TRUE(exported.contains("mediaPrefs 9"));
    const std::filesystem::path path = fFolder / "settings.plist";
    ShownMessages shown;
    ASSERT_EQ(SaveToNewPreferencesFile(path), noErr);

    CMemoryUserDefaultsBackend fresh;
    setUserDefaultsBackend(&fresh);
    tSettingsImportReport report;
    ASSERT_TRUE(LoadFromNewPreferencesFile2(path, true, &report));
    // Compared with an empty list rather than tested with empty(), so that a failure prints the
    // skipped lines with their reasons.
    EXPECT_EQ(report.skipped, std::vector<std::string>{});
    EXPECT_EQ(fresh.saved(), exported);
    // An export without the confirming argument and an import with nothing to skip both stay
    // silent.
    EXPECT_TRUE(shown.texts().empty());
    // The store named fresh ends with this test, so the backend that TearDown expects is put back
    // first.
    setUserDefaultsBackend(&fBackend);
}

// While one lives, no file of this process may grow past `bytes`: a write beyond fails as on a
// full disk.
class CFullDiskForImport {
public:
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit returns an error that the code under test can handle.
    explicit CFullDiskForImport(rlim_t bytes) : fOldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &fOld);
        // Starts from the old limits and lowers the soft one alone. The hard limit stays as it
        // was, so the destructor may raise the soft limit again without special rights.
        rlimit limit = fOld;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFullDiskForImport() {
        ::setrlimit(RLIMIT_FSIZE, &fOld);
        // Put back after the limit. In the other order, a write between the two steps could still
        // exceed the limit and end the process.
        std::signal(SIGXFSZ, fOldHandler);
    }
    // A copy would put the limit and the handler back a second time, perhaps while the original
    // still needs them.
    CFullDiskForImport(const CFullDiskForImport&) = delete;
    CFullDiskForImport& operator=(const CFullDiskForImport&) = delete;

private:
    // Initialised before the constructor's body runs, so the signal is already ignored when the
    // lower limit takes effect.
    void (*fOldHandler)(int);
    rlimit fOld{};
};

// An import into a full settings folder is no import: it fails (the station's --import-settings
// then ends with a non-zero status) and the operator is told once where and why.
TEST_F(SettingsExchange, AnImportIntoAFullSettingsFolderFailsAndSaysWhereAndWhy) {
    fillStore();
    const std::filesystem::path path = fFolder / "settings.plist";
    // Written before the limit applies, so the file to import is whole and the failure can come
    // from the saving alone.
    ASSERT_EQ(SaveToNewPreferencesFile(path), noErr);
    setDefaultsFolder(fFolder / "settings");
    // From here the settings go to a property list file in the folder just set, because a memory
    // store would never meet the limit on file size.
    ASSERT_EQ(usePropertyListDefaults(kVornXDefaultsDomain), noErr);
    ShownMessages shown;
    // The store's problems reach the operator through the message path, as the station wires it.
    vorn::CInstallations sink;
    sink.Install(gDiagnosticSink, takeDiagnostic);
    tSettingsImportReport report;
    {
        // Far less than the import has to write. One canvas array of 40 entries with 178 bytes
        // each, as the cases further down build it, is already 7120 bytes.
        const CFullDiskForImport full(1024);
        EXPECT_FALSE(LoadFromNewPreferencesFile2(path, true, &report));
        EXPECT_FALSE(report.saved);
        // Tries the save again while the limit still holds. It must fail again, yet without a
        // second message: the count of 1 below covers both attempts.
        EXPECT_NE(synchronize(), noErr);
    }
    // Back to the memory store once the limit is lifted, so the rest of the test and TearDown no
    // longer work on the file.
    setUserDefaultsBackend(&fBackend);
    setDefaultsFolder({});
    const std::vector<std::string> texts = shown.texts();
    // Counts exact matches of the whole text, so a different reason, a different folder or a
    // repeated message each fails the test. The first text shown is printed to help in that case.
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         "The settings could not be saved in \"" + (fFolder / "settings").string() +
                             "\": the disk is full (-34). Changes made now may be lost."),
              1)
        << (texts.empty() ? "" : texts.front());
}

TEST_F(SettingsExchange, ExportLeavesOutKeysThatNeverTravelAndMarksTheCreator) {
    fillStore();
    const tPropertyListDictionary root = CopyUserPreferencesToDictionary();
    // The root holds the dictionary of settings and nothing else, so entries that strayed to the
    // top level would be noticed here.
    ASSERT_EQ(root.size(), 1u);
    const tPropertyListDictionary* settings = settingsDictionaryOf(root);
    ASSERT_NE(settings, nullptr);
    for (const char* key :
         {"CanonCameraPrefs", "cocoaColorDefaults", "floatWindow  01", "AliasHandle 12", "settingsPasswordHash"})
        EXPECT_FALSE(settings->contains(key)) << key;
    for (const char* key : {"AliasHandle 4500", "Editable Text  03", "packageIDInfo", "resizePrefs"})
        EXPECT_TRUE(settings->contains(key)) << key;

    const std::filesystem::path path = fFolder / "out.plist";
    ASSERT_EQ(SaveToNewPreferencesFile(path), noErr);
    // The creator is read back from the written file itself. Without this mark an import asks the
    // operator first, as for a file of another program.
    tFinderInfo info;
    ASSERT_EQ(readFinderInfo(path, &info), noErr);
    EXPECT_EQ(info.creator, kSettingsFileCreator);
}

// Even with nothing to export, the inner dictionary must exist. A root without it would be refused
// on import, while an empty one is a valid file with no settings.
TEST_F(SettingsExchange, AnEmptyStoreExportsAnEmptyDictionaryOfSettings) {
    const tPropertyListDictionary root = CopyUserPreferencesToDictionary();
    ASSERT_EQ(root.size(), 1u);
    ASSERT_NE(settingsDictionaryOf(root), nullptr);
    EXPECT_TRUE(settingsDictionaryOf(root)->empty());
}

TEST_F(SettingsExchange, FailedExportReportsFailureAndShowsNoSuccess) {
    ShownMessages shown;
    const std::filesystem::path path = fFolder / "no such folder" / "settings.plist";
    // Asks for the confirmation as well, so that a success message shown in spite of the failure
    // would appear in the list compared below.
    EXPECT_NE(SaveToNewPreferencesFile(path, true), noErr);
    EXPECT_FALSE(std::filesystem::exists(path));
    // What could not be written and why, in words: not a file "that could not be found".
    EXPECT_EQ(shown.texts(), std::vector<std::string>{"The settings could not be saved to \"" + path.string() +
                                                      "\": the folder to write into could not be found (-43)."});
}

// A folder that is there but takes no files (the system's own, which refuse a new file even to the
// administrator) is named with why, without a code.
TEST_F(SettingsExchange, ExportIntoAFolderThatTakesNoFilesSaysSoAndWhy) {
    for (const char* folder : {"/proc", "/sys"}) {
        SCOPED_TRACE(folder);
        // Collected afresh for each folder, since the whole list is compared and must hold the
        // message of this pass alone.
        ShownMessages shown;
        const std::filesystem::path path = std::filesystem::path(folder) / "settings.plist";
        EXPECT_NE(SaveToNewPreferencesFile(path, true), noErr);
        // The message gives the full path of the file but the last part of the folder's name: for
        // "/proc/settings.plist" it says the folder "proc".
        const std::string name = std::filesystem::path(folder).filename().string();
        EXPECT_EQ(shown.texts(), std::vector<std::string>{"The settings could not be saved to \"" + path.string() +
                                                          "\": the folder \"" + name +
                                                          "\" does not take files: there is no permission to write in "
                                                          "it."});
    }
}

TEST_F(SettingsExchange, ConfirmedExportShowsWhereTheFileWasSaved) {
    ShownMessages shown;
    const std::filesystem::path path = fFolder / "settings.plist";
    ASSERT_EQ(SaveToNewPreferencesFile(path, true), noErr);
    // Heading and path are separate parameters of the alert, so each is checked on its own rather
    // than as one joined text.
    const auto last = THeadlessAlerts::shared().lastShown();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->paramTexts[0], "Preference File Saved at:");
    EXPECT_EQ(last->paramTexts[1], path.string());
}

// One import of a file with the given creator. The answer has two uses: it is queued for the
// question, and being other than 0 it says that the question must be asked.
struct tCreatorCase {
    const char* name;
    OSType creator;
    short answer; // to the foreign-creator question; 0: none expected
    bool imported;
};

// The base fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SettingsExchangeCreator : public SettingsExchange, public testing::WithParamInterface<tCreatorCase> {};

TEST_P(SettingsExchangeCreator, AForeignCreatorIsRefusedUnlessConfirmed) {
    const tCreatorCase& c = GetParam();
    // A four-byte "resizePrefs" is a sound value, so if it does not reach the store the creator is
    // the reason.
    const std::filesystem::path path = writeSettingsFile({{"resizePrefs", propertyListValue(bytes(4, 9))}}, c.creator);
    ShownMessages shown;
    if (c.answer != 0)
        THeadlessAlerts::shared().queueAnswer(kForeignSettingsFileAlert, c.answer);
    EXPECT_EQ(LoadFromNewPreferencesFile2(path, true), c.imported);
    EXPECT_EQ(ReadFromMyUserDefaults("resizePrefs").has_value(), c.imported);
    const std::vector<tShownAlert> alerts = THeadlessAlerts::shared().shown();
    const bool asked = std::any_of(alerts.begin(), alerts.end(),
                                   [](const tShownAlert& a) { return a.alertID == kForeignSettingsFileAlert; });
    EXPECT_EQ(asked, c.answer != 0);
    // An answer left in the queue would mean that the question never came, and it could be taken
    // by an alert of a later test.
    EXPECT_EQ(THeadlessAlerts::shared().pendingAnswerCount(), 0u);
}

// The same foreign creator is loaded after answer 1 and refused after answer 2. A file with no
// creator at all raises the same question, while the program's own creator raises none.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsExchangeCreator,
                         testing::Values(tCreatorCase{"OwnCreator", fourCC("KUVz"), 0, true},
                                         tCreatorCase{"ForeignConfirmed", fourCC("ttxt"), 1, true},
                                         tCreatorCase{"ForeignRefused", fourCC("ttxt"), 2, false},
                                         tCreatorCase{"NoCreatorRefused", 0, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One entry of a settings file and whether the import may store it. Cases that are not stored must
// be reported as skipped.
struct tEntryCase {
    const char* name;
    const char* key;
    tPropertyListValue value;
    bool stored;
};

// Builds a list of equal byte blocks. Count and size are free, so a case can be wrong in one of
// them and right in the other.
tPropertyListValue canvasArray(size_t count, size_t size) {
    tPropertyListArray array(count, tPropertyListValue{bytes(size, 1)});
    return tPropertyListValue{array};
}

// Many cases miss a sound one by a single step: 3 bytes where "resizePrefs" has 4, or 39 canvases
// instead of 40. "OutputCanvases 14" has 40 entries and fails by its key. The last two rows are
// stored and show that the checks let good values through.
const tEntryCase kEntryCases[] = {
    {"UnknownKey", "no such setting", propertyListValue(bytes(4, 1)), false},
    {"TypeWithoutCanvases", "OutputCanvases 14", canvasArray(40, 178), false},
    {"NeverExported", "CanonCameraPrefs", propertyListValue(bytes(280, 1)), false},
    {"AliasOutsideSettings", "AliasHandle 12", propertyListValue(bytes(300, 1)), false},
    {"ShortUnregisteredValue", "resizePrefs", propertyListValue(bytes(3, 1)), false},
    {"LongUnregisteredValue", "inputPref", propertyListValue(bytes(165, 1)), false},
    {"ShortMediaSettings", "mediaPrefs 9", propertyListValue(bytes(10, 1)), false},
    {"TooFewCanvases", "OutputCanvases 07", canvasArray(39, 178), false},
    {"ListWhereOneValueBelongs", "resizePrefs", canvasArray(2, 4), false},
    {"TextWhereBytesBelong", "resizePrefs", tPropertyListValue{std::string("abcd")}, false},
    {"UnsoundPackage", "Package 1", propertyListValue(bytes(5, 1)), false},
    {"SoundUnregisteredValue", "resizePrefs", propertyListValue(bytes(4, 1)), true},
    {"SettingsAlias", "AliasHandle 4520", propertyListValue(bytes(300, 1)), true},
};

TEST_F(SettingsExchange, UnknownKeysAndUnsoundValuesAreSkippedAndListedInOneMessage) {
    for (const tEntryCase& c : kEntryCases) {
        SCOPED_TRACE(c.name);
        // A new store for each case. Several rows use "resizePrefs", and a value stored by one of
        // them would look like a result of the next.
        CMemoryUserDefaultsBackend store;
        setUserDefaultsBackend(&store);
        const std::filesystem::path path = writeSettingsFile({{c.key, c.value}}, kSettingsFileCreator);
        ShownMessages shown;
        tSettingsImportReport report;
        // Skipping an entry is not a failure of the import: it succeeds even when the file's one
        // setting was left out.
        ASSERT_TRUE(LoadFromNewPreferencesFile2(path, true, &report));
        EXPECT_EQ(ReadFromMyUserDefaults(c.key).has_value(), c.stored);
        EXPECT_EQ(report.skipped.size(), c.stored ? 0u : 1u);
        // Compared with the negated flag, so the message must appear for a skipped entry and must
        // be absent for a stored one.
        EXPECT_EQ(anyShownContains(shown, "Skipped 1 setting of \"in.plist\" (listed in the log): \"" +
                                              std::string(c.key) + "\""),
                  !c.stored);
        // Done at the end of each pass, before the local store it replaces goes out of scope.
        setUserDefaultsBackend(&fBackend);
    }
}

TEST_F(SettingsExchange, SkippedKeysOfOneFileShareOneMessage) {
    tPropertyListDictionary settings;
    // A dictionary holds one value for each key, so the first bad row of a key is used. The 11
    // rows that are not stored give 9 keys, because "resizePrefs" occurs three times.
    for (const tEntryCase& c : kEntryCases)
        if (!c.stored && !settings.contains(c.key))
            settings[c.key] = c.value;
    // Replaces the bad value taken over in the loop. Of the 9 keys one is now sound, which leaves
    // 8 to be skipped and a message that begins "Skipped 8 settings of".
    settings["resizePrefs"] = propertyListValue(bytes(4, 1));
    const std::filesystem::path path = writeSettingsFile(settings, kSettingsFileCreator);
    ShownMessages shown;
    tSettingsImportReport report;
    ASSERT_TRUE(LoadFromNewPreferencesFile2(path, true, &report));
    EXPECT_EQ(report.stored, std::vector<std::string>{"resizePrefs"});
    EXPECT_EQ(report.skipped.size(), settings.size() - 1);
    const std::vector<std::string> texts = shown.texts();
    const auto summaries =
        std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("Skipped "); });
    EXPECT_EQ(summaries, 1);
    EXPECT_TRUE(anyShownContains(shown, "Skipped " + std::to_string(report.skipped.size()) + " settings of"));
    for (const auto& entry : settings) {
        const std::string& key = entry.first;
        // A line of the report begins with the quoted key and a colon. Both are part of the
        // search, so a key cannot match the line of a longer key that begins alike.
        const bool listed = std::any_of(report.skipped.begin(), report.skipped.end(),
                                        [&](const std::string& line) { return line.starts_with("\"" + key + "\":"); });
        EXPECT_EQ(listed, key != "resizePrefs") << key;
    }
}

TEST_F(SettingsExchange, AFileWithoutTheDictionaryOfSettingsIsNotLoaded) {
    const std::filesystem::path path = fFolder / "flat.plist";
    ASSERT_EQ(writePropertyListFile(path, {{"resizePrefs", propertyListValue(bytes(4, 1))}}, ePropertyListFormat::xml),
              noErr);
    // The creator is the right one, so the refusal below can only be due to the missing inner
    // dictionary.
    ASSERT_EQ(WriteNSHFSCreatorCode(path, kSettingsFileCreator), noErr);
    EXPECT_FALSE(LoadFromNewPreferencesFile2(path, true));
    EXPECT_FALSE(LoadFromNewPreferencesFile2(fFolder / "missing.plist", true));
    EXPECT_FALSE(ReadFromMyUserDefaults("resizePrefs"));
}

TEST_F(SettingsExchange, WithoutForceStoredKeysStay) {
    WriteToMyUserDefaults(bytes(4, 1), "resizePrefs", false);
    // The fill bytes tell the outcomes apart: the key already in the store keeps its 1s against
    // the file's 2s, and the new key is taken over. The report names as stored just the key that
    // was written.
    const tSettingsImportReport report = CopyToUserDefaultsObjectForAllKeys(
        {{"resizePrefs", propertyListValue(bytes(4, 2))}, {"exernalVideoPrefs", propertyListValue(bytes(2442, 3))}},
        false);
    EXPECT_EQ(defaultsData(ReadFromMyUserDefaults("resizePrefs")), bytes(4, 1));
    EXPECT_EQ(defaultsData(ReadFromMyUserDefaults("exernalVideoPrefs")), bytes(2442, 3));
    EXPECT_EQ(report.stored, std::vector<std::string>{"exernalVideoPrefs"});
}

// A file whose canvas 3 of type 7 differs from the records in memory.
struct tImportAnswerCase {
    const char* name;
    short answer;
    bool quits;
};

class SettingsExchangeImported : public SettingsExchange, public testing::WithParamInterface<tImportAnswerCase> {};

TEST_P(SettingsExchangeImported, TheImportedValuesSurviveTheNextWritePass) {
    myNewReadPrefs();
    // Tables count from zero, so index 2 is canvas 3.
    tNewCanvasSizesVersion14 changed = canvasTableOf(7)[2];
    changed.name = Str31("Imported 3");
    changed.resolution = 321;
    const tNewCanvasSizesVersion14 original = canvasTableOf(7)[2];
    // makeValue builds its bytes from the records in memory, so the change is put into the table
    // for that one call. The original goes back right after, and the changed canvas can then
    // return only through the imported file.
    canvasTableOf(7)[2] = changed;
    const tDefaultsValue value = registeredSettingsRecord("OutputCanvases ")->makeValue(7);
    canvasTableOf(7)[2] = original;
    const std::filesystem::path path =
        writeSettingsFile({{"OutputCanvases 07", propertyListValue(value)}}, kSettingsFileCreator);

    int quitCalls = 0;
    gSettingsImportQuitHook.install([&] { ++quitCalls; });
    ShownMessages shown;
    // Queued before the load, since the alert comes up during the call and takes its answer from
    // the queue.
    THeadlessAlerts::shared().queueAnswer(kSettingsImportedAlert, GetParam().answer);
    ASSERT_TRUE(LoadFromNewPreferencesFile(path));
    EXPECT_EQ(THeadlessAlerts::shared().lastShown()->alertID, kSettingsImportedAlert);
    EXPECT_EQ(settingsImportQuitRequested(), GetParam().quits);
    EXPECT_EQ(quitCalls, GetParam().quits ? 1 : 0);
    EXPECT_EQ(canvasTableOf(7)[2], changed);
    // This pass overwrites the store with the records in memory. Had the import changed the store
    // alone, the old canvas would be written back here and the imported value lost.
    myNewWritePrefs();
    EXPECT_EQ(ReadFromMyUserDefaults("OutputCanvases 07"), value);
}

// Both answers keep the imported values. They differ in whether a quit is requested and the hook
// runs, once or not at all.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsExchangeImported,
                         testing::Values(tImportAnswerCase{"Quit", kSettingsImportedQuitItem, true},
                                         tImportAnswerCase{"Continue", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsExchange, DefaultNameCarriesTheLocalDateAndTheFolderLiesInTheApplicationFolder) {
    std::tm day{};
    // The fields of std::tm count from 1900 and from month 0, so 124 and 2 stand for March 2024
    // and the name ends in "2024-03-05".
    day.tm_year = 2024 - 1900;
    day.tm_mon = 2;
    day.tm_mday = 5;
    // Noon keeps the date clear of midnight, and the -1 below lets mktime find out whether summer
    // time applies, so the local date holds in any time zone.
    day.tm_hour = 12;
    day.tm_isdst = -1;
    EXPECT_EQ(defaultPreferencesFileName(std::mktime(&day)), "Vorn-X v14 Pref on 2024-03-05");
    ShownMessages shown; // points the application folder at a temporary folder
    // The two escaped bytes are the UTF-8 form of a single character, U+0192.
    EXPECT_EQ(defaultPreferencesFolder().filename().string(), "VORN PREFERENCES FOLDER \xC6\x92");
}

} // namespace
