// The spooler beside the station on a display without a window manager (a kiosk's, a booth's),
// as the built programs meet there at both sizes the station runs on.
// - The spooler the station starts: the station prints through the spooler, which it starts, and
//   at once asks where to jump to (as Send All to the Spooler asks the texts of the next entry
//   while the spooler comes up). The spooler's window covers none of the station's controls (its
//   strip, its print toolbar, the review window's menu bar and bar) and not the question: where
//   they meet, the question stands in front. At 1366 x 768, where no place is clear of those
//   controls, the spooler started on its own stands behind the station's windows. Started for a
//   print, it leaves the keys with the station and stands in front of none of the review's
//   picture: at 1920 x 1080 too, where the margins beside the picture leave it no room.
// - The spooler started before the station (as ./scripts/run starts them): it opens away from the
//   display's corner, and once the station's review opens it shows through none of it: it stands
//   behind the review's backdrop, whose windows all stand in front of it.
// Skipped where Xvfb, xdotool or xwininfo is missing (scripts/packages.txt lists them).

#include "ProgramsOnADisplay.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// After the road's demo, with $w the spooler's window and $station the station's process: whether
// one window stands in front of another, and whether the spooler covers a control of the
// station: its strip and its print toolbar whole, the review window's menu bar and bar along its
// top and its bar along its bottom. A window behind them covers none. `shot` leaves the display's
// picture in $5; `startTheStation` starts the station on the demo.
constexpr const char* kTheStationsControls = R"sh(
inFrontOf() { [ "$(stackedAt "$1")" -lt "$(stackedAt "$2")" ]; }
viewable() { xwininfo -id "$1" | grep -q "Map State: IsViewable"; }
coversAControl() {
    spoolerArea=$(area "$w")
    for o in $(xdotool search --onlyvisible --pid "$station" 2>/dev/null); do
        name=$(xdotool getwindowname "$o" 2>/dev/null)
        set -- $(area "$o")
        case "$name" in
        Thumbnails*|Print) set -- "$1 $2 $3 $4" ;;
        "Image Preview Window") set -- "$1 $2 $3 43" "$1 $(($2 + $4 - 31)) $3 31" ;;
        *) continue ;;
        esac
        for control in "$@"; do
            meets "$spoolerArea" "$control" && inFrontOf "$w" "$o" && return 0
        done
    done
    return 1
}
# The review window's middle, between its bars, where its picture is fitted: a window in front
# of the review meeting it would cover the picture where the margins leave the spooler no room.
coversTheReview() {
    spoolerArea=$(area "$w")
    for o in $(xdotool search --onlyvisible --pid "$station" 2>/dev/null); do
        [ "$(xdotool getwindowname "$o" 2>/dev/null)" = "Image Preview Window" ] || continue
        set -- $(area "$o")
        meets "$spoolerArea" "$1 $(($2 + 43)) $3 $(($4 - 74))" && inFrontOf "$w" "$o" && return 0
    done
    return 1
}
shot() { command -v import >/dev/null && import -window root "$screenshot" 2>/dev/null; }
# The station on the demo, the arguments added ($station its process).
startTheStation() {
    $own "$station_program" --data-folder "$t/demo" --import-settings "$t/demo/Demo Settings.plist" "$@" \
        >"$t/station.txt" 2>&1 &
    station=$!
}
screenshot=$5
)sh";

// Exit status: 0 when all was seen; 12 the station did not start the spooler; 13 the question was
// not asked; 20 the spooler's window covers a control of the station; 21 it stands over the
// question.
constexpr const char* kSpoolerAndQuestion = R"sh(
# Mark All, Print Through the Spooler, Jump to Image….
startTheStation --choose 1164,1171,1374
w=$(window Vorn-Processor) || finish 12
spooler=$(xdotool getwindowpid "$w")
q=$(window "Jump to an Image") || finish 13
coversTheQuestion() { meets "$(area "$w")" "$(area "$q")" && inFrontOf "$w" "$q"; }
waitFor '! coversTheQuestion' || { shot; finish 21; }
waitFor '! coversAControl' || { shot; finish 20; }
shot
finish 0
)sh";

// Exit status: 0 when all was seen; 12 the spooler's window did not show; 14 the station's review
// did not open; 22 the spooler opened at the display's corner; 20 it covers a control of the
// station; 23 it shows between the station's windows, in front of the review's backdrop.
constexpr const char* kSpoolerStartedFirst = R"sh(
$own "$spooler_program" --spool-folder "$t/demo/Vorn-Processor Folder ƒ" --make-spool-folder \
    >"$t/spooler.txt" 2>&1 &
spooler=$!
w=$(window Vorn-Processor) || finish 12
waitFor 'viewable "$w"' || finish 12
awayFromTheCorner() { set -- $(area "$w"); [ "$1" -gt 0 ]; }
awayFromTheCorner || { shot; finish 22; }
startTheStation
b=$(window "Review Backdrop") || finish 14
p=$(window Print) || finish 14
waitFor '! inFrontOf "$w" "$b"' || { shot; finish 23; }
waitFor '! coversAControl' || { shot; finish 20; }
shot
finish 0
)sh";

// Exit status: 0 when all was seen; 12 the station did not start the spooler; 20 the spooler's
// window covers a control of the station; 24 the spooler holds the keys, which the station the
// operator works in had; 25 it stands in front of the review's picture.
constexpr const char* kSpoolerStartedForAPrint = R"sh(
# Mark All, Print Through the Spooler.
startTheStation --choose 1164,1171
w=$(window Vorn-Processor) || finish 12
spooler=$(xdotool getwindowpid "$w")
waitFor 'viewable "$w"' || finish 12
keysWithTheStation() { [ "$(xdotool getwindowpid "$(xdotool getwindowfocus 2>/dev/null)" 2>/dev/null)" = "$station" ]; }
waitFor keysWithTheStation || { shot; finish 24; }
waitFor '! coversAControl' || { shot; finish 20; }
waitFor '! coversTheReview' || { shot; finish 25; }
shot
finish 0
)sh";

struct tBesideCase {
    const char* name;
    const char* script;
    const char* size;
};

class SpoolerBesideTheStation : public testing::TestWithParam<tBesideCase> {};

TEST_P(SpoolerBesideTheStation, CoversNoControlOfTheStationNorItsQuestion) {
    if (!vorn::findProgram("Xvfb") || !vorn::findProgram("xdotool") || !vorn::findProgram("xwininfo"))
        GTEST_SKIP() << "Xvfb, xdotool or xwininfo is not installed";
    const TempDir temp;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(temp.path());
    const std::filesystem::path screenshots = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(screenshots);
    const tBesideCase& beside = GetParam();
    const vorn::tProgramResult run = runOnAVirtualDisplay(
        std::string(kTheRoadsDemo) + kTheStationsControls + beside.script, beside.size,
        {folder.string(), VORN_X_PROGRAM, VORN_PROCESSOR_PROGRAM, VORN_ROAD_PROGRAM,
         (screenshots / ("programs-spooler-" + std::string(beside.name) + "-" + beside.size + ".png")).string()});
    ASSERT_TRUE(run.started) << run.errorOutput;
    EXPECT_NE(run.exitStatus, 5) << "the virtual display did not start";
    EXPECT_EQ(run.exitStatus, 0) << "see the exit statuses above the scripts; the station's log:\n"
                                 << readFileText(folder / "demo" / "VornFenlarkLog.txt") << "\nthe spooler's log:\n"
                                 << readFileText(folder / "demo" / "VornProcessorLog.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Displays, SpoolerBesideTheStation,
    testing::Values(tBesideCase{"started-by-the-station", kSpoolerAndQuestion, "1366x768"},
                    tBesideCase{"started-by-the-station", kSpoolerAndQuestion, "1920x1080"},
                    tBesideCase{"started-for-a-print", kSpoolerStartedForAPrint, "1366x768"},
                    tBesideCase{"started-for-a-print", kSpoolerStartedForAPrint, "1920x1080"},
                    tBesideCase{"started-first", kSpoolerStartedFirst, "1366x768"},
                    tBesideCase{"started-first", kSpoolerStartedFirst, "1920x1080"}),
    [](const testing::TestParamInfo<tBesideCase>& info) {
        std::string name = std::string(info.param.name) + "_" + info.param.size;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
