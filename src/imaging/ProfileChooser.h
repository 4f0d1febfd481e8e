#pragma once
// Finding profiles for the settings: a profile file by name, and the profile chooser that the
// ColorSync settings open for a display, input or output profile. The chooser offers only
// profiles of the class asked for; its window plugs in through the chooser interface below
// (without one, every choice is cancelled).

#include "platform/color/ProfileSearch.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/PascalString.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr short kProfileChooserMessages = 4004; // entries 16 display, 17 output, 18 input

// Finds the profile named `name` in the folder of `spec` (its volume and folder id), else among
// the installed profiles (by file name, then description); on success `spec` becomes the
// profile's. On failure shows "Unable to Find the Profile:" and the name, and answers fnfErr.
OSErr myFindProfileByName(FSSpec& spec, const Str255& name);

// The profiles the chooser offers for a class, and the window's title for it.
std::vector<tColorProfileInfo> profileChooserProfiles(OSType profileClass);
std::string profileChooserTitle(OSType profileClass);
// The text of a cell of the chooser's list: column 1 the file name, 2 the description, 3 the
// profile class as four characters; other columns are empty.
std::string profileChooserCellText(const tColorProfileInfo& profile, short column);
// The file location stored for a chosen profile (the program's own: volume and folder 0 and the
// name it is offered under).
OSErr profileLocation(const tColorProfileInfo& profile, FSSpec* spec);

enum class tProfileChooserAnswer { ok, none, cancel };

struct tProfileChooserRequest {
    OSType profileClass = 0;
    std::string title;
    std::vector<tColorProfileInfo> profiles;
};

struct tProfileChooserReply {
    tProfileChooserAnswer answer = tProfileChooserAnswer::cancel;
    size_t selected = 0; // index into the request's profiles, for ok
};

using tProfileChooser = std::function<tProfileChooserReply(const tProfileChooserRequest&)>;
// The window (or a test's script); until one is installed every choice is cancelled.
extern vorn::Installed<tProfileChooser> gProfileChooser;

// The chooser: with no profile of the class, shows the class's entry of list 4004 and answers
// cancel. Otherwise asks the chooser: ok stores the chosen profile's location in `spec` and its
// description in `description`; none empties the stored name and the description (volume and
// folder stay); cancel stores nothing. `unused` is kept for the callers' argument list.
tProfileChooserAnswer MyProfileSearch(OSType profileClass, FSSpec* spec, bool unused, Str255& description);
