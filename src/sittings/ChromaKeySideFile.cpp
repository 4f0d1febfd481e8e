/*
 * Builds and checks the bytes of a chroma-key side file, and moves them to and from disk. Saving
 * goes through ckSideFileBytes, which puts a filled header before the record, into an atomic
 * output. Loading reads the file and hands its bytes to readCKSideFileBytes, which touches the
 * record only after its checks pass. The byte functions just answer; the two file functions tell
 * the operator about most failures through report.
 */
#include "sittings/ChromaKeySideFile.h"

#include "platform/codecs/AtomicFileOutput.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "utilities/operator/UserMessages.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

void report(const fs::path& file, const std::string& problem) {
    const std::string text = "The chroma-key template file \"" + file.filename().string() + "\" " + problem;
    DisplayNormalMessage(text.c_str());
}

// The reserved bytes are not looked at, so a header with other content there is still accepted.
bool headerIsOurs(const tHeaderInfo& header) {
    return header.mark == kCKSideFileMark && header.zero == 0 && header.version == kCKSideFileVersion &&
           header.recordCount == 1 && header.recordLength == kCKImagePropertiesSize;
}

} // namespace

void fillHeaderInfo(tHeaderInfo* header) {
    if (header == nullptr)
        return;
    *header = {};
    header->mark = kCKSideFileMark;
    header->version = kCKSideFileVersion;
    header->recordCount = 1;
    header->recordLength = kCKImagePropertiesSize;
}

std::vector<unsigned char> ckSideFileBytes(const tCKImageProperties& record) {
    tHeaderInfo header;
    fillHeaderInfo(&header);
    std::vector<unsigned char> bytes = recordBytes(header, ByteOrder::little);
    const std::vector<unsigned char> body = ckImagePropertiesMemoryBytes(record);
    // The record must follow the header directly, since the reader looks for it at offset 528.
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

bool readCKSideFileBytes(std::span<const unsigned char> bytes, tCKImageProperties& record) {
    // The exact size is checked first, so that the two slices below are within range.
    if (bytes.size() != kCKSideFileSize)
        return false;
    tHeaderInfo header;
    readRecord(header, bytes.first(kCKSideFileHeaderSize), ByteOrder::little);
    if (!headerIsOurs(header))
        return false;
    readCKImagePropertiesMemoryBytes(bytes.subspan(kCKSideFileHeaderSize), record);
    return true;
}

OSErr saveCKPropertiesToTemplateFile(const FSSpec& file, const tCKImageProperties* record) {
    if (record == nullptr)
        return paramErr;
    fs::path path;
    const OSErr error = pathFromFSSpec(&file, &path);
    // fnfErr passes because a template saved for the first time has no file yet.
    if (error != noErr && error != fnfErr) {
        report(fs::path(file.name.toUtf8()), "could not be saved: " + writeResultInWords(error) + ".");
        return error;
    }
    const std::vector<unsigned char> bytes = ckSideFileBytes(*record);
    vorn::CAtomicFileOutput output(path);
    // The steps run in this order and stop at the first failure, so commit is reached only after a
    // full write.
    if (!output.isOpen() || !output.write(bytes.data(), bytes.size()) || !output.commit()) {
        report(path, "could not be saved.");
        return ioErr;
    }
    return noErr;
}

bool loadCKPropertiesFromTemplateFile(const FSSpec& file, tCKImageProperties* record) {
    if (record == nullptr)
        return false;
    fs::path path;
    if (pathFromFSSpec(&file, &path) != noErr)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report(path, "could not be opened.");
        return false;
    }
    // One byte more than the file should hold, so that a longer file is seen as such.
    std::vector<unsigned char> bytes(kCKSideFileSize + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    // A file of the right size ends one byte before the requested count, which sets the stream's
    // fail bit; only bad() is tested, because testing the stream itself would refuse every good
    // file.
    if (in.bad() || !readCKSideFileBytes(bytes, *record)) {
        report(path, "is not a chroma-key template file of this program and was not used.");
        return false;
    }
    return true;
}
