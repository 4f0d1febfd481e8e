/*
 * Drives the file-backed settings store from outside and compares what callers read, what lies on
 * disk and what was reported. A fixture points the configuration folder at a temporary directory;
 * each test then installs the store for a domain, or builds a backend directly on the file, and
 * reads and writes through it. Installing a store loads its file, a write stays in memory until a
 * save is asked for, and problems arrive as diagnostics, which the fixture filters into reports.
 * Failures are made real with file-size limits, permission bits or injected faults. The last
 * suites check how a domain name and the environment turn into a path.
 */
#include "platform/defaults/PlistFileBackend.h"
#include "platform/defaults/DefaultsDomain.h"

#include "platform/files/FileTrouble.h"

#include "support/CapturedDiagnostics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Answers 0 when stat fails, so a missing file compares as different from one that is there.
ino_t fileInode(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The stream is a temporary, so the file is flushed and closed before the call returns and can be
// read back at once. The parent folder has to exist already: a stream that fails to open says
// nothing here.
void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Puts an environment variable back as it was when the test ends. The optional keeps a variable
// that was unset apart from one that was set but empty, since both count as different cases below.
// The name is held as a bare pointer, so it must outlive the object; the callers pass string
// literals.
class CEnvironmentVariable {
public:
    explicit CEnvironmentVariable(const char* name) : fName(name) {
        // The text is copied because a later setenv of the same name may invalidate the pointer
        // getenv gave.
        if (const char* value = std::getenv(name))
            fOld = value;
    }
    ~CEnvironmentVariable() {
        if (fOld)
            ::setenv(fName, fOld->c_str(), 1);
        else
            ::unsetenv(fName);
    }
    void set(const std::string& value) { ::setenv(fName, value.c_str(), 1); }
    void unset() { ::unsetenv(fName); }

private:
    const char* fName;
    std::optional<std::string> fOld;
};

// Forty blocks of 178 bytes, filled with 1 for the first slot up to 40 for the last. All differ,
// so a lost or swapped slot shows in a comparison, and together they are 7120 bytes, far beyond
// the 1024-byte limits the full-disk tests set.
tDefaultsArray fortyCanvases() {
    tDefaultsArray canvases;
    for (int slot = 0; slot < 40; ++slot)
        canvases.push_back(tDefaultsData(178, static_cast<unsigned char>(slot + 1)));
    return canvases;
}

// Members go in reverse order after TearDown: the diagnostics capture first, then the environment
// variable, then the folder. The installed store is therefore replaced while the folder it writes
// to still exists.
class PlistFileBackendTest : public testing::Test {
protected:
    void SetUp() override {
        fConfig.set(fDir.path().string());
        // An empty folder takes away an override, which would otherwise win over XDG_CONFIG_HOME
        // and lead the store out of the temporary directory.
        setDefaultsFolder({});
    }
    void TearDown() override { setUserDefaultsBackend(nullptr); }

    // The fixture creates neither the folder nor the file, so a test that wants something in place
    // beforehand has to make the parent folder first.
    std::filesystem::path storeFile() const { return fDir / "vorn" / "vorn-x.plist"; }

    TempDir fDir;
    CEnvironmentVariable fConfig{"XDG_CONFIG_HOME"};
    CCapturedDiagnostics fDiagnostics;

    // Keeps the order of arrival and passes over diagnostics that are not about the settings, so
    // counts taken from it are not disturbed by other messages.
    std::vector<tDefaultsReport> reports() const {
        std::vector<tDefaultsReport> found;
        for (const tDiagnostic& d : fDiagnostics.all())
            if (auto report = defaultsReportOf(d))
                found.push_back(*report);
        return found;
    }
};

TEST_F(PlistFileBackendTest, ValuesSurviveInTheDomainFile) {
    ASSERT_EQ(usePropertyListDefaults(kVornXDefaultsDomain), noErr);
    EXPECT_FALSE(ReadFromMyUserDefaults("inputPref"));
    // This value is held back in memory; the next write asks for the save, and both must then be
    // in the file.
    WriteToMyUserDefaults(tDefaultsData{0x01, 0x00, 0xFF}, "inputPref", false);
    WriteToMyUserDefaults(fortyCanvases(), "OutputCanvases 01", true);

    EXPECT_EQ(readFileText(storeFile()).substr(0, 8), "bplist00");
    struct stat info {};
    ASSERT_EQ(::stat(storeFile().parent_path().c_str(), &info), 0);
    // The save had to create the folder itself, and others get no access to it.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A second backend has nothing in memory, so what it loads can have come from the file alone.
    CPlistFileBackend fresh(storeFile());
    const tDefaultsEntries expected{{"inputPref", tDefaultsData{0x01, 0x00, 0xFF}},
                                    {"OutputCanvases 01", fortyCanvases()}};
    EXPECT_EQ(fresh.load(), expected);
    EXPECT_TRUE(reports().empty());
}

TEST_F(PlistFileBackendTest, ReadsAnXmlStore) {
    std::filesystem::create_directories(storeFile().parent_path());
    writeBytes(storeFile(), R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>inputPref</key>
	<data>AQID</data>
	<key>OutputCanvases 03</key>
	<array><data>BAU=</data><data>Bg==</data></array>
</dict>
</plist>
)");
    CPlistFileBackend backend(storeFile());
    // The base64 texts decode to these bytes: AQID to 1, 2, 3, then BAU= to 4, 5 and Bg== to 6.
    const tDefaultsEntries expected{{"inputPref", tDefaultsData{1, 2, 3}},
                                    {"OutputCanvases 03", tDefaultsArray{{4, 5}, {6}}}};
    EXPECT_EQ(backend.load(), expected);
}

TEST_F(PlistFileBackendTest, DamagedStoreIsKeptAsideReportedAndStartsEmpty) {
    std::filesystem::create_directories(storeFile().parent_path());
    // The header is that of a binary list while the rest is not one, so the damage shows in
    // reading the content and not in recognising the format.
    writeBytes(storeFile(), "bplist00 but nothing after");
    ASSERT_EQ(usePropertyListDefaults(kVornXDefaultsDomain), noErr);

    EXPECT_FALSE(ReadFromMyUserDefaults("inputPref"));
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].problem, eDefaultsProblem::storeDamaged);
    EXPECT_EQ(reports()[0].err, kPropertyListDamagedErr);
    // The report names the file under its new name, which is how a reader of the message can find
    // the old settings again.
    const std::filesystem::path keptAs = reports()[0].path;
    EXPECT_TRUE(std::regex_match(keptAs.filename().string(), std::regex(R"(vorn-x\.plist\.damaged-\d{8}-\d{6})")));
    EXPECT_EQ(readFileText(keptAs), "bplist00 but nothing after");

    // With the damaged file moved away its path is free, so a later save makes a new store there
    // and must leave the kept copy alone.
    WriteToMyUserDefaults(tDefaultsData{7}, "inputPref", true);
    EXPECT_EQ(CPlistFileBackend(storeFile()).load(), (tDefaultsEntries{{"inputPref", tDefaultsData{7}}}));
    EXPECT_EQ(readFileText(keptAs), "bplist00 but nothing after");
}

// Only a file that was read and found damaged is kept aside. One that cannot be read may be
// whole: it is reported with the reason, left where it is, and nothing is saved over it.
TEST_F(PlistFileBackendTest, AStoreThatCannotBeReadIsLeftAloneAndNeverWrittenOver) {
    std::filesystem::create_directories(storeFile().parent_path());
    CPlistFileBackend writer(storeFile());
    ASSERT_EQ(writer.save({{"inputPref", tDefaultsData{1, 2, 3}}}), noErr);
    // All the cases share this one file, and each must leave exactly these bytes for the next.
    const std::string intact = readFileText(storeFile());

    struct Case {
        const char* name;
        int injected; // errno of opening the file; 0: the real permission bits
        std::string reason;
    };
    const Case cases[] = {{"permission denied (injected)", EACCES, "permission denied (-54)"},
                          {"a failing disk (injected)", EIO, "the disk could not be read or written (-36)"},
                          {"permission denied", 0, "permission denied (-54)"}};
    for (const Case& c : cases) {
        if (c.injected == 0 && ::geteuid() == 0)
            continue; // permission bits do not stop root; the injected row covers it
        // The fault names the read step alone, so it is not what stops the save below: the store
        // itself has to refuse. It sits in an optional because it must last through that save and
        // end before the file is checked.
        std::optional<vorn::CFolderFault> fault;
        if (c.injected)
            fault.emplace(storeFile().parent_path(), c.injected,
                          std::initializer_list<vorn::tFileStep>{vorn::tFileStep::read});
        else
            std::filesystem::permissions(storeFile(), std::filesystem::perms::none);
        // Clears what the case before reported, so that the count of one below belongs to this
        // case.
        fDiagnostics.clear();
        // Installing again makes the store load the file anew, this time under the fault or
        // without permission.
        ASSERT_EQ(usePropertyListDefaults(kVornXDefaultsDomain), noErr) << c.name;
        EXPECT_FALSE(ReadFromMyUserDefaults("inputPref")) << c.name;
        ASSERT_EQ(reports().size(), 1u) << c.name;
        EXPECT_EQ(reports()[0].problem, eDefaultsProblem::storeUnreadable) << c.name;
        EXPECT_EQ(reports()[0].path, storeFile().string()) << c.name;
        EXPECT_EQ(reports()[0].detail, c.reason + "; it is left as it is and the settings are not saved over it")
            << c.name;

        // The factory settings the program goes on with are not saved over the file.
        WriteToMyUserDefaults(tDefaultsData{9}, "inputPref", true);
        EXPECT_NE(synchronize(), noErr) << c.name;
        // The fault and the missing permission would also stop this test from reading the file, so
        // both are undone before the comparison and the next case.
        fault.reset();
        std::filesystem::permissions(storeFile(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_EQ(readFileText(storeFile()), intact) << c.name;
        for (const auto& item : std::filesystem::directory_iterator(storeFile().parent_path()))
            EXPECT_EQ(item.path(), storeFile()) << c.name << ": nothing kept aside";
    }
}

TEST_F(PlistFileBackendTest, OtherKindsAreWrittenBackAsTheyWere) {
    // Values the settings interface cannot express. The array under "mixed" holds a block, but the
    // string beside it keeps the whole array from being a settings value. The key "replaced"
    // starts as text and is later taken over by a block.
    const tPropertyListDictionary foreign{
        {"name", {std::string("Studio")}},
        {"count", {std::int64_t{3}}},
        {"nested", {tPropertyListDictionary{{"a", {true}}}}},
        {"mixed", {tPropertyListArray{{tDefaultsData{1}}, {std::string("b")}}}},
        {"replaced", {std::string("old")}},
    };
    tPropertyListDictionary file = foreign;
    file.emplace("inputPref", tPropertyListValue{tDefaultsData{1}});
    std::filesystem::create_directories(storeFile().parent_path());
    ASSERT_EQ(writePropertyListFile(storeFile(), file, ePropertyListFormat::xml), noErr);

    CPlistFileBackend backend(storeFile());
    // The other kinds are held back from the caller, who sees blocks and arrays of blocks.
    EXPECT_EQ(backend.load(), (tDefaultsEntries{{"inputPref", tDefaultsData{1}}}));
    // The caller names two keys. The text under "replaced" gives way to the new block, and the
    // values the caller was not shown must still be written along with them.
    ASSERT_EQ(backend.save({{"inputPref", tDefaultsData{2}}, {"replaced", tDefaultsData{3}}}), noErr);

    tPropertyListDictionary expected = foreign;
    expected["inputPref"] = {tDefaultsData{2}};
    expected["replaced"] = {tDefaultsData{3}};
    tPropertyListDictionary reread;
    // Read below the level of the backend, whose load would leave out the very values in question.
    ASSERT_EQ(readPropertyListFile(storeFile(), reread), noErr);
    EXPECT_EQ(reread, expected);
}

// A save of the entries the file holds writes nothing, so a window only looked at leaves the file
// byte for byte (a rewrite merges equal byte blocks only by chance, and the bytes would differ);
// a change, or a file replaced or removed behind the store's back, is written.
TEST_F(PlistFileBackendTest, SavingWhatTheFileHoldsWritesNothing) {
    std::filesystem::create_directories(storeFile().parent_path());
    const tPropertyListDictionary held{{"inputPref", {tDefaultsData{1}}},
                                       {"OutputCanvases 01", propertyListValue(fortyCanvases())},
                                       {"name", {std::string("Studio")}}};
    ASSERT_EQ(writePropertyListFile(storeFile(), held, ePropertyListFormat::xml), noErr);
    const std::string xml = readFileText(storeFile());
    const tDefaultsEntries entries{{"inputPref", tDefaultsData{1}}, {"OutputCanvases 01", fortyCanvases()}};
    // Tells a written file from an untouched one: a save that writes is expected to leave a file
    // with another inode number. A missing file counts as 0, so making it anew also shows as a
    // change.
    const auto inode = [&] { return std::filesystem::exists(storeFile()) ? fileInode(storeFile()) : 0; };

    struct tCase {
        const char* name;
        std::function<void()> meanwhile; // done to the file before the save
        tDefaultsEntries saved;
        bool written;
    };
    // The order of the rows matters, since one backend goes through them all. "The changed value
    // saved again" writes nothing because the row before it saved the same 2. In the two rows
    // after that the caller still saves 2, but the file holds the first text again or is gone, so
    // comparing with the last save alone would wrongly skip the write.
    const tCase cases[] = {
        {"the same entries", [] {}, entries, false},
        {"the same entries again", [] {}, entries, false},
        {"one value changed", [] {}, tDefaultsEntries{{"inputPref", tDefaultsData{2}}}, true},
        {"the changed value saved again", [] {}, tDefaultsEntries{{"inputPref", tDefaultsData{2}}}, false},
        {"the file replaced by another", [&] { writeBytes(storeFile(), xml); }, {{"inputPref", tDefaultsData{2}}}, true},
        {"the file removed", [&] { std::filesystem::remove(storeFile()); }, {{"inputPref", tDefaultsData{2}}}, true},
    };
    CPlistFileBackend backend(storeFile());
    EXPECT_EQ(backend.load(), entries);
    for (const tCase& c : cases) {
        c.meanwhile();
        // Taken after the row's own change to the file, so the comparison is with what the save
        // found there.
        const std::string before = std::filesystem::exists(storeFile()) ? readFileText(storeFile()) : "";
        const ino_t beforeInode = inode();
        ASSERT_EQ(backend.save(c.saved), noErr) << c.name;
        EXPECT_EQ(inode() != beforeInode, c.written) << c.name;
        if (!c.written)
            EXPECT_EQ(readFileText(storeFile()), before) << c.name;
        tPropertyListDictionary reread;
        ASSERT_EQ(readPropertyListFile(storeFile(), reread), noErr) << c.name;
        for (const auto& [key, value] : c.saved)
            EXPECT_EQ(reread[key], propertyListValue(value)) << c.name << " " << key;
        // Once the file has been removed, this text can come only from what the backend itself
        // kept since it loaded.
        EXPECT_EQ(reread["name"], tPropertyListValue{std::string("Studio")}) << c.name;
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(PlistFileBackendTest, FailedWriteLeavesTheOldStoreAndIsReported) {
    ASSERT_EQ(usePropertyListDefaults(kVornXDefaultsDomain), noErr);
    WriteToMyUserDefaults(tDefaultsData{1, 2, 3}, "inputPref", true);
    const std::string before = readFileText(storeFile());
    ASSERT_FALSE(before.empty());

    // Adds 7120 bytes that wait in memory, so the save under the limit has far more to write than
    // the file holds now.
    WriteToMyUserDefaults(fortyCanvases(), "OutputCanvases 01", false);
    OSErr err = noErr;
    {
        // Writing past the limit raises SIGXFSZ, which would end the process by default. Ignored,
        // it turns into an error from the write, which the store can handle.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        // Just the soft limit is lowered. The hard one stays as it was, so the old value can be
        // put back without special rights.
        limit.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The limit holds for the whole process, test output sent to a file included, so just the
        // save runs under it and its result is checked afterwards.
        err = synchronize();
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(err, dskFulErr);
    // The bytes on disk are the ones from before, so a failed save must not have started to
    // overwrite the file in place.
    EXPECT_EQ(readFileText(storeFile()), before);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].problem, eDefaultsProblem::storeWriteFailed);
    EXPECT_EQ(reports()[0].err, dskFulErr);
    // The store keeps what was not written out.
    EXPECT_TRUE(ReadFromMyUserDefaults("OutputCanvases 01"));
}

// While one lives, no file of this process may grow past `bytes`: a write beyond fails as on a
// full disk.
class CFullDiskForStore {
public:
    // The signal is ignored before the limit is lowered, and the destructor lifts the limit before
    // it restores the handler. In the other order a write in between could end the process.
    explicit CFullDiskForStore(rlim_t bytes) : fOldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &fOld);
        rlimit limit = fOld;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFullDiskForStore() {
        ::setrlimit(RLIMIT_FSIZE, &fOld);
        std::signal(SIGXFSZ, fOldHandler);
    }
    // A copy would put the old limit and handler back a second time, possibly while another
    // instance is still in force.
    CFullDiskForStore(const CFullDiskForStore&) = delete;
    CFullDiskForStore& operator=(const CFullDiskForStore&) = delete;

private:
    void (*fOldHandler)(int);
    rlimit fOld{};
};

// A settings folder that is full: the operator hears it once, with the file and the reason in
// words, however many records are saved after it; once a save works again a new failure is told.
TEST_F(PlistFileBackendTest, AFullSettingsFolderIsToldOnceWithTheFileAndTheReason) {
    ASSERT_EQ(usePropertyListDefaults(kVornXDefaultsDomain), noErr);
    // A save that works comes first, so the failures below start a new run and the first of them
    // has to be told.
    WriteToMyUserDefaults(tDefaultsData{1}, "inputPref", true);
    // These blocks stay unwritten in memory, so each save in the loop tries to write them and goes
    // past 1024 bytes. Record 1 equals the block already in the file, yet even that save cannot be
    // skipped.
    WriteToMyUserDefaults(fortyCanvases(), "OutputCanvases 01", false);
    {
        const CFullDiskForStore full(1024);
        for (int record = 0; record < 9; ++record)
            WriteToMyUserDefaults(tDefaultsData{UInt8(record)}, "inputPref", true);
        // The tenth failure in a row: told or not, the caller still gets the error code.
        EXPECT_NE(synchronize(), noErr);
    }
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].path, storeFile().string());
    EXPECT_EQ(reports()[0].detail, "the disk is full (-34)");

    // With the limit lifted, the values kept in memory go out, and this success ends the run of
    // failures.
    EXPECT_EQ(synchronize(), noErr);
    const CFullDiskForStore full(1024);
    WriteToMyUserDefaults(tDefaultsData{42}, "inputPref", false); // a save of what is stored writes nothing
    EXPECT_NE(synchronize(), noErr);
    EXPECT_EQ(reports().size(), 2u) << "a new failure after a save that worked is told again";
}

TEST_F(PlistFileBackendTest, ConfigurationFolderThatIsAFileFailsTheWrite) {
    writeBytes(fDir / "plain", "x");
    fConfig.set((fDir / "plain").string());
    // Installing succeeds although no folder can be made below a plain file; the trouble comes out
    // with the first save.
    ASSERT_EQ(usePropertyListDefaults(kVornXDefaultsDomain), noErr);
    WriteToMyUserDefaults(tDefaultsData{1}, "inputPref", false);
    EXPECT_NE(synchronize(), noErr);
    EXPECT_EQ(readFileText(fDir / "plain"), "x");
}

// One setting of XDG_CONFIG_HOME and where the file must then lie. A value starting with a slash
// stands for an absolute path below the temporary home: "/conf" becomes the folder conf in it.
struct tLocationCase {
    const char* name;
    const char* xdgConfigHome; // null: unset
    const char* expected;      // below the test's home folder
};

class DefaultsDomainLocationTest : public testing::TestWithParam<tLocationCase> {
protected:
    void TearDown() override { setDefaultsFolder({}); }
    TempDir fHome;
    CEnvironmentVariable fHomeVariable{"HOME"};
    CEnvironmentVariable fConfig{"XDG_CONFIG_HOME"};
};

TEST_P(DefaultsDomainLocationTest, FileOfTheDomain) {
    fHomeVariable.set(fHome.path().string());
    const tLocationCase& c = GetParam();
    // The slash is skipped before joining, because joining a path with an absolute one drops the
    // left side and would lead out of the temporary home. An empty value goes to the last branch
    // and is set as empty, which is not the same as unset.
    if (!c.xdgConfigHome)
        fConfig.unset();
    else if (*c.xdgConfigHome == '/')
        fConfig.set((fHome / (c.xdgConfigHome + 1)).string());
    else
        fConfig.set(c.xdgConfigHome);
    EXPECT_EQ(defaultsDomainFile("vorn-x"), fHome / c.expected);
}

// An absolute value is used as the configuration folder; unset, empty and relative values all fall
// back to .config in the home folder.
INSTANTIATE_TEST_SUITE_P(Environment, DefaultsDomainLocationTest,
                         testing::Values(tLocationCase{"XdgConfigHome", "/conf", "conf/vorn/vorn-x.plist"},
                                         tLocationCase{"Unset", nullptr, ".config/vorn/vorn-x.plist"},
                                         tLocationCase{"Empty", "", ".config/vorn/vorn-x.plist"},
                                         tLocationCase{"RelativeIsIgnored", "conf", ".config/vorn/vorn-x.plist"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultsDomainTest, FolderSetForTestsWins) {
    setDefaultsFolder("/elsewhere");
    // The folder is used as given: no "vorn" folder is added below it, unlike with the
    // environment.
    EXPECT_EQ(defaultsDomainFile(kVornProcessorDefaultsDomain),
              std::filesystem::path("/elsewhere/vorn-processor.plist"));
    // The override outlasts the test, so it is cleared for the tests that go by the environment.
    setDefaultsFolder({});
}

class DefaultsDomainNameTest : public testing::TestWithParam<std::string> {};

TEST_P(DefaultsDomainNameTest, BadNamesHaveNoFile) {
    EXPECT_TRUE(defaultsDomainFile(GetParam()).empty());
    EXPECT_EQ(usePropertyListDefaults(GetParam()), paramErr);
}

// Names that are empty, lead to another folder or hold a null byte. The length 5 is needed for the
// last: without it the string would end after "nul", a name with nothing wrong in it.
INSTANTIATE_TEST_SUITE_P(Names, DefaultsDomainNameTest,
                         testing::Values("", ".", "..", "../escape", "a/b", std::string("nul\0x", 5)));

} // namespace
