// The spooler's Preferences, a window posed over the spooler's with OK and Cancel, as the built
// vorn-processor meets the operator on a display without a window manager and under one (openbox)
// (Xvfb, driven by xdotool): opened by real clicks on Pause and Preferences…, a setting changed on the keyboard and
// then Ctrl+W, it is cancelled; a folder chooser opened from it stands in front of it with the keys: the window goes, the settings file is byte for byte as it was and
// the spooler runs on. Ctrl+Q while it shows quits nothing, then or once the pose has ended. The
// same change OKed is stored, and Ctrl+Q with no pose quits the paused spooler: the keys were
// heard. Skipped where Xvfb or xdotool is missing (scripts/packages.txt lists both).

#include "ProgramsOnADisplay.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// After the display's prelude (ProgramsOnADisplay.h): $1 the test's folder, $2 vorn-processor.
// Exit status: 0 when all was seen; 5 no display; 11 the spooler's window or its settings file did
// not come; 12 Pause and Preferences… clicked did not open Preferences; 13 Preferences did not take
// the keys; 20 Ctrl+W left Preferences open; 21 Ctrl+W changed the settings file or ended the
// spooler; 22 Ctrl+Q ended the pose or the spooler; 23 the change OKed was not stored; 24 the keys did not come back
// to the spooler after Preferences, or Ctrl+Q with no pose did not quit the paused spooler; 25 the
// Print To File panel's Choose Folder… opened no chooser; 26 the chooser stood behind Preferences or
// did not take the keys; 27 Escape did not leave the chooser, then Preferences.
constexpr const char* kPreferencesKeys = R"sh(
export HOME="$t" VORN_RUNTIME_DIR="$t/run" XDG_CONFIG_HOME="$t/config"
unset VORN_PROGRAM_DIR
mkdir -p "$t/run" "$t/spool"
$own "$2" --spool-folder "$t/spool" >"$t/spooler.txt" 2>&1 &
spooler=$!
w=$(window Vorn-Processor) || finish 11
# The spooler's settings as kept on disk, every file of its settings folder.
kept() { find "$XDG_CONFIG_HOME" -type f -exec md5sum {} + 2>/dev/null | sort; }
waitFor '[ -n "$(kept)" ]' || finish 11
preferences() { xdotool search --onlyvisible --name '^Vorn-Processor Settings$' 2>/dev/null | head -n 1; }
# A click at X Y of the display, the pointer brought there from beside it (xdotool's --sync waits
# for a move, which never comes when the pointer stands there already).
clickAt() { xdotool mousemove --sync $(($1 + 1)) $(($2 + 1)) mousemove --sync "$1" "$2" click 1; }
# The spooler's window: the inside's top left ($X $Y, a window manager's frame left out) and size.
place() {
    eval "$(xdotool getwindowgeometry --shell "$w")"
    set -- $(origin "$w")
    X=$1 Y=$2
}
# Preferences… (the lower left button of the spooler's window) clicked as the operator does; again
# while the spooler has not yet enabled it after the pause.
openPreferences() {
    place
    waitFor 'clickAt $((X + 40)) $((Y + HEIGHT - 22)); [ -n "$(preferences)" ]' || finish 12
    p=$(preferences)
    waitFor '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$p" ]' || finish 13
}
alive() { kill -0 "$spooler" 2>/dev/null; }
before=$(kept)
# Pause first (the lower right button): Preferences… waits for a pause.
# (A window manager maps the window when it gets to it.)
waitFor '[ -n "$(origin "$w")" ] && xwininfo -id "$w" | grep -q IsViewable' || finish 11
place
clickAt $((X + WIDTH - 40)) $((Y + HEIGHT - 22))

# A setting changed (Alt+H: Hide the page image), then Ctrl+W: cancelled, nothing stored.
openPreferences
xdotool key alt+h ctrl+w
waitFor '[ -z "$(preferences)" ]' || finish 20
[ "$(kept)" = "$before" ] && alive || finish 21

# Ctrl+Q while Preferences shows quits nothing; Escape, typed after it, ends the pose, and the
# spooler answers Preferences… again: the Ctrl+Q did not wait for the pose to end either.
openPreferences
xdotool key ctrl+q
[ -n "$(preferences)" ] || finish 22
xdotool key Escape
waitFor '[ -z "$(preferences)" ]' || finish 22
alive || finish 22
openPreferences
alive || finish 22

# The Print To File panel (the list's second row) and its Choose Folder… (Alt+H there): the chooser
# stands in front of Preferences with the keys; Escape leaves it, and Preferences, back on its first
# row.
set -- $(origin "$p")
clickAt $(($1 + 60)) $(($2 + 23))
xdotool key Down alt+h
chooser() { xdotool search --onlyvisible --name '^Choose a Folder$' 2>/dev/null | head -n 1; }
waitFor '[ -n "$(chooser)" ]' || finish 25
c=$(chooser)
waitFor '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$c" ] && [ "$(stackedAt "$c")" -lt "$(stackedAt "$p")" ]' ||
    finish 26
xdotool key Escape
waitFor '[ -z "$(chooser)" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$p" ]' || finish 27
clickAt $(($1 + 60)) $(($2 + 23))
xdotool key Escape
waitFor '[ -z "$(preferences)" ]' || finish 27
openPreferences

# The same change OKed is stored; Ctrl+Q, no window posed, quits the paused spooler.
xdotool key alt+h Return
waitFor '[ -z "$(preferences)" ] && [ "$(kept)" != "$before" ]' || finish 23
# The spooler takes the keys back from the root as it handles the window's end, late on a loaded
# machine: a key sent before goes to nobody.
waitFor '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ]' || finish 24
xdotool key ctrl+q
waitFor '! alive' || finish 24
spooler=
finish 0
)sh";

class SpoolerPreferencesKeysOnDisplay : public ::testing::TestWithParam<tWindowManager> {};

TEST_P(SpoolerPreferencesKeysOnDisplay, CtrlWCancelsPreferencesAndCtrlQQuitsNothingUntilThePoseEnds) {
    if (!vorn::findProgram("Xvfb") || !vorn::findProgram("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    if (GetParam() == tWindowManager::openbox && !vorn::findProgram("openbox"))
        GTEST_SKIP() << "openbox is not installed";
    const TempDir temp;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(temp.path());
    const vorn::tProgramResult run =
        runOnAVirtualDisplay(kPreferencesKeys, "1366x768", {folder.string(), VORN_PROCESSOR_PROGRAM}, GetParam());
    ASSERT_TRUE(run.started) << run.errorOutput;
    EXPECT_NE(run.exitStatus, 5) << "the virtual display did not start";
    EXPECT_NE(run.exitStatus, 6) << "the window manager did not take the display";
    EXPECT_EQ(run.exitStatus, 0) << "see the exit statuses above the script; the spooler's output:\n"
                                 << readFileText(folder / "spooler.txt");
}

INSTANTIATE_TEST_SUITE_P(WindowManager, SpoolerPreferencesKeysOnDisplay,
                         ::testing::Values(tWindowManager::none, tWindowManager::openbox),
                         [](const ::testing::TestParamInfo<tWindowManager>& with) {
                             return with.param == tWindowManager::openbox ? "WithOne" : "WithoutOne";
                         });

} // namespace
