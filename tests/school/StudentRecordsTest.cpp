/*
 * Tests how delimited text becomes student records and how records become text again, together
 * with the byte form of label templates. Reading is all or nothing: one bad line refuses the whole
 * text, leaves no records and gives its line number with a reason. Text that passes is cleaned,
 * field by field, of control characters and one pair of surrounding quotes. Writing must make up
 * for that cleaning, so that reading the result gives equal records. Records have 40 fields of at
 * most 255 characters, and the tests stand on both sides of these limits.
 */
#include "school/StudentRecords.h"

#include "school/WholeFiles.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> keys(const tDatabaseTextRead& read) {
    std::vector<std::string> result;
    for (const TRecordObject& record : read.records)
        result.push_back(record.Key());
    return result;
}

// Builds a TAB-delimited line whose fields carry their own number: fields(3) gives "x1", "x2" and
// "x3". A field that lands in the wrong column is thus easy to spot.
std::string fields(int count, const std::string& text = "x") {
    std::string line;
    for (int i = 1; i <= count; ++i)
        line += (i > 1 ? "\t" : "") + text + std::to_string(i);
    return line;
}

} // namespace

TEST(StudentRecords, EveryLineEndGivesTheSameRecords) {
    std::vector<std::vector<TRecordObject>> reads;
    for (const char* name : {"students-cr.txt", "students-lf.txt", "students-crlf.txt"}) {
        std::string text;
        ASSERT_EQ(readWholeFile(fixturesFolder("school") / name, &text), WholeFileRead::read) << name;
        const tDatabaseTextRead read = readDatabaseText(text, '\t');
        // This has to stop the test on a refusal, because a refused text gives no records and the
        // indexing after the loop would run past the end.
        ASSERT_EQ(read.refusedLine, 0) << name << ": " << read.refusal;
        EXPECT_EQ(keys(read), (std::vector<std::string>{"1001", "1002", "1003"})) << name;
        reads.push_back(read.records);
    }
    EXPECT_EQ(reads[0], reads[1]);
    EXPECT_EQ(reads[0], reads[2]);
    const TRecordObject& smith = reads[0][0];
    EXPECT_EQ(smith.Get(5), "Room 12") << "one pair of surrounding quotes is dropped";
    EXPECT_EQ(reads[0][2].Get(6), "note") << "empty fields keep the later fields in their columns";
}

TEST(StudentRecords, TheLastLineNeedsNoLineEnd) {
    const tDatabaseTextRead read = readDatabaseText("A\tone\r\nB\ttwo", '\t');
    EXPECT_EQ(keys(read), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(read.records[1].Get(2), "two");
}

TEST(StudentRecords, ABadLineRefusesTheWholeTextNamingTheLine) {
    struct Case {
        const char* name;
        std::string text;
        long line;
        const char* why;
    };
    const std::string good = "K1\tname\r\n";
    const Case cases[] = {
        {"41 fields", good + good + fields(41) + "\r\n" + good, 3, "more than 40 fields"},
        {"field of 256", good + "K2\t" + std::string(256, 'a') + "\n", 2, "field 2 longer than 255"},
        {"quoted 256 inside", "K3\t\"" + std::string(256, 'b') + "\"\r", 1, "field 2 longer than 255"},
        {"NUL byte", good + std::string("K4\tna\0me\r\n", 10), 2, "not text"},
        {"no key fields", good + good + good + std::string(20, '\t') + "late\n", 4, "first 20 fields"},
        {"CR then LF counted once", "K1\r\nK2\r\nK3\r\n" + fields(45), 4, "more than 40 fields"},
    };
    for (const Case& c : cases) {
        const tDatabaseTextRead read = readDatabaseText(c.text, '\t');
        EXPECT_EQ(read.refusedLine, c.line) << c.name;
        EXPECT_TRUE(read.records.empty()) << c.name << ": nothing is taken from a refused text";
        EXPECT_NE(read.refusal.find("line " + std::to_string(c.line) + " "), std::string::npos) << read.refusal;
        EXPECT_NE(read.refusal.find(c.why), std::string::npos) << c.name << ": " << read.refusal;
    }
}

TEST(StudentRecords, TheLimitsThemselvesAreTaken) {
    const std::string longest(255, 'z');
    const tDatabaseTextRead read =
        readDatabaseText(fields(40) + "\r" + "K\t\"" + longest + "\"\r" + "\t\t\r" + "\r\n\n", '\t');
    ASSERT_EQ(read.refusedLine, 0) << read.refusal;
    ASSERT_EQ(read.records.size(), 2u) << "lines of empty fields are no records";
    EXPECT_EQ(read.records[0].Get(40), "x40");
    EXPECT_EQ(read.records[1].Get(2), longest);
}

TEST(StudentRecords, CommaDelimitedTextSplitsOnCommasOnly) {
    const tDatabaseTextRead read = readDatabaseText("7,Lee\tKim,3\n", ',');
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].Get(2), "LeeKim") << "a TAB is a control character and dropped";
    EXPECT_EQ(read.records[0].Get(3), "3");
}

TEST(StudentRecords, Utf8TextIsTakenAsUtf8) {
    // C3 A9 is é in UTF-8 and is converted to the single MacRoman byte 8E. A lone 8E is not valid
    // UTF-8, so the second text is taken as MacRoman and kept as it is.
    const tDatabaseTextRead read = readDatabaseText("9\tJos\xC3\xA9\r", '\t');
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].Get(2), "Jos\x8E") << "é in MacRoman";
    const tDatabaseTextRead macRoman = readDatabaseText("9\tJos\x8E\r", '\t');
    EXPECT_EQ(macRoman.records[0].Get(2), "Jos\x8E");
}

TEST(StudentRecords, WrittenTextReadsBackToTheSameRecords) {
    TRecordObject full;
    for (short n = 1; n <= kDatabaseFieldCount; ++n)
        full.Set(n, "f" + std::to_string(n));
    TRecordObject sparse = TRecordObject::fromFields({"2002", "", "Last, First"});
    // Set drops one pair of quotes, so two pairs leave one in the stored text. Reading drops a
    // pair as well, so the writer has to protect such fields or the quotes would be lost on the
    // way back.
    sparse.Set(4, "\"\"Bud\"\""); // stored as "Bud", quotes and all
    sparse.Set(5, "\"\"\"");
    ASSERT_EQ(sparse.Get(4), "\"Bud\"");
    ASSERT_EQ(sparse.Get(5), "\"");
    for (const char delimiter : {'\t', ','}) {
        const std::vector<const TRecordObject*> records =
            delimiter == '\t' ? std::vector<const TRecordObject*>{&full, &sparse} : std::vector<const TRecordObject*>{&full};
        const std::string text = databaseText(records, delimiter);
        // 40 fields need 39 delimiters. The sparse record has them too, so its empty fields are
        // written out and not cut off at the end.
        EXPECT_EQ(std::count(text.begin(), text.end(), delimiter), long(39 * records.size()));
        EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), long(records.size()));
        EXPECT_EQ(text.back(), '\r');
        const tDatabaseTextRead read = readDatabaseText(text, delimiter);
        ASSERT_EQ(read.records.size(), records.size()) << read.refusal;
        for (size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(read.records[i], *records[i]);
    }
}

TEST(StudentRecords, AFieldHoldingTheDelimiterCannotBeWritten) {
    // The result is true when the field is refused, so the same text is refused for a comma and
    // accepted for a TAB. Length is checked as well: 256 characters are one too many.
    EXPECT_TRUE(refusalOfDatabaseField("Last, First", ','));
    EXPECT_FALSE(refusalOfDatabaseField("Last, First", '\t'));
    EXPECT_TRUE(refusalOfDatabaseField(std::string(256, 'a'), '\t'));
}

TEST(StudentRecords, LabelTemplatesKeepAllTwentyLabelsIncludingEmptyOnes) {
    tFieldLabels labels;
    labels[0] = "Student ID";
    labels[4] = std::string(255, 'L');
    labels[19] = "Last";
    const std::string bytes = labelTemplateBytes(labels);
    // Each label takes 256 bytes, one for the length and 255 for the text, whether it is empty or
    // full. Label 4 therefore starts at byte 1024 with its length, 255.
    ASSERT_EQ(bytes.size(), 20u * 256u);
    // Where char is signed, this byte would compare as -1; the cast makes it 255.
    EXPECT_EQ(static_cast<unsigned char>(bytes[256 * 4]), 255);
    EXPECT_EQ(labelsFromTemplateBytes(bytes), labels);
    EXPECT_FALSE(labelsFromTemplateBytes(bytes.substr(0, bytes.size() - 1))) << "a short file is refused";
}

TEST(StudentRecords, SetCleansAndLimitsTheText) {
    TRecordObject record;
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
    // B would become part of \x01.
    record.Set(2, "\"A\x01" "B\"");
    record.Set(3, std::string(300, 'q'));
    record.Set(42, "ignored");
    EXPECT_EQ(record.Get(2), "AB");
    // Set cuts text that is too long to 255 characters, whereas reading a file refuses it. A field
    // number beyond 40 is ignored by Set, and Get gives an empty text for it.
    EXPECT_EQ(record.Get(3).size(), 255u);
    EXPECT_EQ(record.Get(42), "");
}
