/*
 * Checks that the spooler's preference records go out as resources of a preferences file and come
 * back with the same bytes, over a resource fork held in memory. openFork encodes a fork, puts it
 * into the storage and opens it, and has to run before ReadPrefs or WritePrefs. storedFork decodes
 * what the storage holds, so it sees a change only once the open file has been updated.
 */
#include "SpoolerSettingsFixture.h"

#include "platform/resources/ResourceFork.h"
#include "platform/resources/ResourceManager.h"
#include "settings/OlderSettingsRecords.h"
#include "spooler/settings/BackgroundPrintingPrefs.h"

#include <string>

namespace {

using Bytes = std::vector<unsigned char>;
const std::filesystem::path kFile = "/prefs/Vorn Preferences/VORN-PROCESSOR v14 Prefs";

class BackgroundPrintingPrefsTest : public SpoolerSettingsTest {
protected:
    void SetUp() override {
        SpoolerSettingsTest::SetUp();
        fInstallations.Install(gResourceForkStorage, &fStorage);
    }
    // Undoes SetUp in reverse: open resource files are closed while the storage they came from is
    // still installed, and the settings store goes last.
    void TearDown() override {
        vorn::closeAllResourceFiles();
        fInstallations.Restore();
        SpoolerSettingsTest::TearDown();
    }

    // Permission 3 opens the file for reading and writing. A failed ASSERT leaves only this
    // helper, and the calling test runs on.
    void openFork(const vorn::tResourceFork& fork) {
        Bytes bytes;
        ASSERT_EQ(vorn::encodeResourceFork(fork, bytes), noErr);
        fStorage.put(kFile, {fourCC("KUVb"), fourCC("pref"), bytes});
        ASSERT_GT(FSpOpenResFile(kFile, 3), 0);
    }
    vorn::tResourceFork storedFork() const {
        vorn::tResourceFork fork;
        EXPECT_EQ(vorn::decodeResourceFork(fStorage.find(kFile)->resourceFork, fork), noErr);
        return fork;
    }

    CMemoryResourceForkStorage fStorage;

private:
    vorn::CInstallations fInstallations;
};

struct tResourceCase {
    SInt16 id;
    const char* name;
    size_t size;
};

TEST_F(BackgroundPrintingPrefsTest, WritesTheFiveRecordsAsHeldInMemoryAndReadsThemBack) {
    TBackgroundPrintingPrefs prefs;
    prefs.IBackgroundPrintingPrefs();
    getMyPrintToFileSetPrefs(2)->baseName.assign("Second");
    getMyPrintToCDSetPrefs()->optionWord464 = 5;
    getMyPrintServerPrefs()->keepFinishedJobs = 4; // repaired before it is written
    openFork({});
    prefs.WritePrefs();
    // Changed resources reach the storage when the file is updated; before that storedFork would
    // still decode the empty fork.
    UpdateResFile(CurResFile());

    const vorn::tResourceFork fork = storedFork();
    for (const tResourceCase& c : {tResourceCase{1000, "Printserver Prefs", 350},
                                   {1001, "PrintToFile Prefs", 570},
                                   {1002, "Processed Job Prefs", 618},
                                   {1003, "printofile set Prefs", 2904},
                                   {1004, "printocd set Prefs", 1086}}) {
        const auto found = fork.resources.find({kPrefResType, c.id});
        ASSERT_NE(found, fork.resources.end()) << c.id;
        EXPECT_EQ(found->second.name, c.name);
        EXPECT_EQ(found->second.data.size(), c.size) << c.id;
    }
    // Little-endian: set 2's alias id 4512 at byte 726 + 102 of the block of sets.
    const Bytes& sets = fork.resources.at({kPrefResType, 1003}).data;
    // 4512 is 0x11A0, so A0 comes first. Set 2 starts at 726 because the sets lie end to end, and
    // four of them make the 2904 bytes checked above.
    EXPECT_EQ(sets[726 + 102], 0xA0);
    EXPECT_EQ(sets[726 + 103], 0x11);
    EXPECT_EQ(getMyPrintServerPrefs()->keepFinishedJobs, 1);

    // Taken before the records are set up and read again. ReadPrefs starts the sets from factory
    // values, so "Second" can only come back from the fork.
    const Bytes written = recordBytes(*getMyPrintToFileSetPrefs(2), ByteOrder::big);
    const Bytes cd = recordBytes(*getMyPrintToCDSetPrefs(), ByteOrder::big);
    prefs.IBackgroundPrintingPrefs();
    prefs.ReadPrefs();
    EXPECT_EQ(recordBytes(*getMyPrintToFileSetPrefs(2), ByteOrder::big), written);
    EXPECT_EQ(recordBytes(*getMyPrintToCDSetPrefs(), ByteOrder::big), cd);
}

TEST_F(BackgroundPrintingPrefsTest, MissingResourcesLeaveTheRecordsAndTheServerRecordIsRepaired) {
    TBackgroundPrintingPrefs prefs;
    prefs.IBackgroundPrintingPrefs();
    // Works on a copy, so the 9 reaches the global record only through the fork and the repair to
    // 1 has to happen on reading.
    tPrintServerPrefs server = *getMyPrintServerPrefs();
    server.keepFinishedJobs = 9;
    vorn::tResourceFork fork;
    fork.resources[{kPrefResType, 1000}] = {"Printserver Prefs", 0, recordBytes(server, ByteOrder::little)};
    openFork(fork);
    // The fork has no resource for this record or for the sets. The 3 here must stay, while the 7
    // below is replaced by the factory format.
    getMyProcessedJobsPrefs()->reserved[0] = 3;
    getMyPrintToFileSetPrefs(1)->fileType = 7;
    prefs.ReadPrefs();
    EXPECT_EQ(getMyPrintServerPrefs()->keepFinishedJobs, 1);
    EXPECT_EQ(getMyProcessedJobsPrefs()->reserved[0], 3);
    EXPECT_EQ(getMyPrintToFileSetPrefs(1)->fileType, 3); // the sets start from their factory values
}

} // namespace
