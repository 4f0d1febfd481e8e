/*
 * Joins up to four parts into one message about a folder and shows it through
 * DisplayFailureMessage.
 */
#include "utilities/operator/FolderTrouble.h"

#include "utilities/operator/UserMessages.h"

std::string folderTroubleText(const std::string& what, const std::string& folder, const std::string& reason,
                              const std::string& then) {
    std::string text = what + " \"" + folder + "\"";
    if (!reason.empty())
        text += ": " + reason;
    // The full stop comes with or without a reason: "Cannot open" and "/a" alone give: Cannot open
    // "/a".
    text += ".";
    if (!then.empty())
        text += " " + then;
    return text;
}

void tellFolderTrouble(const std::string& what, const std::string& folder, const std::string& reason,
                       const std::string& then) {
    DisplayFailureMessage(folderTroubleText(what, folder, reason, then));
}
