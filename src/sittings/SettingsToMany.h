#pragma once
// One image's framing, colour or keying given to all the images of the list, or the marked
// ones, in one go: fields of the source's stored records copied into each target's records.
// Each run shows progress and can be stopped; each image is written whole or left as it was
// (a record is written in one piece), and the images already done stay done. The operator's
// choices come from the windows through MApplyToManyQuestions; without windows every question
// is cancelled and nothing changes.

#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "sittings/PerImageRecords.h"

#include <optional>

class TImageFileObject;
class TVORNFileHandler;

enum : short {
    kApplyFramingWindow = 1810,
    kApplyChromaKeyWindow = 1813,
    kApplyColourRecordWindow = 1825,
    kApplyProgressWindow = 9003,
};

// The scope of a run: every image or the marked ones; only images of the source's orientation
// when asked.
struct tApplyScope {
    bool markedOnly = false;
    bool sameOrientationOnly = false;
};

// Which groups of a chroma-key record go: shift and zoom, the six colour values, the keying
// (the keying block, defocus, inward flag and shrink).
struct tChromaKeyGroups {
    bool framing = false;
    bool colour = false;
    bool keying = false;
};

class MApplyToManyQuestions {
public:
    virtual ~MApplyToManyQuestions() = default;
    // Window 1810: the scope preset to the marked images when `anyMarked`; `portraitSource`
    // titles the orientation choice "Portrait Only". Nothing when cancelled.
    virtual std::optional<tApplyScope> AskFramingScope(bool anyMarked, bool portraitSource) {
        (void)anyMarked, (void)portraitSource;
        return std::nullopt;
    }
    // Window 1825: all or marked images.
    virtual std::optional<bool> AskMarkedOnly(bool anyMarked) {
        (void)anyMarked;
        return std::nullopt;
    }
    // Window 1813: the scope and the groups of the chroma-key record.
    virtual std::optional<std::pair<bool, tChromaKeyGroups>> AskChromaKeyGroups(bool anyMarked) {
        (void)anyMarked;
        return std::nullopt;
    }
};
extern vorn::Installed<MApplyToManyQuestions*> gApplyToManyQuestions;

// The source's whole property record, each target keeping its own rotation; 1325 announced with
// each image changed. The number of images written (0 when cancelled).
long ApplyZoomShiftColorSettingsToAllImages(TVORNFileHandler& handler, TImageFileObject& source);
// The source's shift, zoom, crop mode, crop ratios and crop position, into the images that have
// a property record; the rest of each record stays.
long ApplyShiftZoomSettingsToAllImages(TVORNFileHandler& handler, TImageFileObject& source);
// The six colour values of the property record, without a question, into the images (or the
// marked images) that have a property record.
long ApplyColorAdjustSettingsToAllImages(TVORNFileHandler& handler, TImageFileObject& source, bool onlyMarked);
// The source's colour-adjust record; 1360 announced with each image.
long ApplyNewColorAdjustSettingsToAllImages(TVORNFileHandler& handler, TImageFileObject& source);
// The chosen groups of a chroma-key record. An image without a record of its own starts from
// the defaults (preview framing, default keying), never from another image's record.
long ApplyCKSettingsToAllImages(TVORNFileHandler& handler, const tCKImageProperties& source);
