#include "spooler/output/OutputFileClaims.h"

#include "TwoPixelPage.h"
#include "imaging/ImageFileWriting.h"
#include "spooler/output/OutputTemporaries.h"
#include "support/QuietMessages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Every item of the folder, hidden ones included.
std::vector<std::string> allItemsOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Records what it is told, checking at the claim what a crash at that moment would leave.
class WatchingJournal : public MOutputJournal {
public:
    UInt16 first = 1;
    OSErr refuseClaim = noErr;
    std::vector<std::string> events;
    std::vector<std::string> seenAtClaim; // the folder's items when the claim came

    UInt16 FirstCopy() const override { return first; }
    OSErr Claiming(const tOutputClaim& claim) override {
        events.push_back("claim " + std::to_string(claim.copy) + " " + claim.file.filename().string());
        seenAtClaim = allItemsOf(claim.file.parent_path());
        // The claimed name is still free: nothing under it can be seen empty or partial.
        EXPECT_FALSE(fs::exists(claim.file));
        return refuseClaim;
    }
    OSErr Committed(UInt16 copy) override {
        events.push_back("commit " + std::to_string(copy));
        return noErr;
    }
};

class OutputFileClaims : public testing::Test {
protected:
    TempDir fDir;
    vorn::tOwnedOffscreen fPage = twoPixelPage({255, 0, 0}, {0, 0, 255});
    CQuietMessages fQuiet;
};

TEST_F(OutputFileClaims, APageIsWrittenInFullBeforeItsNameIsClaimedByTheRename) {
    std::ofstream(fDir / "Print_0001.jpg") << "an earlier print";
    WatchingJournal journal;
    fs::path file;
    ASSERT_EQ(savePageUnderFreeName(fPage.get(), fDir.path(), countedNames("Print", ".jpg"), kFileTypeJPEG, 72, 3,
                                    &journal, &file),
              noErr);

    EXPECT_EQ(file, fDir / "Print_0002.jpg");
    EXPECT_EQ(journal.events, (std::vector<std::string>{"claim 3 Print_0002.jpg", "commit 3"}));
    // At the claim only the earlier print and the complete temporary (with its side file) were there.
    ASSERT_EQ(journal.seenAtClaim.size(), 3u);
    EXPECT_EQ(journal.seenAtClaim[2], "Print_0001.jpg");
    EXPECT_TRUE(journal.seenAtClaim[0].starts_with("._.vorn-write-"));
    EXPECT_TRUE(journal.seenAtClaim[1].starts_with(".vorn-write-"));
    // Afterwards: the earlier print untouched, the new one with its side file, no temporary.
    EXPECT_EQ(allItemsOf(fDir.path()),
              (std::vector<std::string>{"._Print_0002.jpg", "Print_0001.jpg", "Print_0002.jpg"}));
    std::ifstream earlier(fDir / "Print_0001.jpg");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "an earlier print");
    EXPECT_GT(fs::file_size(file), 0u);
}

TEST_F(OutputFileClaims, AClaimThatCannotBeRecordedOrAWriteThatFailsLeavesNothing) {
    struct Case {
        const char* name;
        short typeCode;
        OSErr refuseClaim;
    };
    const Case cases[] = {
        {"the record cannot be written", kFileTypeJPEG, ioErr},
        {"no such format", 99, noErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WatchingJournal journal;
        journal.refuseClaim = c.refuseClaim;
        fs::path file;
        EXPECT_NE(savePageUnderFreeName(fPage.get(), fDir.path(), copyNames("Order", ".jpg"), c.typeCode, 72, 1,
                                        &journal, &file),
                  noErr);
        EXPECT_TRUE(allItemsOf(fDir.path()).empty());
    }
}

TEST_F(OutputFileClaims, NameSequences) {
    const tNameSequence copies = copyNames("Order", ".tif");
    EXPECT_EQ(copies(0), "Order.tif");
    EXPECT_EQ(copies(1), "Order copy.tif");
    EXPECT_EQ(copies(2), "Order copy 1.tif");
    const tNameSequence counted = countedNames("A long base of thirty characters", ".jpg");
    EXPECT_EQ(counted(0), "A long base of thirty _0001.jpg");
    EXPECT_EQ(counted(0).size(), 31u);
}

} // namespace
