#include "layout/design/DesignTools.h"

#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/PageObjects.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"

#include <algorithm>

namespace {

struct tToolKind {
    OSType code;
    const char* name;
    std::unique_ptr<TLayoutObject> (*make)(const CLongRect_AC& bounds);
};

template <class Object> std::unique_ptr<TLayoutObject> make(const CLongRect_AC& bounds) { return Object::New(bounds); }

std::unique_ptr<TLayoutObject> makeNode(const CLongRect_AC& bounds) { return TNodeViewObject::New(bounds, FSSpec{}); }

const tToolKind kTools[] = {
    {kArrowTool, "Mouse Tool", nullptr},
    {kZoomTool, "Zoom Tool", nullptr},
    {fourCC("text"), "Text Object Tool", make<TTextObject>},
    {fourCC("edtx"), "Editable Text Object Tool", make<TEditTextObject>},
    {fourCC("dtbs"), "Database Object Tool", make<TDatabaseObject>},
    {fourCC("stmp"), "Stamp Object Tool", make<TStampObject>},
    {fourCC("imag"), "Image Object Tool", make<TImageObject>},
    {fourCC("ovly"), "Overlay Object Tool", make<TOverlayObject>},
    {fourCC("fovl"), "File Overlay Object Tool", make<TFileOverlayObject>},
    {fourCC("grou"), "Group Photo Object Tool", make<TGroupPhotoObject>},
    {fourCC("node"), "Node Object Tool", makeNode},
    {fourCC("bkco"), "Background Colour Object Tool", make<TBackColorObject>},
    {fourCC("attr"), "Attribute Object Tool", make<TAttributeObject>},
};

const tToolKind* findTool(OSType code) {
    const auto found =
        std::find_if(std::begin(kTools), std::end(kTools), [code](const tToolKind& t) { return t.code == code; });
    return found == std::end(kTools) ? nullptr : found;
}

} // namespace

const std::vector<OSType>& designTools() {
    static const std::vector<OSType> tools = [] {
        std::vector<OSType> codes;
        for (const tToolKind& tool : kTools)
            codes.push_back(tool.code);
        return codes;
    }();
    return tools;
}

std::string toolName(OSType tool) {
    const tToolKind* found = findTool(tool);
    return found ? found->name : "Unknown Tool";
}

bool isObjectTool(OSType tool) { return tool != kArrowTool && tool != kZoomTool; }

std::unique_ptr<TLayoutObject> newObjectOfKind(OSType tool, const CLongRect_AC& bounds) {
    const tToolKind* found = findTool(tool);
    return found && found->make ? found->make(bounds) : nullptr;
}
