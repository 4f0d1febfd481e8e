/*
 * Builds the list text from string resources and the object's place in the drawing order. Stamps
 * are settled first and return early; other objects look up their kind code, then image slots gain
 * a letter and nodes their image number. Letters are counted afresh on each call, so they follow
 * the current order of the list.
 */
#include "layout/design/ObjectListNames.h"

#include "layout/objects/NodeViewObject.h"
#include "layout/objects/StampObject.h"
#include "platform/resources/AppResources.h"

#include <array>
#include <utility>

namespace {

constexpr OSType kImageKind = fourCC("imag");

// The entry of string list 4111 for each kind; a kind not named here is "Object" (entry 12).
constexpr std::array<std::pair<OSType, short>, 10> kKindEntries{{
    {fourCC("text"), 1},
    {fourCC("ovly"), 2},
    {kImageKind, 3},
    {fourCC("edtx"), 5},
    {fourCC("node"), 6},
    {fourCC("fovl"), 7},
    {fourCC("bkco"), 8},
    {fourCC("grou"), 9},
    {fourCC("dtbs"), 10},
    {fourCC("attr"), 11},
}};
constexpr short kUnknownKindEntry = 12;
constexpr short kOtherStampEntry = 10;

std::string entry(short list, short index) {
    Str255 text;
    GetIndString(text, list, index);
    return text.toUtf8();
}

// The ordinal among the image slots (from 1) of the last slot at or before `place`; 0 when none.
int slotOrdinalAtOrBefore(const tLayoutObjectList& objects, size_t place) {
    int ordinal = 0;
    int found = 0;
    // For image, text, image, a place of 1 gives 1 and a place of 2 gives 2. A place before the
    // first image slot gives 0.
    for (size_t index = 0; index < objects.size() && index <= place; ++index)
        if (objects[index]->GetTypeCode() == kImageKind)
            found = ++ordinal;
    return found;
}

} // namespace

// 64 is the code just before 'A', so ordinal 1 gives 'A' and 3 gives 'C'.
char slotLetter(int slotOrdinal) { return char(64 + slotOrdinal); }

std::string objectListName(const tLayoutObjectList& objects, size_t place, bool inTemplate) {
    if (place >= objects.size())
        return {};
    const TLayoutObject& object = *objects[place];
    const OSType kind = object.GetTypeCode();
    if (const auto* stamp = dynamic_cast<const TStampObject*>(&object)) {
        // Stamp kinds 1 to 5 are their own entry numbers in the stamp list; other values share one
        // entry.
        std::string name =
            entry(kStampKindNamesID, stamp->fKind >= 1 && stamp->fKind <= 5 ? stamp->fKind : kOtherStampEntry);
        if (inTemplate && stamp->fKind == kFileNameStampKind) {
            const int slot = slotOrdinalAtOrBefore(objects, place);
            name += ' ';
            name += slot ? slotLetter(slot) : '?';
        }
        return name;
    }
    short index = kUnknownKindEntry;
    for (const auto& [code, listed] : kKindEntries)
        if (code == kind)
            index = listed;
    std::string name = entry(kObjectKindNamesID, index);
    // The object at this place is itself an image slot, so the ordinal is at least 1 and needs no
    // '?' case.
    if (kind == kImageKind)
        return name + ' ' + slotLetter(slotOrdinalAtOrBefore(objects, place));
    // An image position of 0 leaves the node's name without a number.
    if (const auto* node = dynamic_cast<const TNodeViewObject*>(&object); node && node->fImagePosition != 0)
        return name + " (M-" + std::to_string(node->fImagePosition) + ")";
    return name;
}
