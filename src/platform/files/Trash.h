#pragma once
// Moving items to the trash of the freedesktop.org trash specification, where the desktop's
// file manager shows them and can put them back. An item on the volume of the home trash
// ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash) goes there; an item on another volume goes
// to that volume's $topdir/.Trash/$uid when the administrator made $topdir/.Trash (a folder,
// not a link, with the sticky bit), else to $topdir/.Trash-$uid. The item lands in files/
// under a name not yet used there (its own, else "stem.2.ext", "stem.3.ext", ...), with an
// info/<name>.trashinfo holding its original path and the deletion date. Its side file goes
// along as an entry of its own ("._" and the same name), so that a restore or an emptying of
// the trash treats it like any other item.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>

// noErr when moved; trashedAs (may be null) receives the item's path in the trash. Nothing is
// moved when no trash can be used on the item's volume (the code says why).
[[nodiscard]] OSErr moveToTrash(const std::filesystem::path& item, std::filesystem::path* trashedAs = nullptr);

// The home trash folder as the environment names it.
std::filesystem::path homeTrashFolder();
