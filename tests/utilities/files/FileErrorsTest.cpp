/*
 * Checks which message entry belongs to a result code, by feeding one code per row to
 * fileErrorMessageEntry and comparing the number it returns.
 */
#include "utilities/files/FileErrors.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

namespace {

struct tCase {
    const char* name;
    OSErr code;
    short entry;
};

class FileErrorEntries : public testing::TestWithParam<tCase> {};

TEST_P(FileErrorEntries, ChooseTheEntryOfTheCode) {
    EXPECT_EQ(fileErrorMessageEntry(GetParam().code), GetParam().entry);
}

// Entry 32 is the fallback: fBsyErr, a real code without an entry of its own, ends there just like
// the arbitrary -12345. Success gives 0.
INSTANTIATE_TEST_SUITE_P(Codes, FileErrorEntries,
                         testing::Values(tCase{"no_error", noErr, 0}, tCase{"disk_full", dskFulErr, 18},
                                         tCase{"not_found", fnfErr, 21}, tCase{"duplicate", dupFNErr, 19},
                                         tCase{"directory_not_found", dirNFErr, 17},
                                         tCase{"server_denied", afpAccessDenied, 14},
                                         tCase{"server_wrong_type", afpObjectTypeErr, 15},
                                         tCase{"busy_is_not_listed", fBsyErr, 32}, tCase{"unknown", -12345, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
