#pragma once
// Reading one object record in its envelope into a layout object: the one reader of object
// records that template files and print job files share. Records of older versions are turned
// into the kinds they stand for today (an 'edtx' of version 1101 or lower with its load flag set
// becomes a database text, an 'fovl' of version 1101 or lower with overlay kind 3 a group photo).

#include "layout/objects/LayoutObject.h"
#include "layout/records/ObjectEnvelope.h"

#include <cstddef>

// The record size of a kind's type code; 0 for a type code that has no record.
size_t objectRecordSize(OSType typeCode);

// Whose words a text record brings in: a template's editable texts take the current predefined
// string they name; a job's texts were made final by the photo station that wrote the job and are
// laid out as they stand, whatever the reading program's own strings are.
enum class tRecordTexts { current, asWritten };

// Reads the next envelope and record. An unknown kind is skipped by its length, shows
// "Unknown Object; object will be ignored…" and gives null with `envelope` filled. A length past
// the end of the stream throws TFailure(eofErr); a stream that ends inside the envelope throws
// TFailure(paramErr).
std::unique_ptr<TLayoutObject> readLayoutObject(CStream_AC& stream, tObjectEnvelope* envelope = nullptr,
                                                tRecordTexts texts = tRecordTexts::current);

// The object of a record already read (big-endian bytes of at least the kind's size); null for
// an unknown kind.
std::unique_ptr<TLayoutObject> makeLayoutObject(const tClassID& classID, const std::vector<unsigned char>& record,
                                                tRecordTexts texts = tRecordTexts::current);
