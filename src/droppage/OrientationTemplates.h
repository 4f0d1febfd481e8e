#pragma once
// The orientation template switch of the page modes (5 and 6): with the chroma-key mode settings'
// orientation templates on, an image shown on the page brings the landscape or portrait variant
// of the page's template ("<BASE>_LANDSCAPE" or "<BASE>_PORTRAIT") when that template exists, and
// a page with a single image slot takes the image at once.

#include "platform/toolbox/MacTypes.h"

#include <optional>
#include <string>

class TImageFileObject;

// Image orientations (TImageFileObject::GetOrientation).
enum : short {
    kLandscapeImage = 1,
    kPortraitImage = 2,
};

// The name of the variant of `templateName` for an image of `orientation`: the name in capitals,
// up to its "_PORTRAIT" (or "_LANDSCAPE") part when it has one, followed by "_LANDSCAPE" (or
// "_PORTRAIT"). None when the name already holds the image's orientation, or for any other
// orientation.
std::optional<std::string> orientationTemplateName(const std::string& templateName, short orientation);

// The page of the review window's page modes, as the switch needs it.
class MOrientationTemplatePage {
public:
    virtual ~MOrientationTemplatePage() = default;
    // The window shows a page mode (5 or 6) and the settings ask for orientation templates.
    virtual bool UsesOrientationTemplates() = 0;
    virtual std::string CurrentTemplateName() = 0;
    // Whether a template of that name is in the template folder or its chroma-key subfolder.
    virtual bool TemplateExists(const std::string& name) = 0;
    virtual void SwitchTemplate(const std::string& name) = 0;
    // The image slots of the page's template.
    virtual int CountImageSlots() = 0;
    // The page's first image view shows the image (announced as picked by hand first); false when
    // the page has no image view.
    virtual bool ShowInImageView(TImageFileObject& image) = 0;
};

// Switches the page to the template of the image's orientation when there is one, then puts the
// image into the page when the page has exactly one image slot: true when it did (the caller
// then shows nothing itself).
bool loadNewTemplateIfNecessary(TImageFileObject& image, MOrientationTemplatePage& page);
