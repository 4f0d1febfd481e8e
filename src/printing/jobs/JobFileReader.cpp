/*
 * Reads a finished job file back into a tJobFile. The overloads narrow down from file spec to path
 * to stream: the path form loads the whole file into memory, and the stream form checks the magic,
 * then takes header, optional sub-job and page entries in turn. readJobObjectEntries calls itself
 * for the objects inside nodes. A failure while parsing travels up as TFailure and becomes
 * kJobReadError, with the job left partly filled.
 */
#include "printing/jobs/JobFileReader.h"

#include "layout/files/ObjectRecordReader.h"
#include "layout/objects/ChromaKeyBlock.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/FileSpecs.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"

#include <fstream>
#include <string>

namespace {

// A job file is its header, at most 32,767 entries per list and their keying blocks; anything
// far larger is not one of ours and is not read into memory.
constexpr std::uintmax_t kMaxJobFileBytes = std::uintmax_t(1) << 30;

UInt32 readCount(CStream_AC& stream, UInt32 minimum, const char* list) {
    const SInt32 count = stream.ReadLong();
    // The signed comparison comes first, so a negative count is refused before the cast could turn
    // it into a huge one. The minimum is 1 for the page and sub-job lists and 0 for nodes.
    if (count < SInt32(minimum) || UInt32(count) > kMaxJobObjects) {
        const std::string text =
            std::string("Something BAD happened?? count of ") + list + " is [" + std::to_string(count) + "]";
        writeToLogFile(text.c_str());
        Failure(paramErr, 0);
    }
    return UInt32(count);
}

} // namespace

// count is the number of entries in the file, so the list ends up shorter when unknown kinds are
// skipped. keyedImage is only ever raised, which lets one flag gather the result over all lists
// and depths.
void readJobObjectEntries(CStream_AC& stream, UInt32 count, tJobObjectList& list, int depth, bool& keyedImage) {
    for (UInt32 i = 0; i < count; ++i) {
        tObjectEnvelope envelope;
        std::unique_ptr<TLayoutObject> object = readLayoutObject(stream, &envelope, tRecordTexts::asWritten);
        if (!object)
            continue; // an unknown kind, skipped by its length and reported
        // The reference stays valid through the recursion below, which appends to
        // entry.nodeObjects and not to this list.
        tJobObject& entry = list.emplace_back();
        entry.object = std::move(object);
        const OSType kind = entry.object->GetTypeCode();
        if (kind == fourCC("imag")) {
            auto& slot = static_cast<TImageObject&>(*entry.object);
            // The keying block lies right behind the image record and must be consumed here, or
            // the next envelope would be read from the middle of it.
            if (slot.fComposite) {
                slot.fKeyBlock = readChromaKeyBlock(stream);
                slot.fHasCKSettings = true;
                keyedImage = true;
            }
        } else if (kind == fourCC("node")) {
            const UInt32 nodeCount = readCount(stream, 0, "node");
            // Page entries are at depth 0, so a node at depth 15 may still hold objects, and one
            // at depth 16 must have a count of 0. This bounds the recursion whatever the file
            // says.
            if (nodeCount > 0 && depth + 1 > kMaxJobNodeDepth)
                Failure(paramErr, 0);
            readJobObjectEntries(stream, nodeCount, entry.nodeObjects, depth + 1, keyedImage);
        }
    }
}

short readJobFile(CStream_AC& stream, tJobFile& job) {
    try {
        if (stream.ReadUnsignedShort() != kJobFileMagic)
            return kNotAJobFile;
        readJobHeaderAfterMagic(stream, job.header, &job.unknownPrinterType);
        if (job.unknownPrinterType)
            DisplayNormalMessage("TBGPrintView::ReadColorCorrectionValue: Unknown Printer Type!");
        UInt8 subJobFlag = 0;
        stream.ReadBytes(&subJobFlag, 1);
        job.hasSubJob = subJobFlag != 0;
        if (job.hasSubJob) {
            readJobSubJob(stream, job.subJob);
            const UInt32 count = readCount(stream, 1, "subJob");
            readJobObjectEntries(stream, count, job.subJobObjects, 0, job.hasKeyedImage);
        }
        const UInt32 count = readCount(stream, 1, "main job");
        readJobObjectEntries(stream, count, job.objects, 0, job.hasKeyedImage);
    } catch (const TFailure&) {
        // Only TFailure is turned into a result code; other exceptions, such as running out of
        // memory, pass to the caller.
        return kJobReadError;
    }
    return kJobReadOK;
}

short readJobFile(const std::filesystem::path& file, tJobFile& job) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // Checked before the buffer is allocated; a file of exactly 1 GiB still passes.
    if (error || size > kMaxJobFileBytes)
        return kJobReadError;
    std::vector<unsigned char> bytes(size_t(size), 0);
    std::ifstream in(file, std::ios::binary);
    // A file that became shorter since its size was taken fails here instead of being parsed with
    // zeros at its end.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return kJobReadError;
    CBufferStream_AC stream(bytes);
    return readJobFile(stream, job);
}

short readJobFile(const FSSpec& file, tJobFile& job) {
    std::filesystem::path path;
    // A spec that gives no path returns the same code as an unreadable file, so callers cannot
    // tell the two apart.
    if (pathFromFSSpec(&file, &path) != noErr)
        return kJobReadError;
    return readJobFile(path, job);
}
