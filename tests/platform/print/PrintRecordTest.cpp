/*
 * Checks that print settings survive encodePrintRecord and decodePrintRecord, and that decoding
 * gives no settings at all when the header or a value is not acceptable. A record is a header line
 * followed by key=value lines.
 */
#include "platform/print/PrintRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(PrintRecord, ComesBackAsStored) {
    tSystemPrintSettings settings;
    settings.printer = "Photo_Printer-2";
    settings.paper = "4x6";
    settings.landscape = true;
    settings.copies = 3;
    settings.resolution = 600;
    // The settings differ from one another in kind: names, a flag and numbers must all come back
    // equal.
    const std::optional<tSystemPrintSettings> read = decodePrintRecord(encodePrintRecord(settings));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, settings);
}

// A job's record comes from a folder others write to: a name is only ever a name.
TEST(PrintRecord, RefusesWhatIsNoRecordOrHoldsAValueOutOfRange) {
    // With this valid header in front, a case can fail only by the line after it; the first case
    // goes without it.
    const std::string head = "vorn-print-record 1\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not a record", "PRNT\nprinter=x\n"},
        {"printer name with a space and a command", head + "printer=x; rm -rf /\n"},
        {"printer name with a slash", head + "printer=../x\n"},
        {"paper name with a quote", head + "paper=A4\"\n"},
        {"orientation not known", head + "orientation=sideways\n"},
        {"no copies", head + "copies=0\n"},
        {"too many copies", head + "copies=1000\n"},
        {"copies not a number", head + "copies=2x\n"},
        {"resolution too low", head + "resolution=10\n"},
        {"line without a value", head + "printer\n"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(decodePrintRecord(bytesOf(c.text))) << c.name;
}

TEST(PrintRecord, EmptyNamesMeanThePrintersDefaultsAndLaterKeysArePassedOver) {
    // An unknown key such as duplex is skipped, while a bad value of a known key refuses the whole
    // record. Keys left out keep their defaults, so copies is 1.
    const std::optional<tSystemPrintSettings> read =
        decodePrintRecord(bytesOf("vorn-print-record 1\nprinter=\npaper=\nduplex=long-edge\n"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->printer, "");
    EXPECT_EQ(read->paper, "");
    EXPECT_EQ(read->copies, 1);
}

} // namespace
