/*
 * Loads layout files into object lists and counts objects of a kind, including those inside the
 * nodes a layout places. The counting functions hand a visitor to CNodeWalk, which calls it for
 * each object and, at a node, reads the node's definition by name and walks that list with the
 * same visitor. A CNodeWalk lives for one query, so the next query reads the node files afresh.
 * Counts are added to the caller's value, with a negative one first set to 0.
 */
#include "layout/files/TemplateQueries.h"

#include "layout/files/TemplateFile.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/TextObjects.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "utilities/files/FileExistence.h"
#include "utilities/naming/FileNameComponents.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace {

OSErr readListFromFile(const FSSpec& file, tLayoutObjectList* list) {
    std::vector<unsigned char> bytes;
    if (const OSErr error = readTemplateFileBytes(file, bytes))
        return error;
    try {
        CBufferStream_AC stream(bytes);
        // A refused header is no error here: nothing is added and noErr comes back.
        checkIfNewLayoutFileAddToList(&stream, list);
    } catch (const TFailure& failure) {
        // A stream that ends too early throws and becomes a code here, with -1 in place of a
        // failure that carries 0. Objects read before that stay in the list.
        return failure.GetError() ? failure.GetError() : OSErr(-1);
    }
    return noErr;
}

// One counting query: node definitions read once each, and the chain of nodes being counted,
// so that a node inside itself stops there.
class CNodeWalk {
public:
    template <typename Visit> void walk(const tLayoutObjectList* list, Visit&& visit) {
        if (!list)
            return;
        for (const auto& object : *list) {
            if (!object)
                continue;
            // The node itself is visited before its contents, so it is counted even when descend
            // stops at once.
            visit(*object);
            if (object->GetTypeCode() == fourCC("node"))
                descend(static_cast<const TNodeViewObject&>(*object), visit);
        }
    }

private:
    template <typename Visit> void descend(const TNodeViewObject& node, Visit& visit) {
        const std::string name(node.fNodeFile.name.text());
        // If A holds B and B holds A, the chain is A, B when A turns up again, and the walk stops
        // there. The same node placed twice side by side is not on the chain and counts both
        // times.
        if (fChain.size() >= size_t(kMaxNodeDepth) || std::find(fChain.begin(), fChain.end(), name) != fChain.end())
            return;
        const tLayoutObjectList* objects = nodeObjects(node.fNodeFile);
        fChain.push_back(name);
        walk(objects, visit);
        fChain.pop_back();
    }

    const tLayoutObjectList* nodeObjects(const FSSpec& nodeFile) {
        const std::string name(nodeFile.name.text());
        auto [entry, inserted] = fRead.try_emplace(name);
        // A file that cannot be read leaves an empty list in the map, so it is not tried again in
        // this query.
        if (inserted)
            ReadLayoutObjectsFromFileToList(kNodeFileType, nodeFile, &entry->second);
        // Entries of a std::map stay in place, so this pointer holds while nested nodes add more
        // during the walk.
        return &entry->second;
    }

    std::map<std::string, tLayoutObjectList> fRead;
    std::vector<std::string> fChain;
};

// "GROUP PHOTO n": n is character 13 when character 14 is a blank or the dot of an extension
// ("Group Photo 1.jpg"), else characters 13 and 14; a number only when they are digits.
bool groupPhotoNumber(std::string_view name, SInt32& number) {
    // Eleven letters, one separator that is not checked, and at least one digit make 13.
    if (name.size() < 13)
        return false;
    std::string upper(name.substr(0, 11));
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper != "GROUP PHOTO")
        return false;
    // "Group Photo 12.jpg" has '2' at index 13 and gives 12; "Group Photo 1x" takes "1x", which is
    // not all digits, and gives no number.
    const bool oneDigit = name.size() == 13 || name[13] == ' ' || name[13] == '.';
    const std::string_view digits = oneDigit ? name.substr(12, 1) : name.substr(12, 2);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    number = std::stoi(std::string(digits));
    return true;
}

} // namespace

bool ReadLayoutObjectsFromFileToList(const FSSpec& file, tLayoutObjectList* list) {
    if (!list)
        return false;
    // The code is dropped, so true says only that there was a list to fill; ReadObjects returns
    // the code.
    readListFromFile(file, list);
    return true;
}

bool ReadLayoutObjectsFromFileToList(OSType fileType, const FSSpec& file, tLayoutObjectList* list) {
    // Node names come out of layout records, so they are checked before being used to look for a
    // file.
    if (!list || file.name.empty() || !isSafeFileNameComponent(file.name.text()))
        return false;
    // The lookup works on a copy that it may change, and the read below uses that copy.
    FSSpec found = file;
    const bool exists = fileType == kTemplateFileType ? IsExistingTemplateFile(&found)
                        : fileType == kNodeFileType   ? IsExistingNodeFile(&found)
                                                      : IsExistingFile(&found);
    if (!exists)
        return false;
    return ReadLayoutObjectsFromFileToList(found, list);
}

OSErr ReadObjects(const FSSpec& file, tLayoutObjectList* list) {
    if (!list)
        return -1;
    return readListFromFile(file, list);
}

void GetNumberOfSpecificObjectType(const tLayoutObjectList* list, OSType type, short& count, short* stringCounts) {
    if (count < 0)
        count = 0;
    CNodeWalk().walk(list, [&](const TLayoutObject& object) {
        if (object.GetTypeCode() != type)
            return;
        if (type == fourCC("edtx")) {
            const auto& text = static_cast<const TEditTextObject&>(object);
            // A text with its load flag set is left out of the count, but its string number is
            // still tallied below.
            if (!text.fLoadFlag)
                ++count;
            // stringCounts needs room for 21 entries, 0 to 20, and is added to without being
            // cleared, so the caller sets it to zero.
            if (stringCounts && text.fStringNumber >= 0 && text.fStringNumber <= 20)
                ++stringCounts[text.fStringNumber];
        } else if (type == fourCC("fovl")) {
            // Only overlays that take their graphic from the current category count.
            const SInt16 kind = static_cast<const TFileOverlayObject&>(object).fKind;
            if (kind != 1 && kind != 3)
                ++count;
        } else {
            ++count;
        }
    });
}

short FindAllFileOverlayOnTemplate(const tLayoutObjectList* list) {
    short count = 0;
    if (list)
        GetNumberOfSpecificObjectType(list, fourCC("fovl"), count, nullptr);
    return count;
}

short FindAllEditableTextOnTemplate(const tLayoutObjectList* list, short* stringCounts) {
    short count = 0;
    if (list)
        GetNumberOfSpecificObjectType(list, fourCC("edtx"), count, stringCounts);
    return count;
}

short getNumberOfOverlayGroupPhotoObjectType(const tLayoutObjectList* list, short& count,
                                             std::vector<SInt32>* numbers) {
    if (count < 0)
        count = 0;
    // The caller's count stays as it is here, though the result is 0. Otherwise the result is the
    // running total: 2 passed in and 3 found give 5.
    if (!list || list->empty())
        return 0;
    CNodeWalk().walk(list, [&](const TLayoutObject& object) {
        if (object.GetTypeCode() != fourCC("grou"))
            return;
        ++count;
        SInt32 number = 0;
        if (numbers && groupPhotoNumber(static_cast<const TGroupPhotoObject&>(object).fPictureFile.name.text(), number))
            numbers->insert(std::upper_bound(numbers->begin(), numbers->end(), number), number);
    });
    return count;
}
