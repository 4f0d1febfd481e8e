/*
 * Writes and reads the fixed part of a print job: the header, the sub-job block and the
 * predefined-string records. The printer type goes out ahead of the two parts that depend on it,
 * so both directions get the same pair of blocks from jobPrinterBlocks before they reach them. No
 * tags or lengths separate the fields, so the write and read functions have to keep the same order
 * and widths: a field changed on one side alone shifts everything behind it. The writer puts out
 * the magic itself, while the reading side starts behind it and leaves that check to its caller.
 */
#include "printing/jobs/JobFileFormat.h"

#include "platform/toolbox/Endian.h"
#include "settings/PrinterTypes.h"

#include <cstring>

namespace {

bool isOneOf(SInt16 value, std::initializer_list<SInt16> values) {
    for (const SInt16 v : values)
        if (v == value)
            return true;
    return false;
}

// The block follows the record layout, not the media record: types 11 and 23 both give mitsubishi
// here, yet mediaRecordOf gives them different records.
EJobColorBlock colorBlockOf(SInt16 type) {
    if (isOneOf(type, {1, 2, 3, 9, 10, 18, 21, 37, 39, 41, 42}))
        return EJobColorBlock::sony;
    if (isOneOf(type, {5, 6, 7}))
        return EJobColorBlock::kodak86xx;
    if (isOneOf(type, {24, 29, 33}))
        return EJobColorBlock::kodakColor;
    if (isOneOf(type, {11, 23, 31, 32, 36, 43, 44}))
        return EJobColorBlock::mitsubishi;
    if (isOneOf(type, {12, 13, 19, 20}))
        return EJobColorBlock::fuji;
    if (isOneOf(type, {15, 16, 40}))
        return EJobColorBlock::shinko;
    if (type == 30)
        return EJobColorBlock::noritsu;
    if (type == 38)
        return EJobColorBlock::olmec;
    // These types are listed although they store nothing, to keep them apart from unknown. Both
    // results add no bytes to the file, but a type that falls through, such as 14, makes
    // readJobHeaderAfterMagic raise its unknown-type flag, while 8 does not.
    if (isOneOf(type, {8, 17, 25, 26, 27, 28, 34}))
        return EJobColorBlock::none;
    return EJobColorBlock::unknown;
}

// Chosen independently of the colour block: type 1 has a Sony colour block and no media record,
// type 30 has both a Noritsu block and a media entry.
EJobMediaRecord mediaRecordOf(SInt16 type) {
    if (isOneOf(type, {9, 11, 15, 16, 21, 24, 29, 30, 31, 32, 33, 36, 37, 38, 39, 40, 41, 42, 43, 44}))
        return EJobMediaRecord::mediaEntry;
    if (type == 23)
        return EJobMediaRecord::mitsubishiMedia;
    if (isPrintToFileSetPrinterType(type))
        return EJobMediaRecord::printToFileItem;
    return EJobMediaRecord::none;
}

// Walks the colour block's records of a type, the same way for writing and reading.
template <typename Block, typename Visit> void forEachColorRecord(EJobColorBlock kind, Block& block, Visit&& visit) {
    // Block is deduced as const for writing and sizing and as non-const for reading, so this one
    // switch sets the record order for all three. A new kind added here is at once written, read
    // and counted alike.
    switch (kind) {
    case EJobColorBlock::sony:
        visit(block.sony);
        break;
    // The one kind with two records: the settings come first in the file, then the colour record,
    // which uses the same member as kodakColor.
    case EJobColorBlock::kodak86xx:
        visit(block.kodak);
        visit(block.kodakColor);
        break;
    case EJobColorBlock::kodakColor:
        visit(block.kodakColor);
        break;
    case EJobColorBlock::mitsubishi:
        visit(block.mitsubishi);
        break;
    case EJobColorBlock::fuji:
        visit(block.fuji);
        break;
    case EJobColorBlock::shinko:
        visit(block.shinko);
        break;
    case EJobColorBlock::noritsu:
        visit(block.noritsu);
        break;
    case EJobColorBlock::olmec:
        visit(block.olmec);
        break;
    // Nothing is visited, so these kinds take no bytes and the media record follows the variant
    // flag directly.
    case EJobColorBlock::none:
    case EJobColorBlock::unknown:
        break;
    }
}

void writeMedia(CStream_AC& stream, EJobMediaRecord kind, const tJobMediaRecord& media) {
    switch (kind) {
    case EJobMediaRecord::mediaEntry:
        writeRecord(stream, media.media, ByteOrder::big);
        break;
    case EJobMediaRecord::mitsubishiMedia:
        writeRecord(stream, media.mitsubishi, ByteOrder::big);
        break;
    case EJobMediaRecord::printToFileItem:
        // Goes through its own function instead of writeRecord because two of its words keep the
        // other byte order.
        writeJobPrintToFileItem(stream, media.printToFile);
        break;
    case EJobMediaRecord::none:
        break;
    }
}

// Fills just the member that the kind names; the others in media keep what they held before.
void readMedia(CStream_AC& stream, EJobMediaRecord kind, tJobMediaRecord& media) {
    switch (kind) {
    case EJobMediaRecord::mediaEntry:
        readRecord(stream, media.media, ByteOrder::big);
        break;
    case EJobMediaRecord::mitsubishiMedia:
        readRecord(stream, media.mitsubishi, ByteOrder::big);
        break;
    case EJobMediaRecord::printToFileItem:
        readJobPrintToFileItem(stream, media.printToFile);
        break;
    case EJobMediaRecord::none:
        break;
    }
}

void writeFlag(CStream_AC& stream, UInt8 flag) { stream.WriteBytes(&flag, 1); }

// The byte is kept as stored and not reduced to 0 or 1, so a flag of 2 comes back as 2 and is
// written again as 2.
UInt8 readFlag(CStream_AC& stream) {
    UInt8 flag = 0;
    stream.ReadBytes(&flag, 1);
    return flag;
}

// Offsets of the two naming words that stay little-endian in the job form of the item.
constexpr size_t kNamingWordOffsets[] = {6, 8};

} // namespace

tJobPrinterBlocks jobPrinterBlocks(SInt16 printerType) {
    return {colorBlockOf(printerType), mediaRecordOf(printerType)};
}

size_t jobColorBlockBytes(EJobColorBlock block) {
    size_t bytes = 0;
    // Serves only to give the visitor its record types; none of its values are used.
    const tJobColorBlock sizes{};
    // decltype(record) is a const reference here, and decay strips that so kStoredSize is looked
    // up for the record type itself. For kodak86xx the visitor runs twice and the two sizes add
    // up.
    forEachColorRecord(block, sizes, [&](const auto& record) { bytes += kStoredSize<std::decay_t<decltype(record)>>; });
    return bytes;
}

size_t jobMediaRecordBytes(EJobMediaRecord record) {
    switch (record) {
    case EJobMediaRecord::mediaEntry:
        return kStoredSize<tMediaTypePref>;
    case EJobMediaRecord::mitsubishiMedia:
        return kStoredSize<tMitsubishiMediaPref>;
    case EJobMediaRecord::printToFileItem:
        return kJobPrintToFileItemBytes;
    case EJobMediaRecord::none:
        break;
    }
    return 0;
}

bool jobCarriesPredefinedStrings(const tJobFileHeader& header) { return header.printToFile.predefinedStringsFlag != 0; }

// Stores the whole item big-endian first, then overwrites the two naming words in the finished
// bytes. A word of 1 at offset 6 is 00 01 after recordBytes and 01 00 after the patch. The order
// matters, since recordBytes produces the buffer being patched.
void writeJobPrintToFileItem(CStream_AC& stream, const tPrint2FileItem& item) {
    std::vector<unsigned char> bytes = recordBytes(item, ByteOrder::big);
    const SInt16 words[] = {item.subfolderNamingA, item.subfolderNamingB};
    for (size_t i = 0; i < 2; ++i)
        storeNumber(bytes.data() + kNamingWordOffsets[i], words[i], ByteOrder::little);
    stream.WriteBytes(bytes.data(), bytes.size());
}

void readJobPrintToFileItem(CStream_AC& stream, tPrint2FileItem& item) {
    std::vector<unsigned char> bytes(kJobPrintToFileItemBytes);
    stream.ReadBytes(bytes.data(), bytes.size());
    readRecord(item, bytes, ByteOrder::big);
    // The big-endian pass above has misread these two words: stored bytes 01 00 gave 256. Loading
    // them again from the same buffer as little-endian gives 1, so both loads must stay behind
    // readRecord.
    item.subfolderNamingA = loadNumber<SInt16>(bytes.data() + kNamingWordOffsets[0], ByteOrder::little);
    item.subfolderNamingB = loadNumber<SInt16>(bytes.data() + kNamingWordOffsets[1], ByteOrder::little);
}

void writeRecordStruct(CStream_AC& stream, const tRecordStruct& record) {
    // Each slot is its text and zeros: nothing beyond a string's length reaches the file.
    for (const Str255& field : record.fields) {
        // One length byte and up to 255 characters fill the slot exactly, so no length can overrun
        // it. A field holding "ABC" becomes 3, the three letters and 252 zeros.
        unsigned char slot[256] = {};
        slot[0] = field.bytes[0];
        std::memcpy(slot + 1, field.bytes + 1, field.length());
        stream.WriteBytes(slot, sizeof slot);
    }
}

// Copies each 256-byte slot whole, including bytes past the string's length. Writing the record
// again turns those into zeros, so a file is not always reproduced byte for byte.
void readRecordStruct(CStream_AC& stream, tRecordStruct& record) {
    for (Str255& field : record.fields)
        stream.ReadBytes(field.bytes, sizeof field.bytes);
}

void writeJobHeader(CStream_AC& stream, const tJobFileHeader& h) {
    // Derived from the same printerType that is written below. Members of color and media that
    // belong to other types are left out without notice, so the type must be set to match the
    // filled members.
    const tJobPrinterBlocks blocks = jobPrinterBlocks(h.printerType);
    stream.WriteUnsignedShort(kJobFileMagic);
    stream.WriteInteger(h.printerType);
    stream.WriteInteger(h.canvasNumber);
    stream.WriteInteger(h.printingPreference);
    writeFlag(stream, h.variantFlag);
    forEachColorRecord(blocks.color, h.color, [&](const auto& record) { writeRecord(stream, record, ByteOrder::big); });
    writeMedia(stream, blocks.media, h.media);
    stream.WriteInteger(h.quantity);
    stream.WriteString(h.canvasName.bytes);
    // The point sizes go height first, the inch sizes after them width first. Both pairs have
    // equal field widths, so swapping one would still read without error and give a turned page.
    stream.WriteLong(h.pageHeight);
    stream.WriteLong(h.pageWidth);
    stream.WriteFloat(h.inchWidth);
    stream.WriteFloat(h.inchHeight);
    stream.WriteInteger(h.resolution);
    writeFlag(stream, h.mirror);
    writeFlag(stream, h.inColor);
    stream.WriteInteger(h.resizeWord1);
    stream.WriteInteger(h.resizeWord2);
    writeRecord(stream, h.colorSync, ByteOrder::big);
    stream.WriteString(h.packageName.bytes);
    writeRecord(stream, h.printToFile, ByteOrder::big);
    // The flag tested lies in the record just written, which is how the reader knows whether the
    // two string records come next.
    if (jobCarriesPredefinedStrings(h)) {
        writeRecordStruct(stream, h.predefinedLabels);
        writeRecordStruct(stream, h.predefinedValues);
    }
    writeRecord(stream, h.jobInfo, ByteOrder::big);
    stream.WriteInteger(h.matchRotationForPrint);
    stream.WriteInteger(h.rotationForPrint);
    stream.WriteInteger(h.cropWhere);
    stream.WriteInteger(h.printMode);
    stream.WriteInteger(h.cropMode);
    stream.WriteFloat(h.cropHSize);
    stream.WriteFloat(h.cropVSize);
    stream.WriteInteger(h.finalCropWhere);
    stream.WriteInteger(h.layoutCode);
    writeRecord(stream, h.sepiaColor, ByteOrder::big);
    stream.WriteInteger(h.printToFileMethod3);
    stream.WriteInteger(h.outputWord);
    stream.WriteString(h.graphicsName.bytes);
    writeRecord(stream, h.oldTimeColor, ByteOrder::big);
}

// Fields that the printer type or the predefined-strings flag rules out are not touched, so pass a
// fresh header if old values must not show through. When a read throws, the fields before it are
// already filled.
void readJobHeaderAfterMagic(CStream_AC& stream, tJobFileHeader& h, bool* unknownPrinterType) {
    h.printerType = stream.ReadInteger();
    h.canvasNumber = stream.ReadInteger();
    h.printingPreference = stream.ReadInteger();
    h.variantFlag = readFlag(stream);
    const tJobPrinterBlocks blocks = jobPrinterBlocks(h.printerType);
    // Set before the rest is read, so the caller has the answer even if a later field fails. An
    // unknown type has no colour bytes to skip, and reading simply goes on.
    if (unknownPrinterType)
        *unknownPrinterType = blocks.color == EJobColorBlock::unknown;
    forEachColorRecord(blocks.color, h.color, [&](auto& record) { readRecord(stream, record, ByteOrder::big); });
    readMedia(stream, blocks.media, h.media);
    h.quantity = stream.ReadInteger();
    // The limit is the size of the destination field, so an overlong string ends the read with
    // TFailure instead of running into the next member.
    stream.ReadString(h.canvasName.bytes, short(sizeof h.canvasName.bytes));
    h.pageHeight = stream.ReadLong();
    h.pageWidth = stream.ReadLong();
    h.inchWidth = stream.ReadFloat();
    h.inchHeight = stream.ReadFloat();
    h.resolution = stream.ReadInteger();
    h.mirror = readFlag(stream);
    h.inColor = readFlag(stream);
    h.resizeWord1 = stream.ReadInteger();
    h.resizeWord2 = stream.ReadInteger();
    readRecord(stream, h.colorSync, ByteOrder::big);
    stream.ReadString(h.packageName.bytes, short(sizeof h.packageName.bytes));
    readRecord(stream, h.printToFile, ByteOrder::big);
    // Must follow the printToFile record, whose flag decides this; testing earlier would use
    // whatever the header held before the read.
    if (jobCarriesPredefinedStrings(h)) {
        readRecordStruct(stream, h.predefinedLabels);
        readRecordStruct(stream, h.predefinedValues);
    }
    readRecord(stream, h.jobInfo, ByteOrder::big);
    h.matchRotationForPrint = stream.ReadInteger();
    h.rotationForPrint = stream.ReadInteger();
    h.cropWhere = stream.ReadInteger();
    h.printMode = stream.ReadInteger();
    h.cropMode = stream.ReadInteger();
    h.cropHSize = stream.ReadFloat();
    h.cropVSize = stream.ReadFloat();
    h.finalCropWhere = stream.ReadInteger();
    h.layoutCode = stream.ReadInteger();
    readRecord(stream, h.sepiaColor, ByteOrder::big);
    h.printToFileMethod3 = stream.ReadInteger();
    h.outputWord = stream.ReadInteger();
    stream.ReadString(h.graphicsName.bytes, short(sizeof h.graphicsName.bytes));
    readRecord(stream, h.oldTimeColor, ByteOrder::big);
}

// Thirteen bytes: two floats, one flag and two 16-bit words. The presence byte ahead of it and the
// object list behind it are the caller's part.
void writeJobSubJob(CStream_AC& stream, const tJobSubJob& subJob) {
    stream.WriteFloat(subJob.width);
    stream.WriteFloat(subJob.height);
    writeFlag(stream, subJob.oneUpFlag);
    stream.WriteInteger(subJob.oneUpWord);
    stream.WriteInteger(subJob.resizeMode);
}

void readJobSubJob(CStream_AC& stream, tJobSubJob& subJob) {
    subJob.width = stream.ReadFloat();
    subJob.height = stream.ReadFloat();
    subJob.oneUpFlag = readFlag(stream);
    subJob.oneUpWord = stream.ReadInteger();
    subJob.resizeMode = stream.ReadInteger();
}
