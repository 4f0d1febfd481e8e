/*
 * Covers the order file that lies beside each student image, from its byte layout to its effect on
 * the customer's order date. The tests write an order or raw bytes next to an image, read it back
 * and compare the outcome, which is read, noFile or damaged. Two file names are possible, the
 * image name plus ".i" or plus ".info", and the choice between them matters for reading as well as
 * writing. Further rules concern failure: a damaged file is not replaced by an empty order, and a
 * failed write leaves the order date alone.
 */
#include "SchoolFixture.h"
#include "school/CustomerBeside.h"

#include <gtest/gtest.h>

namespace {

class StudentOrderFilesTest : public SchoolFixture {};

TEST_F(StudentOrderFilesTest, ANewOrderIsWrittenAsTheOlderNameWithBigEndianEntries) {
    const auto photo = image("SMITH_0001.jpg");
    // 300 needs both bytes of its 16-bit value (0x012C), so a swapped byte order would show; 1 in
    // the last entry shows that the file runs to its end.
    ASSERT_EQ(writeStudentOrderFile(photo, orderOf({{2, 300}, {50, 1}})), noErr);

    EXPECT_FALSE(exists(fSitting / "SMITH_0001.jpg.info"));
    const std::vector<unsigned char> bytes = bytesOf(fSitting / "SMITH_0001.jpg.i");
    // 50 entries of two 16-bit values make 4 bytes each, 200 in all. Entry n starts at (n - 1) *
    // 4, so entry 50 is the last 4 bytes.
    ASSERT_EQ(bytes.size(), 200u);
    // Entry 1 is {1, 0}; package 2's quantity 300 lies at offset 6; entry 50 is {50, 1}.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
              (std::vector<unsigned char>{0, 1, 0, 0, 0, 2, 0x01, 0x2C}));
    EXPECT_EQ(std::vector<unsigned char>(bytes.end() - 4, bytes.end()), (std::vector<unsigned char>{0, 50, 0, 1}));
    EXPECT_EQ(finderInfoOf(fSitting / "SMITH_0001.jpg.i").creator, fourCC("KUVz"));

    tStudentOrder read;
    ASSERT_EQ(readStudentOrderFile(photo, &read), OrderRead::read);
    EXPECT_EQ(read, orderOf({{2, 300}, {50, 1}}));
    // No temporary file is left beside the order.
    EXPECT_EQ(entriesOf(fSitting).count("SMITH_0001.jpg.i"), 1u);
    for (const std::string& name : entriesOf(fSitting))
        EXPECT_FALSE(name.starts_with(".vorn-write")) << name;
}

TEST_F(StudentOrderFilesTest, TheNewerNameIsReadAndRewrittenWhenBothExist) {
    const auto photo = image("SMITH_0002.jpg");
    writeFile(fSitting / "SMITH_0002.jpg.info",
              std::string(reinterpret_cast<const char*>(studentOrderBytes(orderOf({{1, 4}})).data()), 200));
    // An order of zeros under the other name makes it visible which file was read: quantity 4 can
    // come from the ".info" file alone. This file must also come through the write unchanged.
    writeFile(fSitting / "SMITH_0002.jpg.i", std::string(200, '\0'));

    tStudentOrder read;
    ASSERT_EQ(readStudentOrderFile(photo, &read), OrderRead::read);
    EXPECT_EQ(read.quantity(1), 4);
    ASSERT_EQ(writeStudentOrderFile(photo, orderOf({{3, 2}})), noErr);
    EXPECT_EQ(bytesOf(fSitting / "SMITH_0002.jpg.info"), studentOrderBytes(orderOf({{3, 2}})));
    EXPECT_EQ(bytesOf(fSitting / "SMITH_0002.jpg.i"), std::vector<unsigned char>(200, 0));
}

TEST_F(StudentOrderFilesTest, WithoutAFileTheReadGivesThePresetEntries) {
    // Starting with a quantity of 9 for package 5 shows that the read overwrites what the caller
    // had, even when there is no file.
    tStudentOrder read = orderOf({{5, 9}});
    EXPECT_EQ(readStudentOrderFile(image("JONES_0001.jpg"), &read), OrderRead::noFile);
    // Packages are numbered from 1 and the array from 0, so package n sits at index n - 1.
    for (short n = 1; n <= kOrderEntryCount; ++n)
        EXPECT_EQ(read.entries[n - 1], (tStudentOrderEntry{n, 0}));
}

// A short or damaged file is told, and an empty order (an image whose order could not be read)
// never replaces it; a real order the operator entered does.
TEST_F(StudentOrderFilesTest, ADamagedFileIsReportedAndNotSavedOverWithAnEmptyOrder) {
    struct Case {
        const char* name;
        std::vector<unsigned char> content;
    };
    std::vector<unsigned char> negative = studentOrderBytes(orderOf({{1, 1}}));
    // Byte 6 is the high byte of package 2's quantity; 0xFF sets its sign bit, and a negative
    // quantity makes the whole file count as damaged.
    negative[6] = 0xFF; // package 2: -1 as quantity
    const Case cases[] = {
        {"short", std::vector<unsigned char>(120, 0)}, {"empty", {}}, {"negative quantity", negative}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own image, so its file is fresh and the message looked for below,
        // which holds the file name, cannot come from an earlier case.
        const auto photo = image(std::string("LEE_") + c.name + ".jpg");
        const auto file = fSitting / (photo.filename().string() + ".i");
        writeFile(file, std::string(c.content.begin(), c.content.end()));

        tStudentOrder read;
        EXPECT_EQ(readStudentOrderFile(photo, &read), OrderRead::damaged);
        EXPECT_EQ(read, tStudentOrder{});
        EXPECT_TRUE(shown("Unable to read student order file… (" + file.filename().string() + ")"));
        EXPECT_FALSE(doesStudentHaveOrders(photo, 50));

        // An empty order is what the failed read handed out, so writing it back would erase the
        // bytes on disk. The refusal is an error and the content stays as it was.
        EXPECT_NE(writeStudentOrderFile(photo, tStudentOrder{}), noErr);
        EXPECT_EQ(bytesOf(file), c.content);

        ASSERT_EQ(writeStudentOrderFile(photo, orderOf({{1, 2}})), noErr);
        EXPECT_EQ(bytesOf(file), studentOrderBytes(orderOf({{1, 2}})));
    }
}

TEST_F(StudentOrderFilesTest, BytesBeyondTheOrderAreIgnored) {
    const auto photo = image("KIM_0001.jpg");
    std::vector<unsigned char> longer = studentOrderBytes(orderOf({{7, 1}}));
    // 60 extra bytes follow the 200 of the order. A longer file is read normally, whereas a
    // shorter one counts as damaged.
    longer.resize(260, 0xAA);
    writeFile(fSitting / "KIM_0001.jpg.i", std::string(longer.begin(), longer.end()));
    tStudentOrder read;
    ASSERT_EQ(readStudentOrderFile(photo, &read), OrderRead::read);
    EXPECT_EQ(read, orderOf({{7, 1}}));
}

TEST_F(StudentOrderFilesTest, HavingOrdersCountsOnlyTheDefinedPackages) {
    const auto photo = image("NG_0001.jpg");
    ASSERT_EQ(writeStudentOrderFile(photo, orderOf({{13, 1}})), noErr);
    // The second argument is the number of defined packages. With 12 defined, an order for package
    // 13 does not count; with 13 it does. An image without an order file has no orders.
    EXPECT_FALSE(doesStudentHaveOrders(photo, 12));
    EXPECT_TRUE(doesStudentHaveOrders(photo, 13));
    EXPECT_FALSE(doesStudentHaveOrders(image("NG_0002.jpg"), 50));
}

// The order date moves only once the order is on disk.
TEST_F(StudentOrderFilesTest, TheCustomersOrderDateFollowsASuccessfulWriteOnly) {
    ASSERT_TRUE(ensureCustomerFile(fSitting, "PARK"));
    tCustOrder before;
    // Nothing named "x" is created here: the path serves to give the folder, and the customer is
    // named by the second argument.
    ASSERT_EQ(readCustomerBeside(fSitting / "x", "PARK", &before), noErr);
    // A small fixed date lets both outcomes show: it is still 1000 after a failed write and
    // greater after a successful one.
    before.dateOrdered = 1000;
    FSSpec info;
    ASSERT_EQ(myMakeFSSpecFromPath(fSitting / "PARK.info", &info), noErr);
    ASSERT_EQ(writeCustomerInfo(info, &before), noErr);

    // The image name is in lower case while the customer is PARK, so the write must find the
    // customer file without regard to case.
    const auto photo = image("park_0001.jpg");
    // A folder where the order file should be makes the write fail: the date stays.
    std::filesystem::create_directory(fSitting / "park_0001.jpg.i");
    // The inner folder keeps the outer one from being empty, so a plain remove cannot clear it out
    // of the way either.
    std::filesystem::create_directory(fSitting / "park_0001.jpg.i" / "inside");
    EXPECT_NE(writeStudentOrderFile(photo, orderOf({{1, 1}})), noErr);
    tStudentOrder read;
    // Something does exist under the order's name, so the answer is damaged and not noFile, which
    // would pass for a student without orders.
    EXPECT_EQ(readStudentOrderFile(photo, &read), OrderRead::damaged);
    tCustOrder after;
    ASSERT_EQ(readCustomerBeside(photo, "PARK", &after), noErr);
    EXPECT_EQ(after.dateOrdered, 1000u);

    std::filesystem::remove_all(fSitting / "park_0001.jpg.i");
    ASSERT_EQ(writeStudentOrderFile(photo, orderOf({{1, 1}})), noErr);
    ASSERT_EQ(readCustomerBeside(photo, "PARK", &after), noErr);
    EXPECT_GT(after.dateOrdered, 1000u);
}

TEST(StudentOrderNames, OrderFileNamesAndFieldCleaning) {
    EXPECT_TRUE(isStudentOrderFileName("A_1.jpg.i"));
    EXPECT_TRUE(isStudentOrderFileName("A_1.jpg.info"));
    // The ending alone decides, so a customer file such as "PARK.info" passes this test too;
    // callers that must tell the two apart need more than the name.
    EXPECT_TRUE(isStudentOrderFileName("A.info"));
    EXPECT_FALSE(isStudentOrderFileName("A_1.jpg"));
    EXPECT_FALSE(isStudentOrderFileName("i"));
    EXPECT_FALSE(isStudentOrderFileName("photo.ii"));

    // One surrounding pair of quotes and control characters such as TAB, CR and LF are dropped,
    // while a quote inside the text stays. A lone quote gives an empty string.
    EXPECT_EQ(filterString("\"Ann\tLee\""), "AnnLee");
    EXPECT_EQ(filterString("\""), "");
    EXPECT_EQ(filterString("\"\""), "");
    EXPECT_EQ(filterString("a\"b"), "a\"b");
    EXPECT_EQ(filterString("x\r\n"), "x");
}

} // namespace
