#pragma once
// Reading a print job file back into its header, sub-job and object lists: the spooler's side
// of the job file (JobFileFormat.h). Objects come through the shared record reader, their texts
// as the station wrote them; a node brings its own list, a keyed image slot its chroma-key block.

#include "layout/objects/LayoutObject.h"
#include "platform/files/FileTypes.h"
#include "printing/jobs/JobFileFormat.h"

#include <filesystem>
#include <memory>
#include <vector>

// One object of a job with, for a node, the node's own objects.
struct tJobObject {
    std::unique_ptr<TLayoutObject> object;
    std::vector<tJobObject> nodeObjects;
};
using tJobObjectList = std::vector<tJobObject>;

struct tJobFile {
    tJobFileHeader header;
    // The printer type has no colour block of its own (reported, read on).
    bool unknownPrinterType = false;
    bool hasSubJob = false;
    tJobSubJob subJob;
    tJobObjectList subJobObjects;
    tJobObjectList objects;
    // Some image slot of the job carries chroma-key settings.
    bool hasKeyedImage = false;
};

// Reads a whole job from the start of the stream: kJobReadOK; kNotAJobFile when the first word
// is not the magic (nothing else read); kJobReadError for a short file, a string over its
// field, a count outside 1 to 32,767 in either list, an entry reaching past the file, or a node
// list nested deeper than kMaxJobNodeDepth. The objects read before a failure stay in `job`.
// Shows "TBGPrintView::ReadColorCorrectionValue: Unknown Printer Type!" for a type without
// colour block, and "Unknown Object; object will be ignored…" for an entry of unknown kind.
short readJobFile(CStream_AC& stream, tJobFile& job);
// The same from a job file's data fork; kJobReadError when it cannot be opened or read.
short readJobFile(const std::filesystem::path& file, tJobFile& job);
short readJobFile(const FSSpec& file, tJobFile& job);

// Reads `count` entries (count already read) into the list; throws TFailure where the stream
// fails. `depth` counts the nodes around the list (0 for a page's own list).
void readJobObjectEntries(CStream_AC& stream, UInt32 count, tJobObjectList& list, int depth, bool& keyedImage);
