/*
 * Checks where diagnostic lines go: to the function installed in gDiagnosticSink, or to standard
 * error when there is none. Each test changes that global through a local CInstallations, whose
 * end of scope restores the earlier sink, so the tests don't affect one another.
 */
#include "platform/toolbox/Diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first message has no line break and gains one; the second brings its own and must not get
// another.
TEST(Diagnostics, WithoutASinkEachLineGoesToStandardErrorWithItsLineBreak) {
    vorn::CInstallations none;
    none.Install(gDiagnosticSink, nullptr);
    testing::internal::CaptureStderr();
    reportDiagnostic(eDiagnosticCategory::files, "files: one");
    reportDiagnosticf(eDiagnosticCategory::devices, "Cannot unmount %s: %d\n", "/media/card", 16);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "files: one\nCannot unmount /media/card: 16\n");
}

TEST(Diagnostics, TheSinkTakesEveryLineAndTheInstallationsRestoreTheOneBefore) {
    // Declared before the installations, so the vectors outlive the sinks that hold references to
    // them.
    std::vector<std::string> outer, inner;
    vorn::CInstallations first;
    first.Install(gDiagnosticSink, [&](const tDiagnostic& d) { outer.push_back(d.text); });
    {
        vorn::CInstallations second;
        second.Install(gDiagnosticSink, [&](const tDiagnostic& d) { inner.push_back(d.text); });
        reportDiagnosticf(eDiagnosticCategory::settings, "packages: stored package %d (%zu bytes) is damaged", 3,
                          size_t(7));
    }
    reportDiagnostic(eDiagnosticCategory::files, "after");
    EXPECT_EQ(inner, std::vector<std::string>{"packages: stored package 3 (7 bytes) is damaged"});
    EXPECT_EQ(outer, std::vector<std::string>{"after"});
}

// The sink reports a line itself. Passing that line back to the sink would recurse without end, so
// it has to go to standard error, and calls stays at 1.
TEST(Diagnostics, ALineRaisedInsideTheSinkGoesToStandardErrorInsteadOfLooping) {
    int calls = 0;
    vorn::CInstallations sink;
    sink.Install(gDiagnosticSink, [&](const tDiagnostic&) {
        ++calls;
        reportDiagnostic(eDiagnosticCategory::files, "the sink's own failure");
    });
    testing::internal::CaptureStderr();
    reportDiagnostic(eDiagnosticCategory::framework, "first");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "the sink's own failure\n");
    EXPECT_EQ(calls, 1);
    // Capturing has ended by now, so the nested line of this call appears in the test's real
    // standard error.
    reportDiagnostic(eDiagnosticCategory::framework, "second");
    EXPECT_EQ(calls, 2) << "the sink takes lines again once it has returned";
}

TEST(Diagnostics, ALongFormattedLineIsKeptWhole) {
    std::string seen;
    vorn::CInstallations sink;
    sink.Install(gDiagnosticSink, [&](const tDiagnostic& d) { seen = d.text; });
    // At 5000 characters the path would expose a fixed-size formatting buffer by a cut-off line.
    const std::string path(5000, 'p');
    reportDiagnosticf(eDiagnosticCategory::files, "files: side file \"%s\" is damaged", path.c_str());
    EXPECT_EQ(seen, "files: side file \"" + path + "\" is damaged");
}

} // namespace
