/*
 * Checks the names shown for layout objects, which depend on an object's kind, its place in the
 * list and whether the list belongs to a template. Small builders make the stamps and nodes, and
 * namesOf() asks for the name at each place in turn.
 */
#include "layout/design/ObjectListNames.h"

#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/StampObject.h"

#include <gtest/gtest.h>

namespace {

const CLongRect_AC kBounds{0, 0, IntToFixed(10), IntToFixed(10)};

std::unique_ptr<TLayoutObject> stamp(SInt16 kind) {
    auto made = TStampObject::New(kBounds);
    made->fKind = kind;
    return made;
}

// Zero stands for no image number: the name is then plain "Node", while 3 gives "Node (M-3)".
std::unique_ptr<TLayoutObject> node(SInt16 imageNumber) {
    auto made = TNodeViewObject::New(kBounds, FSSpec());
    made->fImagePosition = imageNumber;
    return made;
}

// The names of every object of the list, first drawn first.
std::vector<std::string> namesOf(const tLayoutObjectList& objects, bool inTemplate) {
    std::vector<std::string> names;
    for (size_t place = 0; place < objects.size(); ++place)
        names.push_back(objectListName(objects, place, inTemplate));
    return names;
}

TEST(ObjectListNames, SlotsAreLetteredInOrderAndFileNameStampsTakeTheSlotBeforeThem) {
    // The order matters: the first stamp has no slot before it and gets "?", while the one after
    // two slots takes the nearer, B. The stamps of kinds 1 and 7 take no letter.
    tLayoutObjectList objects;
    objects.push_back(stamp(kFileNameStampKind));
    objects.push_back(TImageObject::New(kBounds));
    objects.push_back(TImageObject::New(kBounds));
    objects.push_back(stamp(kFileNameStampKind));
    objects.push_back(stamp(1));
    objects.push_back(stamp(7));
    using Names = std::vector<std::string>;
    EXPECT_EQ(namesOf(objects, true),
              (Names{"File Name Stamp ?", "Image A", "Image B", "File Name Stamp B", "Date Stamp", "Stamp"}));
    EXPECT_EQ(namesOf(objects, false)[3], "File Name Stamp") << "a node's stamp names its own slot";
}

TEST(ObjectListNames, NodesShowTheirImageNumberAndOtherKindsTheirName) {
    tLayoutObjectList objects;
    objects.push_back(node(0));
    objects.push_back(node(3));
    objects.push_back(TOverlayObject::New(kBounds));
    EXPECT_EQ(namesOf(objects, true), (std::vector<std::string>{"Node", "Node (M-3)", "Overlay"}));
    // Three objects have places 0 to 2, so place 3 must give an empty name.
    EXPECT_EQ(objectListName(objects, 3, true), "") << "past the last object";
}

} // namespace
