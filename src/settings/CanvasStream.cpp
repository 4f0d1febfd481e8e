/*
 * Turns canvas records into the byte blocks kept in the user defaults and back again. Writing goes
 * from makeStoredCanvasArray through WriteCanvasTo, one fresh buffer per slot behind a
 * little-endian filter. Reading goes from readStoredCanvasesOfPrinter through
 * readStoredCanvasArray to ReadCanvasFrom, and the live table changes only after every block has
 * been read. The stream carries no field tags, so WriteCanvasTo and ReadCanvasFrom must name the
 * same fields in the same order and widths.
 */
#include "settings/CanvasStream.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"
#include "settings/PrinterTypes.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// The length byte and at most `capacity` characters, never more than the field holds.
template <size_t Capacity> void writeString(CStream_AC& stream, const PascalString<Capacity>& text) {
    unsigned char bytes[Capacity + 1] = {};
    // Clamping the length keeps the copy inside both arrays even when the length byte is larger
    // than the field; with capacity 31, a length byte of 200 is written as 31.
    bytes[0] = static_cast<unsigned char>(std::min<size_t>(text.bytes[0], Capacity));
    std::memcpy(bytes + 1, text.bytes + 1, bytes[0]);
    // Only the used part goes out, so "Proof" takes 6 bytes and the position of every later field
    // depends on the text lengths.
    stream.WriteBytes(bytes, size_t(bytes[0]) + 1);
}

// Needs a length byte of at most Capacity, or the fill would start behind the field. With capacity
// 31 and length 5, bytes 6 to 31 become zero; a full string leaves nothing to fill.
template <size_t Capacity> void zeroTail(PascalString<Capacity>& text) {
    std::fill(text.bytes + 1 + text.bytes[0], text.bytes + Capacity + 1, 0);
}

template <size_t Capacity> void readString(CStream_AC& stream, PascalString<Capacity>& text) {
    // The limit counts the length byte too, hence Capacity + 1. An overlong string has to fail
    // here, before zeroTail relies on its length.
    stream.ReadString(text.bytes, short(Capacity + 1));
    zeroTail(text);
}

void writeByte(CStream_AC& stream, UInt8 value) { stream.WriteBytes(&value, 1); }

UInt8 readByte(CStream_AC& stream) {
    UInt8 value = 0;
    stream.ReadBytes(&value, 1);
    return value;
}

} // namespace

// The last argument is ignored: whatever number is passed, the same layout is written.
void WriteCanvasTo(CStream_AC* stream, const tNewCanvasSizesVersion14* canvas, short) {
    if (stream == nullptr || canvas == nullptr)
        Failure(paramErr, 0);
    CStream_AC& s = *stream;
    const tNewCanvasSizesVersion14& c = *canvas;
    writeByte(s, c.inUse);
    writeString(s, c.name);
    s.WriteInteger(c.layoutCode);
    writeByte(s, c.mirror);
    writeByte(s, c.color);
    writeString(s, c.spareString);
    // The order inside the braces is the stored order; ReadCanvasFrom repeats it with addresses in
    // place of values.
    for (SInt16 word : {c.spareWord70, c.imageSource, c.spareWord74, c.minimumMarkedImages, c.pageIndex, c.spareWord80,
                        c.spareWords82[0], c.spareWords82[1], c.spareWords82[2]})
        s.WriteInteger(word);
    for (float real : c.spareReals88)
        s.WriteFloat(real);
    for (SInt16 word :
         {c.spareWord96, c.resolution, c.spareWords100[0], c.spareWords100[1], c.spareWords100[2], c.templateVolume})
        s.WriteInteger(word);
    s.WriteLong(c.templateFolderID);
    // Only the text: what lay behind it in memory would make the stored value vary.
    unsigned char fileName[sizeof c.templateFileName.bytes] = {};
    // Unlike the two strings above, the file name has a fixed width of 64 bytes, so its length is
    // clamped to 63 here and the rest stays zero.
    fileName[0] = static_cast<unsigned char>(std::min<size_t>(c.templateFileName.bytes[0], Str63::kCapacity));
    std::memcpy(fileName + 1, c.templateFileName.bytes + 1, fileName[0]);
    s.WriteBytes(fileName, sizeof fileName);
    writeByte(s, c.wrapAround);
}

// Reads the fields in the order WriteCanvasTo wrote them. Padding behind wrapAround is left
// unread, which is why zero-padded blocks can be read without storing their true length.
void ReadCanvasFrom(CStream_AC* stream, tNewCanvasSizesVersion14* canvas, short) {
    if (stream == nullptr || canvas == nullptr)
        Failure(paramErr, 0);
    CStream_AC& s = *stream;
    // Read into a copy, so that a failure leaves the canvas whole.
    tNewCanvasSizesVersion14 c = *canvas;
    c.inUse = readByte(s);
    readString(s, c.name);
    c.layoutCode = s.ReadInteger();
    c.mirror = readByte(s);
    c.color = readByte(s);
    readString(s, c.spareString);
    for (SInt16* word : {&c.spareWord70, &c.imageSource, &c.spareWord74, &c.minimumMarkedImages, &c.pageIndex,
                         &c.spareWord80, &c.spareWords82[0], &c.spareWords82[1], &c.spareWords82[2]})
        *word = s.ReadInteger();
    for (float& real : c.spareReals88)
        real = s.ReadFloat();
    for (SInt16* word : {&c.spareWord96, &c.resolution, &c.spareWords100[0], &c.spareWords100[1], &c.spareWords100[2],
                         &c.templateVolume})
        *word = s.ReadInteger();
    c.templateFolderID = s.ReadLong();
    unsigned char fileName[sizeof c.templateFileName.bytes];
    s.ReadBytes(fileName, sizeof fileName);
    // ReadBytes delivers raw bytes without looking at the length byte, so lengths 64 to 255 are
    // refused here; zeroTail below would otherwise start outside the field.
    if (fileName[0] > Str63::kCapacity)
        Failure(paramErr, 0);
    std::memcpy(c.templateFileName.bytes, fileName, sizeof fileName);
    zeroTail(c.templateFileName);
    c.wrapAround = readByte(s);
    *canvas = c;
}

std::string outputCanvasesKey(SInt16 printerType) {
    char key[32];
    // Type 7 gives "OutputCanvases 07". Even the longest SInt16, -32768, needs only 22 of the 32
    // bytes with its terminator.
    std::snprintf(key, sizeof key, "OutputCanvases %02d", int(printerType));
    return key;
}

// A null table gives an empty array, which readStoredCanvasArray would refuse for its entry count.
tDefaultsArray makeStoredCanvasArray(const tNewCanvasSizesVersion14* table) {
    tDefaultsArray blocks;
    if (table == nullptr)
        return blocks;
    blocks.reserve(kCanvasSlotCount);
    for (int i = 0; i < kCanvasSlotCount; ++i) {
        CBufferStream_AC buffer(kCanvasNominalLength);
        CLittleEndianFilter_AC stream(buffer);
        WriteCanvasTo(&stream, &table[i], 1);
        const auto bytes = buffer.Bytes();
        blocks.emplace_back(bytes.begin(), bytes.end());
    }
    return blocks;
}

// Checks the kind of value, then the entry count, then each block in slot order, and stops at the
// first problem, so the result names the earliest slot at fault.
tCanvasArrayReadResult readStoredCanvasArray(const tDefaultsValue& value, tNewCanvasSizesVersion14* table) {
    tCanvasArrayReadResult result;
    const tDefaultsArray* blocks = std::get_if<tDefaultsArray>(&value);
    if (blocks == nullptr) {
        result.problem = tCanvasArrayProblem::notAnArray;
        return result;
    }
    result.entryCount = blocks->size();
    if (table == nullptr || blocks->size() != size_t(kCanvasSlotCount)) {
        result.problem = tCanvasArrayProblem::wrongEntryCount;
        return result;
    }
    // All 40 slots are read into this copy. If slot 40 fails, the 39 already read are dropped with
    // it and the table is untouched.
    std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> read;
    std::copy_n(table, kCanvasSlotCount, read.begin());
    for (int i = 0; i < kCanvasSlotCount; ++i) {
        const tDefaultsData& block = (*blocks)[size_t(i)];
        // Set before the checks, so that each early return below already carries the slot number,
        // counted from 1.
        result.slot = i + 1;
        // A block of 178 bytes passes and one of 179 is refused. Short blocks are not caught here;
        // they fail when ReadCanvasFrom runs out of bytes.
        if (block.size() > kCanvasNominalLength) {
            result.problem = tCanvasArrayProblem::entryTooLong;
            return result;
        }
        try {
            CBufferStream_AC buffer(std::span<const unsigned char>(block.data(), block.size()));
            CLittleEndianFilter_AC stream(buffer);
            ReadCanvasFrom(&stream, &read[size_t(i)], 1);
        } catch (const TFailure&) {
            result.problem = tCanvasArrayProblem::entryUnreadable;
            return result;
        }
    }
    // Success must not leave 40 behind from the loop, since 0 stands for no particular slot.
    result.slot = 0;
    std::copy(read.begin(), read.end(), table);
    return result;
}

std::string canvasArrayProblemText(SInt16 printerType, const tCanvasArrayReadResult& result) {
    std::string why;
    switch (result.problem) {
    case tCanvasArrayProblem::none:
        return {};
    case tCanvasArrayProblem::notAnArray:
        why = "the value is not a list of canvases";
        break;
    case tCanvasArrayProblem::wrongEntryCount:
        // The 40 is part of the text and has to follow kCanvasSlotCount if that ever changes.
        why = "it holds " + std::to_string(result.entryCount) + " canvases instead of 40";
        break;
    case tCanvasArrayProblem::entryTooLong:
        why = "canvas " + std::to_string(result.slot) + " is longer than a canvas";
        break;
    case tCanvasArrayProblem::entryUnreadable:
        why = "canvas " + std::to_string(result.slot) + " is short or damaged";
        break;
    }
    Str255 name;
    GetStringFromPrinterType(printerType, name);
    return "The stored canvases of " + std::string(name.text()) + " cannot be read (" + why +
           "); the factory canvases are kept.";
}

bool readStoredCanvasesOfPrinter(SInt16 printerType, const tDefaultsValue& value) {
    tNewCanvasSizesVersion14* table = canvasTableOf(printerType);
    // A type without a table gives false without a message, unlike a value that cannot be read.
    if (table == nullptr)
        return false;
    const tCanvasArrayReadResult result = readStoredCanvasArray(value, table);
    if (result.problem == tCanvasArrayProblem::none)
        return true;
    DisplayNormalMessage(canvasArrayProblemText(printerType, result).c_str());
    return false;
}
