// Fuzz entry of the student file reader (docs/TESTING.md): a text either refused naming a line,
// or read to records that write and read back the same, with either delimiter.

#include "school/StudentRecords.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

#include <cstdlib>

int fuzzStudentFile(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char delimiter : {'\t', ','}) {
        const tDatabaseTextRead read = readDatabaseText(text, delimiter);
        if (read.refusedLine != 0) {
            if (!read.records.empty() || read.refusal.empty())
                std::abort();
            continue;
        }
        std::vector<const TRecordObject*> records;
        for (const TRecordObject& record : read.records)
            records.push_back(&record);
        const tDatabaseTextRead again = readDatabaseText(databaseText(records, delimiter), delimiter);
        if (again.refusedLine != 0 || again.records != read.records)
            std::abort();
    }
    return 0;
}

TEST(StudentFileFuzz, ReplaysWithoutFaults) { EXPECT_GT(replayFuzzCorpus("studentFile", fuzzStudentFile), 0u); }
