#pragma once
// What a template holds, without opening it in the designer: its objects read into a plain
// list, and counts by kind that descend into the node definitions it places. Node definitions
// are looked up by name in the nodes folder; each is read once per query however often it is
// placed, and a node that contains itself, directly or through others, or nodes nested deeper
// than kMaxNodeDepth, add nothing further.

#include "layout/objects/LayoutObject.h"
#include "platform/files/FileTypes.h"

#include <vector>

inline constexpr int kMaxNodeDepth = 16;

// Reads the file's objects into the list: false only for a null list; true otherwise, whether or
// not the file was a template or could be read (the objects read before a failure stay).
bool ReadLayoutObjectsFromFileToList(const FSSpec& file, tLayoutObjectList* list);
// The same after looking the file up by name: 'tmpl' in the templates folder, 'ordx' in the
// nodes folder, any other type where the file specification points. False for a null list, a name
// that is empty or not a single file name, or a file that is not there.
bool ReadLayoutObjectsFromFileToList(OSType fileType, const FSSpec& file, tLayoutObjectList* list);
// The drag-and-drop page's look into a node definition: -1 for a null list; else 0 whether or
// not the file was a template, or the code of a failure while opening or reading (-1 when it
// had none).
OSErr ReadObjects(const FSSpec& file, tLayoutObjectList* list);

// Adds to `count` (a negative count starts at 0) the objects of `type` in the list and in the
// node definitions it places. Editable texts with the load flag set are not counted, and file
// overlays count only of kind 2; with `stringCounts` (entries 0 to 20) and type 'edtx' each
// editable text also adds 1 to the entry of its string number.
void GetNumberOfSpecificObjectType(const tLayoutObjectList* list, OSType type, short& count, short* stringCounts);
short FindAllFileOverlayOnTemplate(const tLayoutObjectList* list);
short FindAllEditableTextOnTemplate(const tLayoutObjectList* list, short* stringCounts);
// Adds the group photos of the list and its nodes to `count` and the number of each one whose
// picture is named "GROUP PHOTO n" to the sorted `numbers`; the count, 0 for a null or empty
// list.
short getNumberOfOverlayGroupPhotoObjectType(const tLayoutObjectList* list, short& count, std::vector<SInt32>* numbers);
