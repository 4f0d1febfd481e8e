/*
 * Checks the exchange of orders with a point of sale through text files, in both directions. Going
 * out, queue items become a header line and an order line with one group per item, which
 * writeOrderFile puts into a folder. Coming back, a reply of the same shape is read by
 * readReplyFile or parseReplyText, and queueItemsOfReply matches its items to packages and images.
 * Input that breaks the format is refused whole in both directions, so no partial order is passed
 * on. The last test maps reply commands to actions.
 */
#include "school/PointOfSaleOrder.h"

#include "PackagesOnHand.h"
#include "SessionImagesStub.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

const std::string kHeader = std::string(kOrderHeaderLine) + "\r";
// The order line opens with four fields, each closed by a tab, and the item groups follow
// directly. The date and time equal those passed to orderFileText in the first test, and the reply
// tests use the same text as valid input.
const std::string kLine2Start = "V1001\tkassoltOrderNo\t12/14/26\t09:30\t";

class PointOfSaleOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument is the UPC. It opens each group in the order file and is what a reply
        // item is matched by. If a package cannot be written, the fatal failure in SetUp keeps the
        // test body from running.
        fPackages.package(1, "Basic", 5.0f, {{1, 1}}, "123");
        fPackages.package(2, "Deluxe", 12.5f, {{1, 2}}, "456");
    }

    // Images count from 1 in fImages, and 0 stands for an item without a picture.
    tSessionPrintStruct item(SInt32 image, SInt16 package, SInt16 quantity) const {
        return sessionItem(fImages, image, package, quantity);
    }

    PackagesOnHand fPackages;
    CNamedImages fImages{{"1234_01.JPG", "1234_02.JPG"}};
};

TEST_F(PointOfSaleOrderTest, TheOrderFileHasTheHeaderAndOneClosedGroupPerItem) {
    const tOrderText order =
        orderFileText({item(1, 1, 2), item(2, 2, 1), item(0, 1, -1)}, fImages, "12/14/26", "09:30");
    ASSERT_EQ(order.error, "");
    // A group holds UPC, package name, photo, quantity, unit price and extended price, and a tilde
    // closes it. The extended price keeps the sign of the quantity: 2 x 5.00 = 10.00 and -1 x 5.00
    // = -5.00. The item with image 0 leaves its photo field empty.
    EXPECT_EQ(order.text, kHeader + kLine2Start + "123,Basic,1234_01.JPG,2,5.00,10.00~" +
                              "456,Deluxe,1234_02.JPG,1,12.50,12.50~" + "123,Basic,,-1,5.00,-5.00~\r");
}

TEST_F(PointOfSaleOrderTest, TheOrderNamesEachItemsOwnPictureAfterTheListChanged) {
    // 1234_02.JPG has moved from place 2 to place 1, and 1234_01.JPG is gone. Going by number
    // would give the first item 1234_02.JPG and the second 9999_01.JPG. Instead the second item
    // keeps its own picture, and the first gets an empty photo field.
    const CNamedImages now({"1234_02.JPG", "9999_01.JPG"});
    const tOrderText order = orderFileText({item(1, 1, 1), item(2, 2, 1)}, now, "d", "t");
    EXPECT_NE(order.text.find("\t123,Basic,,1,5.00,5.00~456,Deluxe,1234_02.JPG,1,12.50,12.50~\r"), std::string::npos)
        << order.text;
}

TEST_F(PointOfSaleOrderTest, ANameHoldingASeparatorRefusesTheOrder) {
    // Commas part the fields, tildes close the groups, tabs part the head of the order line and
    // carriage returns end lines. Any of them inside a name would shift what a reader of the file
    // sees, so the whole order is refused and the error quotes the name.
    for (const char* name : {"Smith, John.JPG", "A~B.JPG", "Tab\there.JPG", "Line\rbreak.JPG"}) {
        SCOPED_TRACE(name);
        const CNamedImages images({name});
        const tOrderText order = orderFileText({sessionItem(images, 1, 1, 1)}, images, "d", "t");
        EXPECT_EQ(order.text, "");
        EXPECT_NE(order.error.find(name), std::string::npos) << order.error;
    }
    // Package names go into the same groups, so a comma there refuses the order as well.
    fPackages.package(3, "Mug, large", 3.0f, {{1, 1}}, "9");
    EXPECT_EQ(orderFileText({item(1, 3, 1)}, fImages, "d", "t").text, "");
}

TEST_F(PointOfSaleOrderTest, TheOrderFileIsWrittenWholeIntoTheFolder) {
    TempDir folder;
    ASSERT_EQ(writeOrderFile(folder.path(), {item(1, 1, 2)}, fImages), noErr);
    // writeOrderFile is given no date or time, so the test checks the text around them rather than
    // the whole file.
    const std::string text = readFileText(folder / kOrderFileName);
    EXPECT_EQ(text.rfind(kHeader, 0), 0u);
    EXPECT_NE(text.find("123,Basic,1234_01.JPG,2,5.00,10.00~\r"), std::string::npos);
    // A refused order leaves the last file as it was, and says so.
    const CNamedImages bad({"a,b"});
    std::string problem;
    EXPECT_NE(writeOrderFile(folder.path(), {sessionItem(bad, 1, 1, 1)}, bad, &problem), noErr);
    EXPECT_NE(problem.find("\"a,b\""), std::string::npos) << problem;
    EXPECT_EQ(readFileText(folder / kOrderFileName), text);
    // Cleared so that the message of the refusal above cannot satisfy the last check.
    problem.clear();
    EXPECT_NE(writeOrderFile(folder / "missing", {item(1, 1, 1)}, fImages, &problem), noErr);
    EXPECT_NE(problem, "");
}

TEST(PointOfSaleReply, RepliesAreReadStrictlyOrRefusedWhole) {
    const std::string group = "123,Basic,1234_01.JPG,2,5.00,10.00~";
    struct Case {
        const char* name;
        std::string text;
        tReplyStatus status;
        // Number of items expected; 0 for a refused reply, even when a good group came before the
        // bad one.
        std::size_t items;
    };
    // The header's wording is not compared, so "h" will do, and CR, LF and CRLF all end a line. A
    // group needs 6 to 20 fields, which the cases with 5, 20 and 21 fields mark out. The quantity
    // must be a whole signed 16-bit number: +3 passes, while 40000 is above 32767 and fails. The
    // last case exceeds the size limit and reports tooLong rather than malformed.
    const std::vector<Case> cases = {
        {"two items", kHeader + kLine2Start + group + "456,Deluxe,x.JPG,-1,12.50,-12.50~\r", tReplyStatus::read, 2},
        {"LF line ends", "head\n" + kLine2Start + group + "\n", tReplyStatus::read, 1},
        {"CRLF line ends", "head\r\n" + kLine2Start + group + "\r\n", tReplyStatus::read, 1},
        {"no final line end", "head\r" + kLine2Start + group, tReplyStatus::read, 1},
        {"extra fields are allowed up to 20", "h\r" + kLine2Start + "1,a,b,1,1.00,1.00,7,8,9,10,11,12,13,14,15,16,17,18,19,20~",
         tReplyStatus::read, 1},
        {"a plus sign", "h\r" + kLine2Start + "1,a,b,+3,1.00,3.00~", tReplyStatus::read, 1},
        {"no items at all", "h\r" + kLine2Start + "\r", tReplyStatus::read, 0},
        {"empty file", "", tReplyStatus::malformed, 0},
        {"header only", "h\r", tReplyStatus::malformed, 0},
        {"order line lacks its time", "h\rV1001\tno\tdate\t" + group + "\r", tReplyStatus::malformed, 0},
        {"an item not closed", "h\r" + kLine2Start + group + "456,Deluxe,x.JPG,1,12.50,12.50\r",
         tReplyStatus::malformed, 0},
        {"an item of five fields", "h\r" + kLine2Start + "1,a,b,1,1.00~", tReplyStatus::malformed, 0},
        {"an item of 21 fields", "h\r" + kLine2Start + "1,a,b,1,1.00,1.00,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21~",
         tReplyStatus::malformed, 0},
        {"a quantity that is no number", "h\r" + kLine2Start + "1,a,b,two,1.00,1.00~", tReplyStatus::malformed, 0},
        {"a quantity with trailing text", "h\r" + kLine2Start + "1,a,b,2x,1.00,1.00~", tReplyStatus::malformed, 0},
        {"an empty quantity", "h\r" + kLine2Start + "1,a,b,,1.00,1.00~", tReplyStatus::malformed, 0},
        {"a quantity beyond 16 bits", "h\r" + kLine2Start + "1,a,b,40000,1.00,1.00~", tReplyStatus::malformed, 0},
        {"a field too long", "h\r" + kLine2Start + "1," + std::string(256, 'n') + ",b,1,1.00,1.00~",
         tReplyStatus::malformed, 0},
        {"a third line", "h\r" + kLine2Start + group + "\rmore\r", tReplyStatus::malformed, 0},
        {"too long", "h\r" + kLine2Start + std::string(kReplyFileLimit, 'x') + "~\r", tReplyStatus::tooLong, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tReply reply = parseReplyText(c.text);
        EXPECT_EQ(reply.status, c.status) << reply.problem;
        EXPECT_EQ(reply.items.size(), c.items);
        if (c.status != tReplyStatus::read) {
            EXPECT_NE(reply.problem, "");
        }
    }
    const tReply reply = parseReplyText(kHeader + kLine2Start + "456,Deluxe,x.JPG,-1,12.50,-12.50~\r");
    ASSERT_EQ(reply.items.size(), 1u);
    const tReplyItem& first = reply.items.front();
    EXPECT_EQ(first.upcCode, "456");
    EXPECT_EQ(first.displayName, "Deluxe");
    EXPECT_EQ(first.photoName, "x.JPG");
    EXPECT_EQ(first.quantity, -1);
    // Prices stay as the text that was received; only the quantity is turned into a number.
    EXPECT_EQ(first.unitPriceText, "12.50");
    EXPECT_EQ(first.extendedPriceText, "-12.50");
}

TEST(PointOfSaleReply, MoreItemsThanAQueueHoldsAreRefusedNotCut) {
    std::string items;
    for (std::size_t n = 0; n < kSessionQueueLimit; ++n)
        items += "1,a,b,1,1.00,1.00~";
    // Exactly kSessionQueueLimit groups are still accepted. The next reply differs by a single
    // extra group and yields no items at all.
    EXPECT_EQ(parseReplyText("h\r" + kLine2Start + items + "\r").items.size(), kSessionQueueLimit);
    const tReply reply = parseReplyText("h\r" + kLine2Start + items + "1,a,b,1,1.00,1.00~\r");
    EXPECT_EQ(reply.status, tReplyStatus::tooManyItems);
    EXPECT_TRUE(reply.items.empty());
}

TEST(PointOfSaleReply, TheReplyFileIsReadOnlyWhenItIsAPlainFileOfAReplysSize) {
    TempDir folder;
    EXPECT_EQ(readReplyFile(folder.path()).status, tReplyStatus::missing);
    EXPECT_EQ(replyProblemMessage(readReplyFile(folder.path())),
              "An error occured while trying to read: kassoltReplyOrderFile");
    {
        std::ofstream other(folder / "elsewhere");
        other << "h\r" << kLine2Start << "1,a,b,1,1.00,1.00~\r";
    }
    // The link leads to a well-formed reply, so the refusal comes from its being a link and not
    // from its content.
    std::filesystem::create_symlink(folder / "elsewhere", folder / kReplyFileName);
    EXPECT_EQ(readReplyFile(folder.path()).status, tReplyStatus::unreadable);
    // This removes the link and not its target, which is needed again for the copy. The name must
    // be free before each new stage, as copy_file throws when the target already exists.
    std::filesystem::remove(folder / kReplyFileName);
    std::filesystem::create_directory(folder / kReplyFileName);
    EXPECT_EQ(readReplyFile(folder.path()).status, tReplyStatus::unreadable);
    std::filesystem::remove(folder / kReplyFileName);
    std::filesystem::copy_file(folder / "elsewhere", folder / kReplyFileName);
    const tReply reply = readReplyFile(folder.path());
    EXPECT_EQ(reply.status, tReplyStatus::read);
    EXPECT_EQ(reply.items.size(), 1u);
    // Growing the file pads it with zero bytes to one byte over the limit.
    std::filesystem::resize_file(folder / kReplyFileName, kReplyFileLimit + 1);
    EXPECT_EQ(readReplyFile(folder.path()).status, tReplyStatus::tooLong);
}

TEST_F(PointOfSaleOrderTest, ReplyItemsFindTheirPackageAndImageOrStayWithout) {
    const std::vector<tReplyItem> reply = {
        {"456", "Deluxe (till)", "1234_02.JPG", 3, "12.50", "37.50"},
        {"456", "Deluxe", "not-here.JPG", 1, "12.50", "12.50"},
        {"999", "Keyring", "", 1, "2.00", "2.00"},
    };
    const std::vector<tSessionPrintStruct> items = queueItemsOfReply(reply, fImages);
    ASSERT_EQ(items.size(), 3u);
    // UPC 456 leads to package 2 although the reply names it differently. The reply's own name and
    // price text are kept in the queue item.
    EXPECT_EQ(items[0].packageNumber, 2);
    EXPECT_EQ(items[0].imageNumber, 2);
    EXPECT_EQ(items[0].quantity, 3);
    EXPECT_EQ(items[0].packageName, "Deluxe (till)");
    EXPECT_EQ(items[0].extendedPriceText, "37.50");
    // A known package with a photo the sitting lacks does not borrow another item's image.
    EXPECT_EQ(items[1].packageNumber, 2);
    EXPECT_EQ(items[1].imageNumber, -1);
    // An unknown UPC gives -1, but the item stays in the queue at its place.
    EXPECT_EQ(items[2].packageNumber, -1);
    EXPECT_EQ(items[2].imageNumber, -1);
}

TEST(PointOfSaleReply, ReplyCommandsActOnAnOpenWaitWindowAndReportEitherWay) {
    struct Case {
        const char* command;
        tOrderReplyAction open;
        tOrderReplyAction closed;
    };
    // Errors and cancellations are reported whether or not the wait window is open, while the
    // other known commands do nothing once it is closed. Commands are matched with their exact
    // case, so "releaseorder" counts as unknown and, like an empty command, leads to no action.
    const Case cases[] = {
        {"OrderStarted", tOrderReplyAction::showAccepted, tOrderReplyAction::none},
        {"OrderInProgress", tOrderReplyAction::showInProgress, tOrderReplyAction::none},
        {"OrderHasError", tOrderReplyAction::reportError, tOrderReplyAction::reportError},
        {"CancelOrder", tOrderReplyAction::reportCancel, tOrderReplyAction::reportCancel},
        {"ReleaseOrder", tOrderReplyAction::release, tOrderReplyAction::none},
        {"releaseorder", tOrderReplyAction::none, tOrderReplyAction::none},
        {"", tOrderReplyAction::none, tOrderReplyAction::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(orderReplyAction(c.command, true), c.open);
        EXPECT_EQ(orderReplyAction(c.command, false), c.closed);
    }
}

} // namespace
