#pragma once
// A CUPS scheduler of the test's own: cupsd started without root on a unix socket in a fresh
// folder (its configuration, spool, cache, state and logs all there), CUPS_SERVER pointing at it
// for as long as it runs. Its printers write each job, as the PDF CUPS made of it, to a file.
// Where cupsd cannot start (not installed, not allowed) Running() is false and WhyNot() says why,
// so that a test can skip saying so. It makes the Qt application the printing needs when there
// is none.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class CPrivateCups {
public:
    CPrivateCups();
    ~CPrivateCups();
    CPrivateCups(const CPrivateCups&) = delete;
    CPrivateCups& operator=(const CPrivateCups&) = delete;

    bool Running() const { return fPid > 0; }
    const std::string& WhyNot() const { return fWhyNot; }

    // A printer with the generic PDF driver whose jobs are written to Output(name), or to `file`.
    bool AddFilePrinter(const std::string& name, const std::filesystem::path& file = {});
    std::filesystem::path Output(const std::string& name) const;
    // The printer holds its jobs (cupsdisable) / refuses new ones (cupsreject).
    bool StopPrinter(const std::string& name);
    bool RejectJobs(const std::string& name);
    // Runs a CUPS tool (found in /usr/sbin or /usr/bin) against this scheduler: true on status 0.
    bool RunTool(const std::string& tool, const std::vector<std::string>& arguments);
    // The scheduler's error log, for a failing test's message.
    std::string Log() const;

private:
    TempDir fFolder;
    std::filesystem::path fSocket;
    pid_t fPid = -1;
    std::string fWhyNot;
    std::string fOldServer;
    bool fHadServer = false;
};

// What a PDF file holds, read the simple way CUPS's PDF printer writes it.
struct tPdfPages {
    int count = 0;                // pages
    double width = 0, height = 0; // the first page's media box, in points
};
tPdfPages pdfPagesOf(const std::filesystem::path& file);

// A fixture whose suite has one private CUPS, started before its first test (a suite adds its
// printers in its own SetUpTestSuite after this one's); each test skips, saying why, where cupsd
// cannot start.
template <typename Base = ::testing::Test> class TWithPrivateCups : public Base {
protected:
    static void SetUpTestSuite() { cups = std::make_unique<CPrivateCups>(); }
    static void TearDownTestSuite() { cups.reset(); }
    void SetUp() override {
        Base::SetUp();
        if (!cups->Running())
            GTEST_SKIP() << "No private CUPS scheduler: " << cups->WhyNot();
    }
    static inline std::unique_ptr<CPrivateCups> cups;
};
