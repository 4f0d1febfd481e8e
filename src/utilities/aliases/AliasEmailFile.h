#pragma once
// The e-mail addresses kept with an image: the image file's resource 'Pref' 1000 is an alias
// record of a text file holding them, read by the e-mail address reader of the sittings
// subsystem (Buffer2EmailStruct), which fills the global e-mail address records.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <cstddef>
#include <functional>

inline constexpr OSType kEmailAliasResourceType = fourCC("Pref");
inline constexpr SInt16 kEmailAliasResourceID = 1000;
// The most bytes of the address file that are read.
inline constexpr std::size_t kEmailBufferSize = 1000;

// The reader of an address buffer (kEmailBufferSize bytes and a terminating zero; what the
// file did not fill is zero), Buffer2EmailStruct of the sittings once a program installs it;
// until then nothing is read.
using EmailBufferReader = std::function<void(char* buffer)>;
extern vorn::Installed<EmailBufferReader> gEmailBufferReader;

// Hands up to kEmailBufferSize bytes of the address file that the image file's 'Pref' 1000
// points to to the reader. Without that resource, or when it does not resolve or the file
// cannot be read, the reader is not called.
void checkIfFileIsAlreadSaved(FSSpec spec);
