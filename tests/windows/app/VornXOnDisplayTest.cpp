// vorn-x on a real X display (a virtual one, Xvfb): it stays up and its main window is on the
// screen, as the window system lists it; SIGTERM then ends it cleanly. Skipped where Xvfb or
// xwininfo is not installed (scripts/packages.txt lists both).

#include "platform/devices/ProgramRunner.h"
#include "support/SpawnedProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Starts a virtual display, vorn-x on it (each through $own, to end with the shell), waits up to
// 120 s for a top-level window titled as the
// main window, then ends both: 0 when it was seen and vorn-x ended well, 3 when vorn-x ended by
// itself, 4 when no main window showed, 5 when the display did not start.
constexpr const char* kOnDisplay = R"sh(
startXvfb 1280x1024 "$1/xvfb.log" || exit 5
DISPLAY=":$display"
export DISPLAY
XDG_CONFIG_HOME="$1/config" HOME="$1" QT_QPA_PLATFORM=xcb $own "$2" --data-folder "$1/data" &
pid=$!
found=
i=0
while [ $i -lt 600 ]; do
    if xwininfo -root -tree | grep -q '"Vorn-Fenlark'; then found=1; break; fi
    kill -0 "$pid" 2>/dev/null || { kill "$xvfb"; exit 3; }
    sleep 0.2
    i=$((i + 1))
done
kill -TERM "$pid"
wait "$pid"
status=$?
kill "$xvfb"
wait "$xvfb"
[ -n "$found" ] || exit 4
exit $status
)sh";

TEST(VornXOnDisplay, OpensItsMainWindowAndEndsOnSigterm) {
    if (!vorn::findProgram("Xvfb") || !vorn::findProgram("xwininfo"))
        GTEST_SKIP() << "Xvfb or xwininfo is not installed";
    TempDir temp;
    std::filesystem::create_directories(temp.path() / "data");
    std::filesystem::create_directories(temp.path() / "config");
    const std::string script = std::string("own='") + kEndsWithTheTestShell + "'\n" + kStartXvfbShellFunction + kOnDisplay;
    const vorn::tProgramResult run =
        vorn::runProgram(endingWithTheTest({"/bin/sh", "-c", script, "sh", temp.path().string(), VORN_X_PROGRAM}));
    ASSERT_TRUE(run.started) << run.errorOutput;
    EXPECT_NE(run.exitStatus, 5) << "the virtual display did not start: " << run.errorOutput;
    EXPECT_NE(run.exitStatus, 3) << "vorn-x ended before it was asked to: " << run.errorOutput;
    EXPECT_NE(run.exitStatus, 4) << "no main window showed: " << run.errorOutput;
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
}

} // namespace
