#pragma once
// Small builders for the layout tests: the bytes an object or a layout writes, and template
// files put together by hand from header values and raw records.

#include "layout/files/TemplateFile.h"
#include "layout/objects/LayoutObject.h"
#include "layout/records/ObjectEnvelope.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/Endian.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using tBytes = std::vector<unsigned char>;

inline tBytes bytesOf(const CBufferStream_AC& stream) {
    const auto span = stream.Bytes();
    return tBytes(span.begin(), span.end());
}

// What WriteToNew writes for the object.
inline tBytes writtenRecord(TLayoutObject& object) {
    CBufferStream_AC stream;
    object.WriteToNew(&stream);
    return bytesOf(stream);
}

inline tBytes writtenTemplate(tTemplateLayout& layout) {
    CBufferStream_AC stream;
    writeTemplate(stream, layout);
    return bytesOf(stream);
}

// A record in its envelope, with any version, type and length.
inline tBytes envelope(UInt32 version, std::string_view type, const tBytes& record, UInt32 length) {
    CBufferStream_AC stream;
    writeObjectEnvelope(stream, version, fourCCFromString(type), length);
    stream.WriteBytes(record.data(), record.size());
    return bytesOf(stream);
}
inline tBytes envelope(UInt32 version, std::string_view type, const tBytes& record) {
    return envelope(version, type, record, UInt32(record.size()));
}

// A header of the new ("MM") or old form followed by the given records.
inline tBytes templateBytes(UInt32 version, UInt32 count, const std::vector<tBytes>& records = {},
                            bool oldFormat = false, SInt32 height = 792, SInt32 width = 612) {
    CBufferStream_AC stream;
    stream.WriteBytes(oldFormat ? "kuv" : "kuvMM", oldFormat ? 3 : 5);
    stream.WriteUnsignedLong(version);
    stream.WriteLong(height);
    stream.WriteLong(width);
    stream.WriteFloat(float(width / 72.0));
    stream.WriteFloat(float(height / 72.0));
    stream.WriteInteger(300);
    stream.WriteUnsignedLong(count);
    for (const tBytes& record : records)
        stream.WriteBytes(record.data(), record.size());
    return bytesOf(stream);
}

inline CLongRect_AC pointsRect(int top, int left, int bottom, int right) {
    return {IntToFixed(top), IntToFixed(left), IntToFixed(bottom), IntToFixed(right)};
}
