/*
 * Keeps one table that ties a tool's code to its name and to the function that makes its object,
 * and answers the tool questions from it. Objects are made through newObjectOfKind, which finds
 * the row and calls its function. Apart from the table, the code takes objects that break the
 * rules of their kind out of a list, puts the counts of that repair into words, and spaces equal
 * slots evenly over a page. The table is constant, and the repair changes only the list it is
 * given.
 */
#include "layout/design/DesignTools.h"

#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/PageObjects.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"

#include <algorithm>

namespace {

// One row of the table. `make` is null for a tool that creates no object, so it has to be tested
// before the call.
struct tToolKind {
    OSType code;
    const char* name;
    std::unique_ptr<TLayoutObject> (*make)(const CLongRect_AC& bounds);
};

// Gives the classes' own New functions one common signature and result type, so that plain
// function pointers fit in the table.
template <class Object> std::unique_ptr<TLayoutObject> make(const CLongRect_AC& bounds) { return Object::New(bounds); }

// The node starts without a file. If none is set, removeObjectsAgainstKindRules takes it out
// again, as it does with any node whose file name is empty.
std::unique_ptr<TLayoutObject> makeNode(const CLongRect_AC& bounds) { return TNodeViewObject::New(bounds, FSSpec{}); }

// A new group photo slot names the first group photo where its settings window keeps it, as that
// window first offers it, so a slot saved without opening them prints the sitting's picture.
std::unique_ptr<TLayoutObject> makeGroupPhoto(const CLongRect_AC& bounds) {
    auto group = TGroupPhotoObject::New(bounds);
    group->fPictureFile = TGroupPhotoObject::FolderFileNamed(Str63(kFirstGroupPhotoName));
    return group;
}

// The order of the rows is the order designTools gives. Codes must differ, since findTool stops at
// the first match.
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
    {fourCC("grou"), "Group Photo Object Tool", makeGroupPhoto},
    {fourCC("node"), "Node Object Tool", makeNode},
    {fourCC("bkco"), "Background Colour Object Tool", make<TBackColorObject>},
    {fourCC("attr"), "Attribute Object Tool", make<TAttributeObject>},
};

// The pointer leads into the constant table, so it stays valid and is not to be freed.
const tToolKind* findTool(OSType code) {
    const auto found =
        std::find_if(std::begin(kTools), std::end(kTools), [code](const tToolKind& t) { return t.code == code; });
    return found == std::end(kTools) ? nullptr : found;
}

} // namespace

const std::vector<OSType>& designTools() {
    // Built on the first call and kept, so the returned reference stays good for later callers.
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

// Does not consult the table: an unknown code passes too, and newObjectOfKind then answers null
// for it.
bool isObjectTool(OSType tool) { return tool != kArrowTool && tool != kZoomTool; }

std::unique_ptr<TLayoutObject> newObjectOfKind(OSType tool, const CLongRect_AC& bounds) {
    const tToolKind* found = findTool(tool);
    return found && found->make ? found->make(bounds) : nullptr;
}

// The first attribute object in the list stays and later ones go. From attribute, node without
// file, attribute, text there remain attribute and text, with both counts at 1. The lambda
// captures by reference, so flag and counts are shared even if the predicate is copied.
tKindRuleRepairs removeObjectsAgainstKindRules(tLayoutObjectList& objects) {
    tKindRuleRepairs repairs;
    bool attributeSeen = false;
    std::erase_if(objects, [&](const std::unique_ptr<TLayoutObject>& object) {
        // Empty entries are left in place and not counted; the tests below need an object.
        if (!object)
            return false;
        if (const auto* node = dynamic_cast<const TNodeViewObject*>(object.get()); node && node->fNodeFile.name.empty()) {
            ++repairs.filelessNodes;
            return true;
        }
        if (object->GetTypeCode() == fourCC("attr")) {
            if (attributeSeen) {
                ++repairs.extraAttributes;
                return true;
            }
            attributeSeen = true;
        }
        return false;
    });
    return repairs;
}

// Expects at least one count above zero, as the sentence is built around the parts. Counts of 2
// and 1 give "2 nodes without a node file and a second page-attribute object".
std::string kindRuleRepairMessage(const std::string& fileName, const tKindRuleRepairs& repairs) {
    std::vector<std::string> parts;
    if (repairs.filelessNodes == 1)
        parts.emplace_back("a node without a node file");
    else if (repairs.filelessNodes > 1)
        parts.push_back(std::to_string(repairs.filelessNodes) + " nodes without a node file");
    if (repairs.extraAttributes == 1)
        parts.emplace_back("a second page-attribute object");
    else if (repairs.extraAttributes > 1)
        parts.push_back(std::to_string(repairs.extraAttributes) + " page-attribute objects more than the one it may have");
    std::string held;
    for (size_t i = 0; i < parts.size(); ++i)
        held += (i == 0 ? "" : " and ") + parts[i];
    return "\u201C" + fileName + "\u201D held " + held +
           ". They were taken out; save the layout to write it without them.";
}

// Slots come row by row, left to right. The slot's right and bottom serve as its width and height,
// which fits a slot whose left and top are zero.
std::vector<CLongRect_AC> imageSlotGrid(const CLongPoint_AC& page, const CLongRect_AC& slot, int rows, int columns) {
    if (rows < 1 || columns < 1 || slot.right <= 0 || slot.bottom <= 0)
        return {};
    // The wider type keeps the products with rows and columns from overflowing 32 bits.
    const long long width = slot.right, height = slot.bottom;
    // An exact fit is allowed and gives gaps of zero; anything larger yields no slots.
    if (columns * width > page.h || rows * height > page.v)
        return {};
    // There is one gap more than there are columns, counting both margins. On a page 1000 wide,
    // two slots of 300 give (1000 - 600) / 3 = 133, so they start at 133 and 566; the unit lost in
    // the division ends up in the right margin, 134.
    const long long across = (page.h - columns * width) / (columns + 1);
    const long long down = (page.v - rows * height) / (rows + 1);
    std::vector<CLongRect_AC> slots;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const SInt32 h = SInt32(across + column * (width + across));
            const SInt32 v = SInt32(down + row * (height + down));
            slots.push_back({slot.top + v, slot.left + h, slot.bottom + v, slot.right + h});
        }
    return slots;
}
