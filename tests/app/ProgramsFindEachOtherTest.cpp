// The two programs as built, each in its own folder of the build tree (apps/vorn-x/,
// apps/vorn-processor/), find each other as the operator meets them on a display (a virtual one,
// Xvfb, with keys sent through it by xdotool): the spooler's Vorn-X button says that no station
// runs, then, with the station running, finds it; the station's print through the spooler starts
// the spooler from its folder, which opens its window off the review window's menus and prints
// the pages; the print toolbar's Spooler button then brings the spooler's window back in front of
// the review window with the keys. The same with a window manager (openbox), which decides itself
// which window takes the keys and may refuse a program that pushes itself forward. Skipped where
// Xvfb, xdotool or openbox is missing (scripts/packages.txt lists them).

#include "ProgramsOnADisplay.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The scripts after the display's prelude (ProgramsOnADisplay.h): $1 the test's folder, $2 vorn-x,
// $3 vorn-processor, $4 vorn-road, $5 the screenshot's file. Exit status: 0 when all
// was seen; 5 no display; 10 the road failed; 11 the spooler's window or its Vorn-X button was
// not reached; 12 the station did not start; 13 the station's print did not start the built
// spooler; 14 the Vorn-X button did not find the running station; 15 no page was printed; 16 the
// print toolbar was not found; 17 its Spooler button left the spooler's window behind the
// station's; 18 the spooler's window covers the review window's menus or the Spooler button; 19
// the keys typed then did not reach the spooler in their order (Alt+P and Ctrl+Q did not end it,
// or reached the station's review); 20 the review did not take the keys back once the spooler had
// ended.
// Where a window manager places the windows ($windowManager), the
// placement is its own and is not looked at.
constexpr const char* kBothPrograms = R"sh(
pages="$t/demo/PRINT TO FILE FOLDER ƒ"
before=$(ls "$pages" | wc -l)
press() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; xdotool key "$2"; }
# The spooler's refusals, which it says on screen and logs in the shared log.
notRunning() { cat "$t"/demo/Vorn*Log.txt 2>/dev/null | grep -c "Vorn-X is not running\|Vorn-X did not take" || true; }

# The spooler alone: its Vorn-X button says that no station runs.
$own "$spooler_program" --spool-folder "$t/demo/Vorn-Processor Folder ƒ" >"$t/spooler.txt" 2>&1 &
spooler=$!
w=$(window Vorn-Processor) || finish 11
press "$w" alt+x
waitFor '[ "$(notRunning)" = 1 ]' || finish 11
xdotool key Return
kill -TERM "$spooler"; wait "$spooler"; spooler=

# The station prints the sitting's captures through the spooler, which it starts.
# The road's own lines are already there: count on from them.
started=$(grep -c "Initialization Completed" "$log")
spoolers=$(grep -cF "Starting the spooler: $spooler_program" "$log")
$own "$station_program" --data-folder "$t/demo" --import-settings "$t/demo/Demo Settings.plist" --choose 1164,1171 \
    >"$t/station.txt" 2>&1 &
station=$!
waitFor '[ "$(grep -c "Initialization Completed" "$log")" -gt "$started" ]' || finish 12
waitFor '[ "$(grep -cF "Starting the spooler: $spooler_program" "$log")" -gt "$spoolers" ]' || finish 13
w=$(window Vorn-Processor) || finish 13
spooler=$(xdotool getwindowpid "$w")

# With no window manager the spooler's window stands where its program puts it: off the station's
# controls where its size allows. At this size its least size is taller than the room the station
# leaves, so it covers the least of them; it leaves the review window's menus (the left end of the
# bar along the top of the station's largest window) and the print toolbar's Spooler button free.
coversTheStation() {
    spoolerArea=$(area "$w") largest=0 menus=
    for o in $(xdotool search --onlyvisible --pid "$station" 2>/dev/null); do
        set -- $(area "$o")
        [ "$(xdotool getwindowname "$o" 2>/dev/null)" = "Print" ] && meets "$spoolerArea" "$(($1 + 500)) $2 72 30" && return 0
        [ $(($3 * $4)) -gt "$largest" ] && largest=$(($3 * $4)) menus="$1 $2 460 24"
    done
    [ -n "$menus" ] && meets "$spoolerArea" "$menus"
}
[ -n "$windowManager" ] || waitFor '! coversTheStation' || finish 18
waitFor '[ "$(ls "$pages" | wc -l)" -gt "$before" ]' || finish 15

# The spooler's Vorn-X button finds the running station, which takes the keyboard.
press "$w" alt+x
waitFor '[ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$station" ]' || finish 14
[ "$(notRunning)" = 1 ] || finish 14

# Whether window $1 stands in front of every shown window of process $2.
inFrontOf() {
    at=$(stackedAt "$1")
    [ -n "$at" ] || return 1
    for o in $(xdotool search --onlyvisible --pid "$2" 2>/dev/null); do
        other=$(stackedAt "$o")
        [ -n "$other" ] && [ "$other" -lt "$at" ] && return 1
    done
    return 0
}
# The station came forward over the spooler's window; the print toolbar's Spooler button (the
# button's middle, from the toolbar's top left as it lays out at this size) sends it back.
inFrontOf "$w" "$station" && finish 14
toolbar=
for o in $(xdotool search --onlyvisible --pid "$station" 2>/dev/null); do
    [ "$(xdotool getwindowname "$o" 2>/dev/null)" = "Print" ] && toolbar=$o
done
[ -n "$toolbar" ] || finish 16
at=$(origin "$toolbar")
xdotool mousemove --sync $((${at% *} + 536)) $((${at#* } + 14)) click 1
waitFor 'inFrontOf "$w" "$station"' || finish 17
waitFor '[ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$spooler" ]' || finish 17
# The display as it stands then, for the eye (where ImageMagick's import is installed).
command -v import >/dev/null && import -window root "$5" 2>/dev/null
# The keys typed now are the spooler's, in the order typed, as an operator types ahead: Alt+P
# pauses it (in the review it would turn the picture) and Ctrl+Q, which the spooler takes only
# while paused, quits it (in the review it would end the sitting), while the station runs on.
xdotool key alt+p ctrl+q
waitFor '! kill -0 "$spooler" 2>/dev/null' || finish 19
spooler=
kill -0 "$station" 2>/dev/null || finish 19
[ -n "$(xdotool search --onlyvisible --pid "$station" --name '^Image Preview Window' 2>/dev/null)" ] || finish 19
# The spooler's window that held the keys is gone: the station takes them back, with the review.
waitFor '[ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$station" ]' || finish 20
case "$(xdotool getwindowfocus getwindowname 2>/dev/null)" in "Image Preview Window"*) ;; *) finish 20 ;; esac
finish 0
)sh";

void runBothPrograms(tWindowManager manager, const std::string& screenshot) {
    const TempDir temp;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(temp.path());
    const std::filesystem::path screenshots = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(screenshots);
    const vorn::tProgramResult run = runOnAVirtualDisplay(
        std::string(kTheRoadsDemo) + kBothPrograms, "1366x768",
        {folder.string(), VORN_X_PROGRAM, VORN_PROCESSOR_PROGRAM, VORN_ROAD_PROGRAM,
         (screenshots / screenshot).string()},
        manager);
    ASSERT_TRUE(run.started) << run.errorOutput;
    EXPECT_NE(run.exitStatus, 5) << "the virtual display did not start";
    EXPECT_NE(run.exitStatus, 6) << "the window manager did not take the display";
    EXPECT_EQ(run.exitStatus, 0) << "see the exit statuses above the script; the station's log:\n"
                                 << readFileText(folder / "demo" / "VornFenlarkLog.txt") << "\nthe spooler's log:\n"
                                 << readFileText(folder / "demo" / "VornProcessorLog.txt") << "\nthe script said:\n"
                                 << run.errorOutput;
}

TEST(ProgramsFindEachOther, TheVornXButtonFindsTheStationItsPrintStartsTheSpoolerAndItsSpoolerButtonBringsItForward) {
    if (!vorn::findProgram("Xvfb") || !vorn::findProgram("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    runBothPrograms(tWindowManager::none, "programs-spooler-in-front-of-the-review.png");
}

TEST(ProgramsFindEachOther, UnderAWindowManagerTheProgramBroughtForwardTakesTheKeys) {
    if (!vorn::findProgram("Xvfb") || !vorn::findProgram("xdotool") || !vorn::findProgram("openbox"))
        GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed";
    runBothPrograms(tWindowManager::openbox, "programs-spooler-in-front-of-the-review-under-openbox.png");
}

} // namespace
