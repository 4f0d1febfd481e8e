#pragma once
// What the tests of the built programs on a virtual display (Xvfb, without a window manager or
// with openbox, driven by xdotool) share: a shell prelude that starts the display (and the window
// manager) and names the helpers, and the run of a script after it.

#include "platform/devices/ProgramRunner.h"
#include "support/SpawnedProgram.h"

#include <string>
#include <vector>

// $own starts a program to end with the shell (SpawnedProgram.h); $1 the test's folder; the
// display's size in $size ("1366x768"); $wm non-empty for a window manager, whose process is then
// in $windowManager. Exit status 5: no display started; 6: the window manager did not take it.
// Then:
// window TITLE: the id of the window titled exactly so, waited for; waitFor TEST: the shell test
// waited for; area ID: "left top width height" of a window; meets "L T W H" "L T W H": whether
// two areas share a pixel; origin ID: "left top" of a window's inside on the screen; stackedAt ID:
// where a window stands among the display's windows, 1 the front one; finish STATUS: ends the
// programs started ($station, $spooler), the window manager and the display, and the script with
// that status.
inline constexpr const char* kOnAVirtualDisplay = R"sh(
set -u
t=$1
startXvfb "$size" "$t/xvfb.log" || exit 5
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
station= spooler= windowManager=
# A station with a question open may not end at TERM: after a while it is killed.
ended() { [ ! -e "/proc/$1" ] || [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" = Z ]; }
finish() {
    if [ -n "$station" ] && kill -TERM "$station" 2>/dev/null; then
        i=0
        while ! ended "$station" && [ $i -lt 100 ]; do sleep 0.2; i=$((i + 1)); done
        kill -KILL "$station" 2>/dev/null; wait "$station"
    fi
    [ -n "$spooler" ] && kill -TERM "$spooler" 2>/dev/null
    [ -n "$windowManager" ] && kill "$windowManager" 2>/dev/null
    kill "$xvfb"; wait "$xvfb" 2>/dev/null
    exit "$1"
}
# A shown window of that name: one only made is not yet mapped, and keys sent to it go nowhere.
# (xdotool's search ignores case, and Qt names a hidden leader window after the program.)
window() {
    i=0
    while [ $i -lt 600 ]; do
        for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
            [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return 0; }
        done
        sleep 0.2; i=$((i + 1))
    done
    return 1
}
waitFor() {
    i=0
    while [ $i -lt 600 ]; do eval "$1" && return 0; sleep 0.2; i=$((i + 1)); done
    return 1
}
area() { eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"; echo "$X $Y $WIDTH $HEIGHT"; }
meets() {
    set -- $1 $2
    [ "$1" -lt $(($5 + $7)) ] && [ "$5" -lt $(($1 + $3)) ] && [ "$2" -lt $(($6 + $8)) ] && [ "$6" -lt $(($2 + $4)) ]
}
# (xdotool's geometry counts a window manager's frame twice; xwininfo's is right with or without.)
origin() { xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Absolute upper-left [XY]: *//p' | paste -sd' '; }
# Without a window manager the root's children are the programs' own windows, which xwininfo lists
# front first; with one they are its frames, and the root's list of the windows it manages runs
# from the back.
stackedAt() {
    if [ -n "$windowManager" ]; then
        xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//' | tr ', ' '\n\n' | grep . | tac
    else
        xwininfo -root -children | grep -o '^ *0x[0-9a-f]*' | tr -d ' '
    fi | grep -nx "$(printf '0x%x' "$1")" | cut -d: -f1
}
# openbox with its default settings (none of the user's); it has taken the display once the root
# names its check window.
if [ -n "$wm" ]; then
    HOME="$t" XDG_CONFIG_HOME="$t/.config" $own openbox --sm-disable >"$t/openbox.log" 2>&1 &
    windowManager=$!
    waitFor 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || finish 6
fi
)sh";

// After the prelude, with $2 vorn-x, $3 vorn-processor, $4 vorn-road: the demo the road leaves,
// the day's sitting with its captures, where the station starts again, its log in $log; exit
// status 10 when the road failed.
inline constexpr const char* kTheRoadsDemo = R"sh(
station_program=$2 spooler_program=$3
export HOME="$t" VORN_RUNTIME_DIR="$t/run"
unset VORN_PROGRAM_DIR
mkdir -p "$t/run"
"$4" --demo-folder "$t/demo" >"$t/road.txt" 2>&1 || finish 10
export XDG_CONFIG_HOME="$t/demo/.config" VORN_HOME="$t/demo"
log="$t/demo/VornFenlarkLog.txt"
)sh";

enum class tWindowManager { none, openbox };

// Runs the script after the prelude with the display of `size` and `arguments` as $1, $2, ...
inline vorn::tProgramResult runOnAVirtualDisplay(const std::string& script, const std::string& size,
                                                 const std::vector<std::string>& arguments,
                                                 tWindowManager manager = tWindowManager::none) {
    const std::string whole = std::string("own='") + kEndsWithTheTestShell + "'\nsize='" + size + "'\nwm='" +
                              (manager == tWindowManager::openbox ? "openbox" : "") + "'\n" +
                              kStartXvfbShellFunction + kOnAVirtualDisplay + script;
    std::vector<std::string> words{"/bin/sh", "-c", whole, "sh"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return vorn::runProgram(endingWithTheTest(words));
}
