#pragma once
// Template files ('tmpl' templates, 'ordx' node definitions, 'tmp2' chroma-key templates): a
// header of magic "kuv", "MM", layout version, page size in points and inches, resolution and
// object count, then the object records in their envelopes; every number big-endian. Old files
// lack the "MM" and have every later field 2 bytes earlier; they are read, backed up by the
// designer and written in the new form when saved again.

#include "layout/objects/LayoutObject.h"
#include "platform/files/FileTypes.h"
#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/FourCharCode.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TNodeViewObject;

inline constexpr OSType kTemplateFileType = fourCC("tmpl");
inline constexpr OSType kNodeFileType = fourCC("ordx");
inline constexpr OSType kChromaKeyTemplateFileType = fourCC("tmp2");
inline constexpr OSType kPhotoStationCreator = fourCC("KUVz");

// Results of the template readers.
inline constexpr short kNotATemplate = 101; // not a template, or a version refused
inline constexpr short kTemplateRead = 102;

// Object counts are 16-bit in every reader.
inline constexpr UInt32 kMaxLayoutObjects = 32767;
inline constexpr size_t kNewHeaderBytes = 31;
inline constexpr size_t kOldHeaderBytes = 29;

struct tTemplateHeader {
    bool oldFormat = false;
    UInt32 version = 0;
    SInt32 pageHeight = 0; // points
    SInt32 pageWidth = 0;
    float inchWidth = 0;
    float inchHeight = 0;
    SInt16 resolution = 0;
    UInt32 objectCount = 0;
};

// A layout as a template file carries it, with the version of the file it came from.
struct tTemplateLayout {
    OSType layoutType = kTemplateFileType;
    bool untitled = true;
    FSSpec file;
    UInt32 version = 0;
    SInt32 pageHeight = 0;
    SInt32 pageWidth = 0;
    float inchWidth = 0;
    float inchHeight = 0;
    SInt16 resolution = 72;
    tLayoutObjectList objects;
};

// Reads and checks the header from the start of the stream: kTemplateRead, or kNotATemplate for
// another magic, a version not accepted (made the current version all the same), a count above
// kMaxLayoutObjects or a stream shorter than the header.
short readTemplateHeader(CStream_AC& stream, tTemplateHeader& header);

// Writes the header and the record of every object that has one, in list order, each object's
// inch fields brought up to date first. The version is 1103 for an untitled layout, else the
// layout's own; only objects that write a record are counted. More than kMaxLayoutObjects
// such objects: paramErr and nothing written.
OSErr writeTemplate(CStream_AC& stream, tTemplateLayout& layout);

// Reads a template from the start of the stream and appends its objects to the list, without
// backups or messages for the version: kTemplateRead, or kNotATemplate with nothing added. A
// stream that ends before its count of records throws (the objects read so far stay).
short checkIfNewLayoutFileAddToList(CStream_AC* stream, tLayoutObjectList* list);

// The designer's reader: header values and objects into the layout. An old file calls
// `backUpOldFile` before its objects are read. kNotATemplate shows "Invalid Layout File;
// probably from a unknown version!" and leaves the layout as it was.
short readTemplateLayout(CStream_AC& stream, tTemplateLayout& layout, const std::function<void()>& backUpOldFile = {});

// Opens a template, node definition or chroma-key template for the designer: reads it into the
// layout (file, type and version set) and backs an old file up into its type's folder in the
// application's folder. The reader's result, or kNotATemplate when the file cannot be read.
short readTemplateFile(const FSSpec& file, OSType layoutType, tTemplateLayout& layout);

// Copies an old-format file into "OLD TEMPLATES FOLDER ƒ", "OLD NODES FOLDER ƒ" or "OLD CHROMAKEY
// TEMPLATES FOLDERƒ" of the application's folder (made when missing), under a free copy name
// when its own is taken. paramErr for a layout type without a backup folder.
OSErr backUpOldLayoutFile(const FSSpec& file, OSType layoutType);

// The data fork of a file, refused (a platform code) when it cannot be read or is larger than a
// template can sensibly be.
OSErr readTemplateFileBytes(const FSSpec& file, std::vector<unsigned char>& bytes);

// The page size (v height, h width, in points) of the node definition of that name in the nodes
// folder; nothing when it is missing or not a template.
std::optional<CLongPoint_AC> nodeLayoutSize(const FSSpec& nodeFile);

// A node of the given bounds. Empty bounds take the node layout's own page size from the node
// file; when that file cannot be read the node is refused (null), since it would have no size.
std::unique_ptr<TNodeViewObject> placeNode(const CLongRect_AC& bounds, const FSSpec& nodeFile);
