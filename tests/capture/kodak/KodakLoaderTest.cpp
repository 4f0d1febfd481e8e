/*
 * Checks how the camera and sharpening libraries are bound into tables of function pointers, and
 * how those tables are let go. The fixture sets the library folder as a user default, a case may
 * point it elsewhere, and the loader then looks up the name there. A load either fills the table,
 * which must then be unloaded, or fails with a code that tells the stage it stopped at. Where the
 * camera table is touched and the load fails, it has to end up zeroed.
 */
#include "KodakLibraryFixture.h"

#include <cstring>
#include <fstream>

namespace {

// Where the library is looked for. For built there is no branch in the test, because SetUp has
// already chosen that folder.
enum class tFolder { built, probe, scratch };

// One load and the code it should answer. The name also becomes the last part of the test's name,
// so it has to be unique and made of letters and digits.
struct tLoadCase {
    const char* name;
    const char* library; // null: no name
    bool withTable;
    tFolder folder;
    KPDCError expected;
};

class KodakLoader : public KodakLibraryFixture, public testing::WithParamInterface<tLoadCase> {};

TEST_P(KodakLoader, AnswersItsCodeAndBindsAllOrNothing) {
    const tLoadCase& c = GetParam();
    if (c.folder == tFolder::probe)
        useLibraryFolder(VORN_PROBE_LIBRARY_DIR);
    if (c.folder == tFolder::scratch) {
        std::ofstream(fTemp / "NotALibrary.so") << "text, not code";
        useLibraryFolder(fTemp.path());
    }
    KPDCProcs_struct table;
    std::memset(&table, 0xA5, sizeof table); // the loader clears what it does not bind
    EXPECT_EQ(KPDCLoader_Load(c.library, c.withTable ? &table : nullptr), c.expected);
    if (!c.withTable || c.expected == kKPDCBadParameter)
        return; // refused before the table is touched
    if (c.expected == kKPDCNoErr) {
        EXPECT_NE(table.connection, nullptr);
        EXPECT_NE(table.KPDCInitialize, nullptr);
        EXPECT_NE(table.KPDCCheckImage, nullptr);
        EXPECT_NE(table.KPDCSampleBalanceKelvin, nullptr) << "our library has the optional entries";
        EXPECT_EQ(KPDCLoader_Unload(&table), kKPDCNoErr);
    } else {
        // The table was filled with 0xA5 before the load, so equality with a zeroed one shows that
        // the loader cleared it and removed entries it had already found.
        const KPDCProcs_struct cleared{};
        EXPECT_EQ(std::memcmp(&table, &cleared, sizeof table), 0) << "nothing half bound";
    }
    EXPECT_EQ(table.connection, nullptr);
}

// The cases keep bare pointers into these strings, so they must live as long as the tests. They
// mark the limit on length: 63 characters are accepted and the search then fails, 64 are refused
// beforehand.
const std::string k63(63, 'K');
const std::string k64(64, 'K');

INSTANTIATE_TEST_SUITE_P(
    Codes, KodakLoader,
    testing::Values(tLoadCase{"Pro4SLR", kKodakPro4SLRLibrary, true, tFolder::built, kKPDCNoErr},
                    tLoadCase{"ProBack", kKodakProBackLibrary, true, tFolder::built, kKPDCNoErr},
                    tLoadCase{"NoName", nullptr, true, tFolder::built, kKPDCBadParameter},
                    tLoadCase{"NoTable", kKodakPro3SLRLibrary, false, tFolder::built, kKPDCBadParameter},
                    tLoadCase{"NameOf64", k64.c_str(), true, tFolder::built, kKPDCBadParameter},
                    tLoadCase{"NameOf63NotThere", k63.c_str(), true, tFolder::built, kKPDCLibraryNotFound},
                    tLoadCase{"APathIsNoName", "../vorn/KodakDCSPro4SLRCarbonLib", true, tFolder::built,
                              kKPDCBadParameter},
                    tLoadCase{"AnEntryMissing", "BrokenKodakLib", true, tFolder::probe, kKPDCEntryNotFound},
                    tLoadCase{"NotCode", "NotALibrary", true, tFolder::scratch, kKPDCLibraryUnusable}),
    [](const testing::TestParamInfo<tLoadCase>& info) { return std::string(info.param.name); });

// A program run from the build tree finds the libraries where an installed one does.
TEST_F(KodakLibraryFixture, EachProgramFindsTheLibrariesBesideItsFolderInTheBuildTree) {
    for (const char* program : {VORN_X_PROGRAM, VORN_PROCESSOR_PROGRAM}) {
        useLibraryFolder(kodakLibraryFolderOf(program));
        KPDCProcs_struct table{};
        EXPECT_EQ(KPDCLoader_Load(kKodakPro4SLRLibrary, &table), kKPDCNoErr) << program;
        EXPECT_EQ(KPDCLoader_Unload(&table), kKPDCNoErr);
    }
}

// Two failures are kept apart: a library that cannot be loaded answers kKPDCSharpenLoadFailed,
// while one that loads but lacks the sharpening entries answers kKPDCEntryNotFound. Unloading a
// null table is refused with a code.
TEST_F(KodakLibraryFixture, TheSharpeningLibraryNeedsAllItsEntriesAndAnyLoadFailureIs702) {
    KPDCSharpenProcs_struct table;
    ASSERT_EQ(KPDCSharpenLoader_Load(kKodakSharpenLibrary, &table), kKPDCNoErr);
    EXPECT_NE(table.KPDCSharpenStrip, nullptr);
    EXPECT_EQ(KPDCSharpen_Unload(&table), kKPDCNoErr);
    EXPECT_EQ(table.connection, nullptr);

    EXPECT_EQ(KPDCSharpenLoader_Load("NoSuchSharpenLib", &table), kKPDCSharpenLoadFailed);
    EXPECT_EQ(KPDCSharpenLoader_Load(kKodakPro4SLRLibrary, &table), kKPDCEntryNotFound) << "a camera library";
    EXPECT_EQ(table.connection, nullptr);
    EXPECT_EQ(KPDCSharpen_Unload(nullptr), kKPDCBadParameter);
    EXPECT_EQ(KPDCLoader_Unload(nullptr), kKPDCBadParameter);
}

} // namespace
