#pragma once
// A node definition of one image slot filling a square page, saved as a file as the designer saves
// it: what a case opens in the node designer or places with Page of Nodes.

#include "layout/files/TemplateFile.h"
#include "layout/files/TemplateSaving.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/FileSpecs.h"

#include <filesystem>
#include <fstream>

namespace vorn::test {

// Saved at `path`, its side `points` long; false when it could not be saved.
inline bool saveOneSlotNode(const std::filesystem::path& path, SInt32 points) {
    tTemplateLayout node;
    node.layoutType = kNodeFileType;
    node.pageWidth = node.pageHeight = points;
    node.inchWidth = node.inchHeight = float(points / 72.0);
    node.objects.push_back(TImageObject::New({0, 0, IntToFixed(points), IntToFixed(points)}));
    std::ofstream(path).flush(); // the file is named by an existing one
    FSSpec file;
    bool changed = true;
    return myMakeFSSpecFromPath(path, &file) == noErr && doSave(node, changed, file) == noErr;
}

} // namespace vorn::test
