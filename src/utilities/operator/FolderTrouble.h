#pragma once
// What the operator reads when a folder fails the program (missing, unreadable, not writable):
// what could not be done, the folder and the system's reason, so that nobody has to look in the
// log for which folder it was. Said on the screen whatever the message setting says, and in the
// log.

#include <string>

// `what` "`folder`": `reason`. `then`, each part left out when empty:
// "The folder could not be created "/data/MAIN IMAGES FOLDER ƒ": permission denied (-54)."
std::string folderTroubleText(const std::string& what, const std::string& folder, const std::string& reason,
                              const std::string& then = {});
void tellFolderTrouble(const std::string& what, const std::string& folder, const std::string& reason,
                       const std::string& then = {});
