#pragma once
// What the all-files handler asks of a Kodak DCS Pro family handler (Pro 3 SLR, Pro back,
// Pro 4 SLR): whether it takes a DCR file, its images at three sizes and its click colour
// balance. The family handlers come with the Kodak binding; until then the all-files handler has
// none and reads DCR files through the generic handler.

#include "imaging/Offscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"

#include <memory>
#include <vector>

// Image sizes of GetImage.
enum : unsigned short { kFamilyFullSize = 0, kFamilyPreview = 1, kFamilyThumbnail = 2 };

class MKodakFamilyHandler {
public:
    virtual ~MKodakFamilyHandler() = default;

    // Whether the file's name is a DCR file's (".dcr" in any case).
    virtual bool IsValidFile(const FSSpec& file) = 0;
    // The image at that size (the caller owns it), or null; `flag` as the family defines it.
    virtual GWorldPtr GetImage(FSSpec* file, unsigned short size, bool& flag) = 0;
    virtual void SetRotation(float degrees) = 0;
    // 0 when it takes the file, -54 when the file is locked, another code otherwise.
    virtual OSErr CanHandleFile(const FSSpec& file) = 0;
    // The command that ended the click colour balance.
    virtual OSType DoNewClickBalance(const FSSpec& file) = 0;
};

// Makes the family handlers, in the order Pro 3 SLR, Pro back, Pro 4 SLR (none yet).
std::vector<std::unique_ptr<MKodakFamilyHandler>> makeKodakFamilyHandlers();
