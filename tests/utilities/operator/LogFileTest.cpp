/*
 * Checks the program's log files: the form and length limit of a line, the turning of texts into
 * UTF-8, and the writing through a file that stays open between lines. The LogLine tests format
 * text without touching a file, while the LogFileTest ones write into a temporary application
 * folder and read the result back through linesOf and textOf. The application folder, the open
 * files and the console echo belong to the whole process, so the fixture sets them before each
 * test and puts them back after it.
 */
#include "utilities/operator/LogFile.h"

#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/TableRows.h"
#include "support/TempDir.h"
#include "utilities/program/ApplicationFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using table_rows::PrintTo;
using vorn::kMaxLogLineLength;

namespace fs = std::filesystem;

// Gives only finished lines: text after the last line break is dropped, so "a\nb" yields just "a".
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The text of a line after its "[program date] ==> " head.
std::string textOf(const std::string& line) {
    // The first mark counts, so a text that contains the same mark is still returned whole. The 6
    // added below is the length of "] ==> ".
    const size_t arrow = line.find("] ==> ");
    return arrow == std::string::npos ? "<no head>" : line.substr(arrow + 6);
}

// decodeUtf8 moves pos past one character. U+FFFD may really stand in the text, but it then takes
// three bytes, so only one that moved pos by a single byte marks a broken sequence.
bool isValidUtf8(const std::string& text) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t before = pos;
        if (decodeUtf8(text, pos) == 0xFFFD && pos == before + 1)
            return false;
    }
    return true;
}

class LogFileTest : public testing::Test {
protected:
    void SetUp() override {
        setApplicationFolder(fFolder.path());
        vorn::setLogEchoToConsole(false);
    }
    void TearDown() override {
        vorn::closeLogFiles();
        vorn::setLogEchoToConsole(true);
        setApplicationFolder({});
    }

    fs::path mainLog() const { return fFolder / "VornFenlarkLog.txt"; }
    fs::path processorLog() const { return fFolder / "VornProcessorLog.txt"; }
    std::vector<std::string> mainLines() const { return linesOf(readFileText(mainLog())); }

    TempDir fFolder;
};

// --- The line ---

class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* zone) {
        // The value is copied at once, because the setenv below may make the pointer from getenv
        // invalid.
        if (const char* old = std::getenv("TZ"))
            fOld = old;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new zone, which localtime_r need not do by itself.
        tzset();
    }
    ~LocalTimeZone() {
        if (fOld)
            setenv("TZ", fOld->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set, which differs from being set to an empty text; the destructor
    // then removes the variable again.
    std::optional<std::string> fOld;
};

TEST(LogLine, DateHasTheFixedCForm) {
    const LocalTimeZone utc("UTC");
    EXPECT_EQ(vorn::logDateText(1204812307), "Thu Mar  6 14:05:07 2008");
    // Ten days later less 14 hours leads from the 6th at 14:05:07 to the 16th at 00:05:07, which
    // covers a two-digit day and the hour 00. The one-digit day is padded with a space, so the
    // length stays 24.
    EXPECT_EQ(vorn::logDateText(1204812307 + 10 * 86400 - 14 * 3600), "Sun Mar 16 00:05:07 2008");
    EXPECT_EQ(vorn::logDateText(1204812307).size(), 24u);
}

TEST(LogLine, HasTheProgramTheDateAndTheText) {
    EXPECT_EQ(vorn::formatLogLine("vorn-x", "Thu Mar  6 14:05:07 2008", "Could not locate SPOOLER FOLDER!!!"),
              "[vorn-x Thu Mar  6 14:05:07 2008] ==> Could not locate SPOOLER FOLDER!!!\n");
}

TEST(LogLine, ReturnsBecomeLineBreaks) {
    // "\r" and "\r\n" each become one line break. The text's own final break is kept and the
    // line's is added after it, hence the two at the end.
    EXPECT_EQ(vorn::formatLogLine("p", "d", "a\rb\r\nc\n"), "[p d] ==> a\nb\nc\n\n");
}

struct BoundCase {
    const char* name;
    const char* lead;  // shifts the characters against the bound
    size_t textLength; // in characters of `unit`
    const char* unit;
    size_t expectedLineLength; // newline included
};

class LogLineBound : public testing::TestWithParam<BoundCase> {};

TEST_P(LogLineBound, NeverPassesTheBoundAndCutsAtACharacter) {
    const BoundCase& c = GetParam();
    std::string text = c.lead;
    for (size_t i = 0; i < c.textLength; ++i)
        text += c.unit;
    const std::string line = vorn::formatLogLine("vorn-x", "Thu Mar  6 14:05:07 2008", text);
    // A character that does not fit whole is left out. With a one-byte lead, two-byte characters
    // fill 1 + 2 * 479 = 959 of the 960 bytes, so the line has 38 + 959 + 1 = 998. Three-byte ones
    // reach 1 + 3 * 319 = 958 and give 997, four-byte ones 1 + 4 * 239 = 957 and give 996.
    EXPECT_EQ(line.size(), c.expectedLineLength);
    EXPECT_LE(line.size(), kMaxLogLineLength);
    EXPECT_EQ(line.back(), '\n');
    EXPECT_TRUE(isValidUtf8(line));
    // What is left must be the beginning of the text, so shortening may take away only its end.
    EXPECT_TRUE(text.starts_with(textOf(line.substr(0, line.size() - 1))));
}

// The head "[vorn-x Thu Mar  6 14:05:07 2008] ==> " is 38 bytes, so 960 bytes of text fill the
// line with its newline to 999.
INSTANTIATE_TEST_SUITE_P(
    Lengths, LogLineBound,
    testing::Values(BoundCase{"short", "", 10, "a", 49}, BoundCase{"exactly_full", "", 960, "a", 999},
                    BoundCase{"one_over", "", 961, "a", 999}, BoundCase{"far_over", "", 100000, "a", 999},
                    BoundCase{"two_byte_characters_on_the_bound", "", 500, "\xC3\xA9", 999},
                    BoundCase{"two_byte_characters_straddling", "a", 500, "\xC3\xA9", 998},
                    BoundCase{"three_byte_characters_straddling", "a", 400, "\xE2\x80\xA6", 997},
                    BoundCase{"four_byte_characters_straddling", "a", 300, "\xF0\x9F\x93\xB7", 996}),
    table_rows::rowName);

TEST(LogLine, AnOverlongProgramNameStillGivesABoundedLine) {
    // The head alone passes the bound here, so the cut falls inside it and the line break must
    // still follow.
    const std::string line = vorn::formatLogLine(std::string(2000, 'n'), "d", "text");
    EXPECT_EQ(line.size(), kMaxLogLineLength);
    EXPECT_EQ(line.back(), '\n');
}

// --- Writing ---

TEST_F(LogFileTest, LinesAreAppendedInCallOrderAfterEarlierContent) {
    // The temporary stream closes at the end of this statement, so its line is in the file before
    // the log is opened.
    std::ofstream(mainLog()) << "earlier line\n";
    writeToLogFile("first");
    writeToLogFile("second");
    const auto lines = mainLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier line");
    EXPECT_EQ(textOf(lines[1]), "first");
    EXPECT_EQ(textOf(lines[2]), "second");
    EXPECT_TRUE(lines[1].starts_with("[" + programFileName() + " "));
}

TEST_F(LogFileTest, AnEmptyTextEndsTheLineRightAfterTheArrow) {
    writeToLogFile("");
    const std::string text = readFileText(mainLog());
    EXPECT_TRUE(text.ends_with("] ==> \n")) << text;
}

TEST_F(LogFileTest, ANullTextWritesNothing) {
    writeToLogFile(nullptr);
    writeToLogFileOskel(nullptr);
    writeToLogFilePascal(nullptr);
    // Not even an empty file may appear, so a null text has to be turned away before the log is
    // opened.
    EXPECT_FALSE(fs::exists(mainLog()));
    EXPECT_FALSE(fs::exists(processorLog()));
}

TEST_F(LogFileTest, TheProcessorLogIsItsOwnFile) {
    writeToLogFileOskel("Begin Better Resizing\n");
    EXPECT_FALSE(fs::exists(mainLog()));
    const auto lines = linesOf(readFileText(processorLog()));
    // The text brings its own line break and the log adds another, so an empty second line
    // follows.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(textOf(lines[0]), "Begin Better Resizing");
}

TEST_F(LogFileTest, AFullLengthPrefixedTextIsLoggedWholeAsUtf8) {
    // 254 bytes and the "!" fill the 255 that a Str255 can hold. In Mac Roman 0xC9 is the
    // ellipsis, three bytes in UTF-8, so the text grows to 254 * 3 + 1 = 763 bytes.
    const Str255 text(std::string(254, '\xC9') + "!");
    writeToLogFilePascal(text);
    const auto lines = mainLines();
    ASSERT_EQ(lines.size(), 1u);
    std::string expected;
    for (int i = 0; i < 254; ++i)
        expected += "…";
    EXPECT_EQ(textOf(lines[0]), expected + "!");
}

TEST_F(LogFileTest, ACTextThatIsNotUtf8IsTakenAsMacRoman) {
    // 0xC9 followed by a space is not valid UTF-8, so the whole text is read as Mac Roman, where
    // 0xC4 is ƒ. The next text is valid UTF-8 and stays as it is.
    writeToLogFile("Getting Files\xC9 \xC4");
    writeToLogFile("Folder ƒ");
    const auto lines = mainLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(textOf(lines[0]), "Getting Files… ƒ");
    EXPECT_EQ(textOf(lines[1]), "Folder ƒ");
}

TEST_F(LogFileTest, TheStartupHeaderIsTheProgramsFullPath) {
    writeStartupHeaderToLogFile();
    const auto lines = mainLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(textOf(lines[0]), programPath().string());
    EXPECT_TRUE(programPath().is_absolute());
}

TEST_F(LogFileTest, EachLineIsEchoedToStandardError) {
    vorn::setLogEchoToConsole(true);
    testing::internal::CaptureStderr();
    writeToLogFile("echoed");
    const std::string echoed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(echoed, readFileText(mainLog()));
}

// --- The file kept open between lines ---

TEST_F(LogFileTest, ARemovedLogIsCreatedAgain) {
    writeToLogFile("one");
    // The log still has this file open, and a write through the old descriptor would succeed but
    // land in a file without a name.
    fs::remove(mainLog());
    writeToLogFile("two");
    const auto lines = mainLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(textOf(lines[0]), "two");
}

TEST_F(LogFileTest, AReplacedLogIsWrittenAfterItsNewContent) {
    writeToLogFile("one");
    std::ofstream(fFolder / "rotated") << "new file\n";
    // The path exists throughout, so a check for a missing file would not notice the change; the
    // log has to see that the path leads to a different file.
    fs::rename(fFolder / "rotated", mainLog());
    writeToLogFile("two");
    const auto lines = mainLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "new file");
    EXPECT_EQ(textOf(lines[1]), "two");
}

TEST_F(LogFileTest, ANewApplicationFolderGetsTheNextLine) {
    writeToLogFile("one");
    TempDir other;
    setApplicationFolder(other.path());
    writeToLogFile("two");
    // Closed here because "other" is destroyed at the end of this test body, before TearDown runs.
    vorn::closeLogFiles();
    EXPECT_EQ(linesOf(readFileText(other / "VornFenlarkLog.txt")).size(), 1u);
    EXPECT_EQ(mainLines().size(), 1u);
}

TEST_F(LogFileTest, AnUnwritableLogLosesItsLinesAndSaysSoOnce) {
    // A directory in the log's place makes opening fail even for root, whom missing write
    // permission would not stop.
    fs::create_directory(mainLog());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(vorn::appendLogLine(vorn::LogKind::main, "lost 1"));
    EXPECT_FALSE(vorn::appendLogLine(vorn::LogKind::main, "lost 2"));
    fs::remove(mainLog());
    // A line that gets through ends the silence, so the next failure is reported anew: "lost 1"
    // and "lost 3" each give a report and "lost 2" gives none, two in all.
    EXPECT_TRUE(vorn::appendLogLine(vorn::LogKind::main, "kept"));
    fs::remove(mainLog());
    fs::create_directory(mainLog());
    EXPECT_FALSE(vorn::appendLogLine(vorn::LogKind::main, "lost 3"));
    const std::string errors = testing::internal::GetCapturedStderr();

    size_t reports = 0;
    for (size_t at = errors.find("Cannot write the log file"); at != std::string::npos;
         at = errors.find("Cannot write the log file", at + 1))
        ++reports;
    EXPECT_EQ(reports, 2u) << errors;
}

TEST_F(LogFileTest, ALogPathThatIsNoRegularFileIsNotWritten) {
    // Opening a FIFO for writing normally waits for a reader, so an append that did not turn it
    // away could hang the test.
    ASSERT_EQ(mkfifo(mainLog().c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(vorn::appendLogLine(vorn::LogKind::main, "would block"));
    testing::internal::GetCapturedStderr();
}

// Two programs write the same log: each line arrives whole.
TEST_F(LogFileTest, LinesOfTwoWritingProcessesNeverInterleave) {
    constexpr int kLines = 300;
    const auto writeLines = [](char fill) {
        // 900 equal letters leave room for the head within the bound, so each line must come back
        // uncut.
        const std::string text(900, fill);
        for (int i = 0; i < kLines; ++i)
            writeToLogFile(text.c_str());
    };
    writeToLogFile("open before the fork");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child lets go of the file it inherited and opens the log anew, as a separate program
        // would; an inherited descriptor shares its file offset with the parent.
        vorn::closeLogFiles();
        writeLines('c');
        // Leaves without running exit handlers or flushing the copied output buffers, which belong
        // to the parent's test run.
        _exit(0);
    }
    writeLines('p');
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto lines = mainLines();
    // Both processes write 300 lines, and the one from before the fork makes 601; the loop starts
    // at 1 to pass over that one.
    ASSERT_EQ(lines.size(), 2u * kLines + 1);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string text = textOf(lines[i]);
        ASSERT_EQ(text.size(), 900u) << "line " << i;
        // A line mixed from both writers would hold "c" as well as "p" and fail here.
        ASSERT_EQ(text.find_first_not_of(text[0]), std::string::npos) << "line " << i;
    }
}

} // namespace
