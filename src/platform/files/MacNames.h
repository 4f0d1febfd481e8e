#pragma once
// Names at the boundary between the system and the disk: inside file specifications and
// catalogue entries a name is Mac OS Roman, on disk it is UTF-8. A ':' in a name on disk shows
// as '/' in its Mac name and back, the classic convention (':' separated a Mac path). A name
// that has no Mac OS Roman form is refused, never mangled.

#include "platform/toolbox/MacTypes.h"

#include <optional>
#include <string>
#include <string_view>

// The most characters a file specification's name holds.
inline constexpr size_t kSpecNameLimit = 63;

// The Mac name of a name on disk. An accented letter stored as letter and combining mark (as
// volumes written by other systems hold it) becomes its single Mac OS Roman character. Nothing
// when the bytes are not UTF-8 or a character has no Mac OS Roman form.
std::optional<std::string> macNameFromPosixName(std::string_view posixName);

// The name on disk of a Mac name. Nothing for a name no file on disk can have: empty, "." or
// "..", holding ':' or a null character, or longer than 255 bytes once in UTF-8.
std::optional<std::string> posixNameFromMacName(std::string_view macName);

// The name a file specification carries for an item: the name itself when it fits, else its
// leading characters, "#", the item's inode number in upper-case hex and its extension (a last
// "." and at most 15 characters after it), within kSpecNameLimit characters.
std::string shortenedMacName(std::string_view macName, UInt64 inode);

// The inode number a name of the shortened form carries; nothing for any other name.
std::optional<UInt64> inodeOfShortenedName(std::string_view macName);
