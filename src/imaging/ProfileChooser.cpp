/*
 * Turns a profile name, or a choice made in the chooser window, into a file location for the
 * settings. The chooser gets one request, and its reply is an index into that same request's list,
 * so the list must stay as it was until the reply is used. Installed profiles found either way get
 * their location from profileLocation. A found location is first made in a local FSSpec and copied
 * to the caller's once the lookup has succeeded.
 */
#include "imaging/ProfileChooser.h"

#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/UserMessages.h"

namespace {

short noProfileEntry(OSType profileClass) {
    switch (profileClass) {
    case cmOutputClass:
        return 17;
    case cmInputClass:
        return 18;
    default:
        return 16;
    }
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool isRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

OSErr myFindProfileByName(FSSpec& spec, const Str255& name) {
    std::filesystem::path path;
    // An FSSpec keeps its name in a Str63, so a longer name skips the folder and goes straight to
    // the installed profiles. Profile information is asked for only once the path is known to be a
    // regular file.
    if (!name.empty() && name.length() <= 63 && pathForItem(spec.vRefNum, spec.parID, name.text(), &path) == noErr &&
        isRegularFile(path) && colorProfileInfoOfFile(path)) {
        FSSpec found;
        if (myMakeFSSpecFromPath(path, &found) == noErr) {
            spec = found;
            return noErr;
        }
    }
    if (std::optional<tColorProfileInfo> installed = findColorProfileByName(name.toUtf8())) {
        FSSpec found;
        if (profileLocation(*installed, &found) == noErr) {
            spec = found;
            return noErr;
        }
    }
    DisplayNormalMessage((std::string("Unable to Find the Profile:\r") + std::string(name.text())).c_str());
    return fnfErr;
}

std::vector<tColorProfileInfo> profileChooserProfiles(OSType profileClass) { return searchColorProfiles(profileClass); }

std::string profileChooserTitle(OSType profileClass) {
    switch (profileClass) {
    case cmOutputClass:
        return "Select An Ouput Profile";
    case cmInputClass:
        return "Select An Input Profile";
    case cmDisplayClass:
        return "Select A Display Profile";
    default:
        return "Select A Profile";
    }
}

std::string profileChooserCellText(const tColorProfileInfo& profile, short column) {
    switch (column) {
    case 1:
        return profile.fileName;
    case 2:
        return profile.description;
    case 3:
        return fourCCToString(profile.profileClass);
    default:
        return {};
    }
}

OSErr profileLocation(const tColorProfileInfo& profile, FSSpec* spec) {
    if (spec == nullptr)
        return paramErr;
    if (!profile.isBuiltIn())
        return myMakeFSSpecFromPath(profile.path, spec);
    *spec = FSSpec{};
    // The spec was cleared just above, so no volume or folder of an earlier choice stays beside a
    // built-in profile's name.
    spec->name = Str63::fromUtf8(profile.fileName);
    return noErr;
}

constinit vorn::Installed<tProfileChooser> gProfileChooser;

tProfileChooserAnswer MyProfileSearch(OSType profileClass, FSSpec* spec, bool, Str255& description) {
    tProfileChooserRequest request{profileClass, profileChooserTitle(profileClass),
                                   profileChooserProfiles(profileClass)};
    if (request.profiles.empty()) {
        DisplayNormalMessage(kProfileChooserMessages, noProfileEntry(profileClass));
        return tProfileChooserAnswer::cancel;
    }
    const tProfileChooser chooser = gProfileChooser.get();
    if (!chooser)
        return tProfileChooserAnswer::cancel;
    const tProfileChooserReply reply = chooser(request);
    switch (reply.answer) {
    case tProfileChooserAnswer::ok: {
        // With three profiles in the request, indexes 0 to 2 pass and 3 counts as a cancel; so
        // does a null spec, which leaves nowhere to store the choice.
        if (reply.selected >= request.profiles.size() || spec == nullptr)
            return tProfileChooserAnswer::cancel;
        const tColorProfileInfo& chosen = request.profiles[reply.selected];
        FSSpec location;
        if (profileLocation(chosen, &location) != noErr) {
            DisplayNormalMessage(("Unable to Find the Profile:\r" + utf8ToMacRoman(chosen.fileName)).c_str());
            return tProfileChooserAnswer::cancel;
        }
        *spec = location;
        // Set after the location has succeeded, so a failure leaves both the old spec and the old
        // description.
        description = Str255::fromUtf8(chosen.description);
        return tProfileChooserAnswer::ok;
    }
    case tProfileChooserAnswer::none:
        if (spec != nullptr)
            spec->name = Str63();
        description = Str255();
        return tProfileChooserAnswer::none;
    case tProfileChooserAnswer::cancel:
        break;
    }
    return tProfileChooserAnswer::cancel;
}
