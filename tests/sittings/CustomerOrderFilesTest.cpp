/*
 * Checks the customer record files of a sitting folder: their byte layout on disk, the stepping
 * between customers, the updates of flags, dates and photo names, and the folder scans. The
 * fixture builds a temporary folder and installs a source that hands out a current image in it,
 * which is how calls that get only a customer's name find the folder. Tests write records through
 * the code under test or put raw bytes in place, then compare return codes, records read back and
 * the files themselves. The parameter tables at the stepping, refused name and file name tests
 * hold one case per row.
 */
#include "sittings/CustomerOrderFiles.h"

#include "SittingFilesFixture.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using table_rows::PrintTo;

class CustomerOrderFilesTest : public FileCopyFixture {
protected:
    void SetUp() override {
        FileCopyFixture::SetUp();
        fFolder = makeFolder("sitting");
        // No BAKER_001.jpg is written here. The spec only leads to the folder, and a test that
        // needs the image itself writes it.
        const FSSpec current = itemSpec(fFolder, "BAKER_001.jpg");
        fInstallations.Install(gCustomerFolderSource, [current](FSSpec* file) {
            *file = current;
            return true;
        });
    }
    void TearDown() override {
        // The installed source points into the temporary tree, so it is taken back before the base
        // fixture is torn down.
        fInstallations.Restore();
        FileCopyFixture::TearDown();
    }

    // Writes one record per name with only the version filled in. The ASSERT leaves just this
    // helper when a write fails, so the calling test goes on with the failure recorded.
    void makeCustomers(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            tCustOrder record;
            record.version = kCustOrderVersion;
            ASSERT_EQ(writeCustomerInfo(itemSpec(fFolder, std::string(name) + ".info"), &record), noErr);
        }
    }

    std::filesystem::path info(const std::string& customer) const { return fFolder / (customer + ".info"); }

    std::filesystem::path fFolder;
    vorn::CInstallations fInstallations;
};

// Reads four bytes with the highest first: 00 00 1B 58 gives 0x1B58, which is 7000. Each byte is
// widened before its shift, as a byte of 0x80 or more shifted by 24 would not fit a signed int.
// The caller must have checked that offset + 3 lies inside the vector.
UInt32 load32(const std::vector<unsigned char>& b, size_t offset) {
    return UInt32(b[offset]) << 24 | UInt32(b[offset + 1]) << 16 | UInt32(b[offset + 2]) << 8 | b[offset + 3];
}

TEST_F(CustomerOrderFilesTest, ReadingAMissingCustomerCreatesItsFileWithVersionAndDate) {
    UInt32 before = 0;
    GetDateTime(&before);
    tCustOrder record;
    // Set beforehand so that the 0 expected below shows the read cleared the caller's record and
    // did not just leave it alone.
    record.processed = 1;
    ASSERT_EQ(readCustomerInfo(itemSpec(fFolder, "SMITH.info"), &record), noErr);
    EXPECT_EQ(record.version, 7000u);
    EXPECT_EQ(record.processed, 0);
    EXPECT_GE(record.dateOrdered, before);

    const std::vector<unsigned char> bytes = fileBytes(info("SMITH"));
    ASSERT_EQ(bytes.size(), 6504u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4),
              (std::vector<unsigned char>{0x00, 0x00, 0x1B, 0x58}));
    EXPECT_EQ(load32(bytes, 5480), record.dateOrdered);
    // With the version and the order date blanked out in a copy, each remaining byte of a new file
    // must be zero. A stray value in any field or in the padding would show here.
    std::vector<unsigned char> rest = bytes;
    std::fill(rest.begin(), rest.begin() + 4, 0);
    std::fill(rest.begin() + 5480, rest.begin() + 5484, 0);
    EXPECT_EQ(rest, std::vector<unsigned char>(6504, 0));
    EXPECT_EQ(finderInfoOf(info("SMITH")).creator, fourCC("KUVz"));
}

TEST_F(CustomerOrderFilesTest, FieldsLieAtTheirOffsetsAndTheWrittenRecordStaysInHostOrder) {
    tCustOrder record;
    record.version = kCustOrderVersion;
    record.names[0] = Str63("Mother");
    record.textFieldsFilled = 1;
    record.textFields[19] = Str255("Grade 4");
    record.schoolName = Str63("Lincoln");
    record.yearbookPhotoFileName = Str31("BAKER_003.jpg");
    // Four different bytes, so a wrong byte order in the file cannot pass unnoticed.
    record.dateProcessed = 0x01020304;
    record.processed = 1;
    const tCustOrder copy = record;
    ASSERT_EQ(writeCustomerInfo(itemSpec(fFolder, "BAKER.info"), &record), noErr);
    // Writing must not leave the caller's record with its bytes swapped, since callers may go on
    // using it. The copy taken before the write is the yardstick.
    EXPECT_EQ(recordBytes(record, ByteOrder::big), recordBytes(copy, ByteOrder::big));

    const std::vector<unsigned char> bytes = fileBytes(info("BAKER"));
    ASSERT_EQ(bytes.size(), 6504u);
    EXPECT_EQ(bytes[4], 6);
    EXPECT_EQ(bytes[260], 1);
    // Each text field takes 256 bytes from offset 262, so field 19 starts at 262 + 4864 = 5126.
    // Its first byte is the length, 7 for "Grade 4". The field ends at 5382, where the school name
    // begins.
    EXPECT_EQ(bytes[262 + 19 * 256], 7);
    EXPECT_EQ(bytes[5382], 7);
    EXPECT_EQ(bytes[5446], 13);
    EXPECT_EQ(load32(bytes, 5484), 0x01020304u);
    EXPECT_EQ(bytes[5489], 1);

    tCustOrder read;
    ASSERT_EQ(readCustomerInfo2(itemSpec(fFolder, "BAKER.info"), &read), noErr);
    EXPECT_EQ(recordBytes(read, ByteOrder::big), bytes);
}

// One step from a customer: forwards when next is true, otherwise backwards. An empty expected
// text means there is no neighbour on that side.
struct Step {
    const char* name;
    const char* from;
    bool next;
    const char* expected;
};

class CustomerStepping : public CustomerOrderFilesTest, public testing::WithParamInterface<Step> {};

TEST_P(CustomerStepping, FollowsTheLocalisedOrder) {
    // The expected order is ADAMS, BAKER, baker jr, CLARK, Zoe. A plain byte comparison would put
    // "baker jr" after "Zoe", so these names tell the two orders apart.
    makeCustomers({"ADAMS", "BAKER", "CLARK", "baker jr", "Zoe"});
    writeFile(fFolder / "BAKER_001.jpg", "x");
    // The hidden file and the folder named like a customer file must not turn up as customers.
    // DAVIS would lie between CLARK and Zoe, so the step back from Zoe has to land on CLARK.
    writeFile(fFolder / ".hidden.info", "x");
    makeFolder("sitting/DAVIS.info");
    const FSSpec folder = folderSpec(fFolder);
    const Str255 from(GetParam().from);
    const Str255 found = GetParam().next ? getNextCustomerFromInfoFile(from, folder)
                                         : getPreviousCustomerFromInfoFile(from, folder);
    EXPECT_EQ(found.text(), GetParam().expected);
}

// The starting name need not have a file: "BZ" sorts after "baker jr" and before "CLARK", so the
// next customer is CLARK.
INSTANTIATE_TEST_SUITE_P(Cases, CustomerStepping,
                         testing::Values(Step{"next_after_ADAMS", "ADAMS", true, "BAKER"},
                                         Step{"next_after_BAKER_is_lower_case_twin", "BAKER", true, "baker jr"},
                                         Step{"next_after_baker_jr", "baker jr", true, "CLARK"},
                                         Step{"next_after_last", "Zoe", true, ""},
                                         Step{"next_after_unknown_name", "BZ", true, "CLARK"},
                                         Step{"previous_before_first", "ADAMS", false, ""},
                                         Step{"previous_before_CLARK", "CLARK", false, "baker jr"},
                                         Step{"previous_before_Zoe_skips_folder", "Zoe", false, "CLARK"}),
                         table_rows::rowName);

TEST_F(CustomerOrderFilesTest, NextWithModDateSkipsFilesNotChangedSince) {
    makeCustomers({"ADAMS", "BAKER", "CLARK"});
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(info("BAKER"), old);
    // The date was changed directly on the disk, so listings kept from earlier are dropped before
    // the steps below.
    vorn::forgetFolderListings();
    UInt32 lastMonth = 0;
    GetDateTime(&lastMonth);
    lastMonth -= 30 * 24 * 3600;
    const FSSpec folder = folderSpec(fFolder);
    // BAKER's file is 400 days old and the limit lies 30 days back, so the step from ADAMS passes
    // over it to CLARK. The same step without a date still stops at BAKER.
    EXPECT_EQ(getNextCustomerFromInfoFileWithModDate(Str255("ADAMS"), folder, lastMonth).text(), "CLARK");
    EXPECT_EQ(getNextCustomerFromInfoFileNew(Str255("ADAMS"), folder).text(), "BAKER");
}

TEST_F(CustomerOrderFilesTest, ProcessedFlagOfMissingAndExistingCustomers) {
    // A customer without a file counts as processed, and marking one reports fnfErr. Neither call
    // may create the file, unlike readCustomerInfo.
    EXPECT_TRUE(wasCustomerProcessed(Str255("SMITH")));
    EXPECT_EQ(markAsProcessed(Str255("SMITH"), true), fnfErr);
    EXPECT_FALSE(exists(info("SMITH")));

    makeCustomers({"BAKER"});
    EXPECT_FALSE(wasCustomerProcessed(Str255("BAKER")));
    ASSERT_EQ(markAsProcessed(Str255("BAKER"), true), noErr);
    EXPECT_TRUE(wasCustomerProcessed(Str255("BAKER")));
    tCustOrder read;
    ASSERT_EQ(readCustomerInfo2(itemSpec(fFolder, "BAKER.info"), &read), noErr);
    EXPECT_NE(read.dateProcessed, 0u);
}

// No BAKER.info exists at the start, so setting the name has to make the customer's file. Of the
// 40 characters given, the 31 that a Str31 can hold are kept. Asking for the name of a customer
// without a file gives an empty text and makes nothing.
TEST_F(CustomerOrderFilesTest, YearbookPhotoNameIsCutTo31AndReadBack) {
    writeFile(fFolder / "BAKER_007.jpg", "x");
    const FSSpec image = existingSpec(fFolder / "BAKER_007.jpg");
    const std::string longName(40, 'Y');
    ASSERT_EQ(setYearbookPhotoFileName(image, Str255(longName)), noErr);
    EXPECT_EQ(getYearbookPhotoFileName(image).text(), longName.substr(0, 31));
    EXPECT_EQ(getYearbookPhotoFileName(Str255("BAKER")).text(), longName.substr(0, 31));
    EXPECT_EQ(getYearbookPhotoFileName(Str255("NOBODY")).text(), "");
    EXPECT_FALSE(exists(info("NOBODY")));
}

// A file of 3000 bytes is shorter than the 6504 of a full record. Each update reads, changes and
// writes back the whole record, so going on after the failed read would replace the customer's
// data with a nearly blank one. The updates therefore return -1 and leave the bytes alone, while
// the plain read returns eofErr with a cleared record.
TEST_F(CustomerOrderFilesTest, UpdatesAfterAFailedReadKeepTheCustomersData) {
    const std::string damaged(3000, 'D'); // a short file: the customer's fields are in there
    writeFile(info("BAKER"), damaged);
    EXPECT_EQ(updateDateOrdered(Str255("BAKER")), -1);
    writeFile(fFolder / "BAKER_001.jpg", "x");
    EXPECT_EQ(setYearbookPhotoFileName(existingSpec(fFolder / "BAKER_001.jpg"), Str255("X.jpg")), -1);
    EXPECT_EQ(markAsProcessed(Str255("BAKER"), true), -1);
    EXPECT_EQ(readFileText(info("BAKER")), damaged);
    EXPECT_FALSE(fMessages.texts().empty());
    tCustOrder read;
    EXPECT_EQ(readCustomerInfo(itemSpec(fFolder, "BAKER.info"), &read), eofErr);
    EXPECT_EQ(read.version, 0u);
}

TEST_F(CustomerOrderFilesTest, UpdateDateOrderedWritesAfterAGoodRead) {
    makeCustomers({"BAKER"});
    tCustOrder record;
    ASSERT_EQ(readCustomerInfo2(itemSpec(fFolder, "BAKER.info"), &record), noErr);
    // A field the update has no business with: its survival shows that the date is put into the
    // record read from the file and not into a new one.
    record.textFields[0] = Str255("keep me");
    ASSERT_EQ(writeCustomerInfo(itemSpec(fFolder, "BAKER.info"), &record), noErr);
    ASSERT_EQ(updateDateOrdered(Str255("BAKER")), noErr);
    ASSERT_EQ(readCustomerInfo2(itemSpec(fFolder, "BAKER.info"), &record), noErr);
    EXPECT_EQ(record.textFields[0].text(), "keep me");
    EXPECT_NE(record.dateOrdered, 0u);
}

class UnsafeCustomer : public CustomerOrderFilesTest, public testing::WithParamInterface<const char*> {};

TEST_P(UnsafeCustomer, IsRefusedAndCreatesNothing) {
    const Str255 customer(GetParam());
    FSSpec spec;
    EXPECT_EQ(GetValidCustomerInfoFileFSSpec(customer, &spec), bdNamErr);
    EXPECT_EQ(updateDateOrdered(customer), bdNamErr);
    // This call has no error code to return, so a refused name shows as an empty text.
    EXPECT_EQ(getYearbookPhotoFileName(customer, itemSpec(fFolder, "x.jpg")).text(), "");
    EXPECT_EQ(entriesOf(fFolder), std::set<std::string>{});
    // The parent folder is looked at too, because a name such as "../x" would put its file there
    // and leave the sitting folder empty.
    EXPECT_EQ(entriesOf(fRoot), (std::set<std::string>{"index", "sitting"}));
}

INSTANTIATE_TEST_SUITE_P(Names, UnsafeCustomer,
                         testing::Values("../x", "a/b", ".hidden", "", "tab\tname",
                                         "A_NAME_FAR_TOO_LONG_FOR_A_CUSTOMER_FILE_NAME_OF_SIXTY_THREE_CHARS"));

TEST_F(CustomerOrderFilesTest, FolderScansListTheCustomersImagesAndInfoFiles) {
    for (const char* name : {"BAKER_001.jpg", "BAKER_001.jpg.i", "BAKER.info", "ADAMS_001.jpg", ".BAKER_002.jpg"})
        writeFile(fFolder / name, "x");
    makeFolder("sitting/BAKER_folder");
    const FSSpec folder = folderSpec(fFolder);
    auto names = [](const std::vector<FSSpec>& specs) {
        std::vector<std::string> result;
        for (const FSSpec& spec : specs)
            result.push_back(spec.name.toUtf8());
        return result;
    };
    // The scan for one customer leaves out the info file, the ".jpg.i" companion, the hidden image
    // and the folder, though all but the hidden one begin with BAKER.
    EXPECT_EQ(names(findCustomerAndPutInList(folder, Str255("BAKER"))), std::vector<std::string>{"BAKER_001.jpg"});
    EXPECT_EQ(names(getAllCustomerInfoFiles(folder)), std::vector<std::string>{"BAKER.info"});
    // The full scan keeps companions and info files, skips hidden files and folders, and returns
    // names in order although they were written in another.
    EXPECT_EQ(names(putAllFilesInFolderInList(folder)),
              (std::vector<std::string>{"ADAMS_001.jpg", "BAKER.info", "BAKER_001.jpg", "BAKER_001.jpg.i"}));
}

struct NameCase {
    const char* name;
    const char* fileName;
    const char* customer;
};

class CustomerOfFileName : public testing::TestWithParam<NameCase> {};

// An underscore or dot counts only with text after it. "SMITH.v2_" ends in its underscore, so the
// dot decides and gives "SMITH"; "SMITH." has nothing after the dot and stays whole.
TEST_P(CustomerOfFileName, TakesTheTextBeforeTheFirstUnderscoreOrLastDot) {
    EXPECT_EQ(getCustomerNameFromFileName(Str255(GetParam().fileName)).text(), GetParam().customer);
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomerOfFileName,
                         testing::Values(NameCase{"underscore", "SMITH_JOHN_001.jpg", "SMITH"},
                                         NameCase{"dot", "SMITH.jpg", "SMITH"},
                                         NameCase{"trailing_underscore_uses_dot", "SMITH.v2_", "SMITH"},
                                         NameCase{"trailing_dot", "SMITH.", "SMITH."},
                                         NameCase{"plain", "SMITH", "SMITH"}),
                         table_rows::rowName);

} // namespace
