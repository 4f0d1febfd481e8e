/*
 * Checks the settings store in memory and its dealings with a backend. Each test installs a
 * backend kept in memory, or one made to fail, and goes through the same global functions as the
 * program. Values are read from the store in memory, while installing a backend loads its entries
 * and a save hands it the whole store. The backend is shared by the whole process, so the fixture
 * puts the earlier one back. The tests also fix when a failed save is told and when it is passed
 * over.
 */
#include "platform/defaults/UserDefaults.h"

#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/Installed.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Starts empty and refuses every save as a full disk would.
class CFailingBackend final : public MUserDefaultsBackend {
public:
    tDefaultsEntries load() override { return {}; }
    OSErr save(const tDefaultsEntries&) override { return dskFulErr; }
};

class UserDefaultsTest : public testing::Test {
protected:
    // The backend is a member of the fixture, so TearDown has to take it out of use before the
    // fixture is destroyed.
    void SetUp() override { fPrevious = setUserDefaultsBackend(&fBackend); }
    void TearDown() override { setUserDefaultsBackend(fPrevious); }

    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fPrevious = nullptr;
};

// The zero byte in the middle would cut the block short if it were anywhere handled as text.
const tDefaultsData kBlock{0x01, 0x00, 0xFF, 0x7F};

TEST_F(UserDefaultsTest, AbsentAndNilKeysGiveNothing) {
    EXPECT_FALSE(ReadFromMyUserDefaults("inputPref"));
    // Something has to be stored, or the empty key would find nothing merely because the store is
    // empty.
    WriteToMyUserDefaults(kBlock, "inputPref", false);
    EXPECT_FALSE(ReadFromMyUserDefaults(""));
}

TEST_F(UserDefaultsTest, ValuesComeBackAsStored) {
    // The empty block in the middle must keep its place, or the slots after it would move up.
    const tDefaultsArray canvases{kBlock, {}, tDefaultsData(178, 0x5A)};
    WriteToMyUserDefaults(kBlock, "AliasHandle 4505", false);
    WriteToMyUserDefaults(canvases, "OutputCanvases 01", false);

    const auto block = ReadFromMyUserDefaults("AliasHandle 4505");
    ASSERT_TRUE(block);
    EXPECT_EQ(std::get<tDefaultsData>(*block), kBlock);
    const auto array = ReadFromMyUserDefaults("OutputCanvases 01");
    ASSERT_TRUE(array);
    EXPECT_EQ(std::get<tDefaultsArray>(*array), canvases);
}

TEST_F(UserDefaultsTest, WritingReplacesTheValue) {
    WriteToMyUserDefaults(kBlock, "key", false);
    // The new value is of another kind than the old one, so the kind has to be replaced along with
    // the content.
    WriteToMyUserDefaults(tDefaultsArray{kBlock}, "key", false);
    const auto value = ReadFromMyUserDefaults("key");
    ASSERT_TRUE(value);
    EXPECT_TRUE(std::holds_alternative<tDefaultsArray>(*value));
}

TEST_F(UserDefaultsTest, EmptyKeyWritesNothing) {
    // Even with a save asked for, the empty key is turned down before the backend is called.
    WriteToMyUserDefaults(kBlock, "", true);
    EXPECT_EQ(fBackend.saveCount(), 0);
    EXPECT_TRUE(fBackend.saved().empty());
}

TEST_F(UserDefaultsTest, SynchronizeFlagDecidesWhenTheStoreIsWrittenOut) {
    WriteToMyUserDefaults(kBlock, "first", false);
    EXPECT_EQ(fBackend.saveCount(), 0);
    WriteToMyUserDefaults(kBlock, "second", true);
    EXPECT_EQ(fBackend.saveCount(), 1);
    EXPECT_EQ(fBackend.saved().size(), 2u) << "the whole store goes out, earlier changes included";
    // Not asked to be saved, so it reaches the backend through the synchronize that follows.
    WriteToMyUserDefaults(tDefaultsData{}, "third", false);
    EXPECT_EQ(synchronize(), noErr);
    EXPECT_EQ(fBackend.saved().count("third"), 1u);
}

TEST_F(UserDefaultsTest, InstallingABackendLoadsItsEntries) {
    WriteToMyUserDefaults(kBlock, "kept", true);
    // Stays in memory, so it is lost when another backend is installed: a change of backend does
    // not save first.
    WriteToMyUserDefaults(kBlock, "unsynchronised", false);

    CMemoryUserDefaultsBackend other;
    MUserDefaultsBackend* mine = setUserDefaultsBackend(&other);
    EXPECT_EQ(mine, &fBackend);
    EXPECT_FALSE(ReadFromMyUserDefaults("kept"));

    setUserDefaultsBackend(&fBackend);
    EXPECT_TRUE(ReadFromMyUserDefaults("kept"));
    EXPECT_FALSE(ReadFromMyUserDefaults("unsynchronised"));
}

TEST_F(UserDefaultsTest, BuiltInBackendStandsForNull) {
    setUserDefaultsBackend(nullptr);
    WriteToMyUserDefaults(kBlock, "builtIn", true);
    // The built-in backend shows as null to callers, and it still has its saved entries when null
    // is passed again later.
    EXPECT_EQ(setUserDefaultsBackend(&fBackend), nullptr);
    EXPECT_FALSE(ReadFromMyUserDefaults("builtIn"));
    setUserDefaultsBackend(nullptr);
    EXPECT_TRUE(ReadFromMyUserDefaults("builtIn"));
}

TEST_F(UserDefaultsTest, FailedWriteOutKeepsTheStoreAndReportsTheCode) {
    CFailingBackend failing;
    setUserDefaultsBackend(&failing);
    WriteToMyUserDefaults(kBlock, "key", true);
    // The failed save does not take the value back; the program goes on with it in memory.
    EXPECT_TRUE(ReadFromMyUserDefaults("key"));
    EXPECT_EQ(synchronize(), dskFulErr);
}

// A store that cannot be written (its folder full or read-only) is told once for a run of
// failed writes, however many values are kept in memory between them; a write that went out
// lets the next failure be told again.
TEST_F(UserDefaultsTest, AFailingStoreIsToldOnceUntilAWriteGoesOut) {
    // Its result can be changed between two steps, so a single backend can fail, recover and fail
    // again.
    class CSwitchedBackend final : public MUserDefaultsBackend {
    public:
        tDefaultsEntries load() override { return {}; }
        OSErr save(const tDefaultsEntries&) override { return fResult; }
        OSErr fResult = noErr;
    };
    struct tCase {
        const char* name;
        const char* steps; // F: a failing write out, S: one that goes out, m: a value kept in memory
        size_t told;
    };
    // In "FSF" the first failure is told, the success ends the run, and the second failure is told
    // again, which makes two. The values kept in "FmFmmF" do not end the run, so its three
    // failures are told once.
    const tCase cases[] = {
        {"failures in a row", "FFF", 1},
        {"values kept between failures", "FmFmmF", 1},
        {"a write that went out between", "FSF", 2},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSwitchedBackend backend;
        setUserDefaultsBackend(&backend);
        // A successful write first: what earlier tests left told is forgotten.
        EXPECT_EQ(synchronize(), noErr);
        size_t told = 0;
        vorn::CInstallations sink;
        // Installed after the first save, so that anything told there is not counted. The function
        // refers to the local counter and is therefore taken out before the counter goes out of
        // scope.
        sink.Install(gDiagnosticSink, tDiagnosticSink([&](const tDiagnostic& diagnostic) {
                         if (const auto report = defaultsReportOf(diagnostic);
                             report && report->problem == eDefaultsProblem::storeWriteFailed)
                             ++told;
                     }));
        for (const char step : std::string_view(c.steps)) {
            backend.fResult = step == 'F' ? dskFulErr : noErr;
            // Step m passes false, so the backend is not asked at all; F and S both ask for a save
            // and differ in its result.
            WriteToMyUserDefaults(kBlock, "key", step != 'm');
        }
        EXPECT_EQ(told, c.told);
        sink.Restore();
        // The backend of this round is about to be destroyed, so the fixture's own takes its place
        // first.
        setUserDefaultsBackend(&fBackend);
    }
}

TEST_F(UserDefaultsTest, DataOfAValue) {
    // A missing value and an array both give nothing; a single block is what comes through.
    EXPECT_FALSE(defaultsData(std::nullopt));
    EXPECT_FALSE(defaultsData(tDefaultsValue(tDefaultsArray{kBlock})));
    EXPECT_EQ(defaultsData(tDefaultsValue(kBlock)), kBlock);
}

} // namespace
