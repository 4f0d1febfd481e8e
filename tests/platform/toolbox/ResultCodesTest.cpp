/*
 * Checks how system error numbers become platform result codes, and how those codes become
 * sentences for the operator. The first half is a table from errno to code; the second compares
 * the wording for reading and for writing, then runs errno values through both steps to make sure
 * that none ends in the catch-all phrase.
 */
#include "platform/toolbox/ResultCodes.h"

#include "platform/toolbox/ResultReasons.h"
#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using table_rows::PrintTo;

struct ErrnoCase {
    const char* name;
    int error;
    OSErr expected;
};

class ResultCodesFromErrno : public testing::TestWithParam<ErrnoCase> {};

TEST_P(ResultCodesFromErrno, MapsToTheClosestPlatformCode) {
    // The system's own text for the error number is printed on failure, as the bare number says
    // little.
    EXPECT_EQ(osErrFromErrno(GetParam().error), GetParam().expected) << std::strerror(GetParam().error);
}

// Several errors share a code, so the mapping cannot be reversed: a full disk and an exhausted
// quota both give dskFulErr. The last two rows cover the fallback, where a real but unlisted error
// and a number that is no error at all both give ioErr.
INSTANTIATE_TEST_SUITE_P(
    Errors, ResultCodesFromErrno,
    testing::Values(ErrnoCase{"success", 0, noErr}, ErrnoCase{"no_such_file", ENOENT, fnfErr},
                    ErrnoCase{"not_a_folder", ENOTDIR, dirNFErr}, ErrnoCase{"exists", EEXIST, dupFNErr},
                    ErrnoCase{"access_denied", EACCES, permErr}, ErrnoCase{"not_permitted", EPERM, permErr},
                    ErrnoCase{"read_only_volume", EROFS, wPrErr}, ErrnoCase{"disk_full", ENOSPC, dskFulErr},
                    ErrnoCase{"quota", EDQUOT, dskFulErr}, ErrnoCase{"busy", EBUSY, fBsyErr},
                    ErrnoCase{"text_busy", ETXTBSY, fBsyErr}, ErrnoCase{"folder_not_empty", ENOTEMPTY, fBsyErr},
                    ErrnoCase{"name_too_long", ENAMETOOLONG, bdNamErr}, ErrnoCase{"invalid", EINVAL, bdNamErr},
                    ErrnoCase{"process_files", EMFILE, tmfoErr}, ErrnoCase{"system_files", ENFILE, tmfoErr},
                    ErrnoCase{"no_memory", ENOMEM, memFullErr}, ErrnoCase{"cross_volume", EXDEV, badMovErr},
                    ErrnoCase{"is_a_folder", EISDIR, notAFileErr}, ErrnoCase{"no_device", ENODEV, nsvErr},
                    ErrnoCase{"no_such_device", ENXIO, nsvErr}, ErrnoCase{"io", EIO, ioErr},
                    ErrnoCase{"unlisted", ELOOP, ioErr}, ErrnoCase{"unknown_number", 99999, ioErr}),
    table_rows::rowName);

} // namespace

// What the operator reads for a code: words, with the code after them for support; a code every
// errno maps to has words of its own, so no message falls back to a bare number.
TEST(ResultInWords, EachCodeIsSaidInWordsWithItsCodeAfter) {
    // The expected text is the complete message, so the number in brackets is checked along with
    // the words. The -9999 row shows the fallback: a code without words of its own still carries
    // its number.
    struct tCase {
        OSErr code;
        const char* expected;
    };
    const tCase cases[] = {
        {dskFulErr, "the disk is full (-34)"},
        {fnfErr, "the file could not be found (-43)"},
        {permErr, "permission denied (-54)"},
        {ioErr, "the disk could not be read or written (-36)"},
        {memFullErr, "there is not enough memory (-108)"},
        {mapReadErr, "the resource file is damaged (-199)"},
        {OSErr(-170), "the colour profile is damaged or is not a colour profile (-170)"},
        {OSErr(-178), "the two colour profiles do not fit together (-178)"},
        {OSErr(-600), "the program is not running, or it takes no messages (-600)"},
        {OSErr(-1712), "the program did not answer in time (-1712)"},
        {OSErr(-9999), "an unexpected failure (-9999)"},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(resultInWords(c.code), c.expected);
    // Writing, a file not found is the folder it goes into.
    const tCase writing[] = {
        {fnfErr, "the folder to write into could not be found (-43)"},
        {dirNFErr, "the folder to write into could not be found (-120)"},
        {dskFulErr, "the disk is full (-34)"},
        {wrPermErr, "permission to write was denied (-61)"},
    };
    // Only the words depend on the direction: fnfErr speaks of the file when reading and of the
    // folder when writing, but keeps -43 in both. A full disk reads the same either way.
    for (const tCase& c : writing)
        EXPECT_EQ(writeResultInWords(c.code), c.expected);
    for (const int error : {ENOENT, ENOTDIR, EEXIST, EACCES, EROFS, ENOSPC, EBUSY, EINVAL, EMFILE, ENOMEM, EXDEV,
                            EISDIR, ENODEV, EIO, ELOOP}) {
        const OSErr code = osErrFromErrno(error);
        // osErrReason gives the words without the number, so the comparison is with the bare
        // fallback phrase. ELOOP passes because it becomes ioErr, which has words; a new code
        // returned by osErrFromErrno needs its own words too, and its errno has to be added to
        // this list to be checked.
        EXPECT_NE(osErrReason(code), "an unexpected failure") << std::strerror(error) << " as " << code;
    }
}
