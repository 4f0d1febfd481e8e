#pragma once
// The designer's tools: the arrow ('mous') selects, moves and resizes, the zoom zooms, and each
// object tool (named by the kind of object it makes) draws new objects of its kind and takes
// clicks only on objects of that kind. Headless: the palette shows the tools, the layout view
// asks which tool is current.

#include "layout/objects/LayoutObject.h"

#include <memory>
#include <string>
#include <vector>

inline constexpr OSType kArrowTool = fourCC("mous");
inline constexpr OSType kZoomTool = fourCC("zoom");

// The tools in palette order: the arrow, the zoom, then the object kinds.
const std::vector<OSType>& designTools();
// The tool's name ("Unknown Tool" for a code that is no tool).
std::string toolName(OSType tool);
// Whether the tool makes objects (every tool but the arrow and the zoom).
bool isObjectTool(OSType tool);
// A new object of the tool's kind with those bounds (real units); null for the arrow, the zoom
// and codes that are no tool. A node made this way has no node file yet.
std::unique_ptr<TLayoutObject> newObjectOfKind(OSType tool, const CLongRect_AC& bounds);

// What a layout read from a file held against its kinds' rules: nodes that name no node file
// (nothing can draw them) and page-attribute objects after the first (a page has one).
struct tKindRuleRepairs {
    int filelessNodes = 0;
    int extraAttributes = 0;
    bool any() const { return filelessNodes > 0 || extraAttributes > 0; }
};
// Takes those objects out of the list, the first attribute object kept, and answers what went.
tKindRuleRepairs removeObjectsAgainstKindRules(tLayoutObjectList& objects);
// The operator's message for what went from the file of that name (UTF-8).
std::string kindRuleRepairMessage(const std::string& fileName, const tKindRuleRepairs& repairs);

// The image slots of a grid of rows × columns laid evenly over the page (real units, row by row):
// `slot` gives each slot's size by its right and bottom edges (its size when it lies at the
// corner) and moves every slot by its top left; the gaps share out what the page leaves over,
// one more gap than slots each way. Empty when the grid has no slot or does not fit the page.
std::vector<CLongRect_AC> imageSlotGrid(const CLongPoint_AC& page, const CLongRect_AC& slot, int rows, int columns);
