#pragma once
// The names of copies of image files: a converted copy named after its source and file type,
// the spool copy candidates ("_t1", "_t2", ...) and the long-name copy candidates (" copy 1",
// " copy 2", ...). Names are Mac OS Roman; the extension is the text from the name's last ".".

#include "platform/toolbox/PascalString.h"

#include <string>
#include <string_view>

// The most spool copy candidates tried, and the longest such name.
inline constexpr long kMaxSpoolCopyCandidates = 4999;
inline constexpr size_t kSpoolCopyNameLimit = 31;
inline constexpr long kMaxLongCopyCandidates = 500;

// The source name with its extension replaced by the one the desktop knows the file type by
// (".tif", ".jpg", ".pct", ".raw", ".tga", ".psd", ".png": "IMG_0001.CR2" and type 3 give
// "IMG_0001.jpg"; a name without "." gets one: "scan" and type 2 give "scan.tif"); within 63
// characters, the base giving way. Type 1 and unknown types keep the name as it is.
std::string convertedCopyName(std::string_view sourceName, short fileType);

// The name typed in the save dialog for a copy of `fileType` (1: the file as it is, named
// `sourceName`) with the extension of what is written: kept when it already ends so (case and
// ".jpeg"/".tiff" aside), an image extension typed replaced ("Portrait.png" for a JPEG gives
// "Portrait.jpg"), else added ("Portrait" for a Targa gives "Portrait.tga"); within 63 characters.
std::string savedAsName(std::string_view typed, short fileType, std::string_view sourceName);

// The file type a name typed in the save dialog asks for by its image extension: `fileType` when
// the extension is of its kind (for 1, of the source's) or names no image kind; else the type the
// station writes that kind with ("Portrait.png" gives 9, a PNG, ".tif" and ".tiff" 2); 0 for a kind
// it does not write (".gif", ".bmp").
short typedFileType(std::string_view typed, short fileType, std::string_view sourceName);

// The kind of picture the name's extension stands for, in words ("JPEG", "PNG", "Photoshop"; an
// image kind the station does not write in capitals, "GIF"); empty for no image kind.
std::string pictureKindInWords(std::string_view name);

// What the operator is told when the picture written is not of the kind the typed name asked for
// (`written`: the name it was to be saved under, its extension the kind's): which kind was written,
// and why.
std::string savedAsOtherKindMessage(std::string_view typed, std::string_view written);

// base + "_t" + n + extension; the base is shortened so that the name keeps within 31
// characters.
std::string spoolCopyCandidate(std::string_view name, long n);

// base + " copy " + n + extension.
std::string longCopyCandidate(std::string_view name, long n);
