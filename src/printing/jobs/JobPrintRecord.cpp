/*
 * Keeps a job's print record as a single resource in the job file's resource fork. One function
 * adds the bytes under a fixed type and ID, the other looks up the same pair and returns a copy of
 * the bytes. Each opens the job file for itself and closes it before returning.
 */
#include "printing/jobs/JobPrintRecord.h"

#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/PascalString.h"
#include "printing/jobs/JobFileFormat.h"

#include <cstring>

namespace {

constexpr ResType kPrintRecordType = fourCC("PRNT");
constexpr SInt16 kPrintRecordID = 128;

} // namespace

bool storeJobPrintRecord(const std::filesystem::path& job, const std::vector<unsigned char>& record) {
    if (record.empty())
        return true;
    // The result is not looked at, since a fork that cannot be had shows up as -1 from the open
    // that follows.
    FSpCreateResFile(job, kJobFileCreator, kJobFileType, 0);
    const SInt16 refNum = FSpOpenResFile(job, fsRdWrPerm);
    if (refNum == -1)
        return false;
    Handle data = NewHandle(record.size());
    if (data) {
        std::memcpy(*data, record.data(), record.size());
        AddResource(data, kPrintRecordType, kPrintRecordID, Str255::fromUtf8("PrintRec").bytes);
    }
    CloseResFile(refNum);
    return data != nullptr;
}

std::vector<unsigned char> readJobPrintRecord(const std::filesystem::path& job) {
    const SInt16 refNum = FSpOpenResFile(job, fsRdPerm);
    if (refNum == -1)
        return {};
    std::vector<unsigned char> record;
    if (Handle data = Get1Resource(kPrintRecordType, kPrintRecordID)) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(*data);
        // Copied out before the release, after which the handle's bytes are no longer valid.
        record.assign(bytes, bytes + GetHandleSize(data));
        ReleaseResource(data);
    }
    CloseResFile(refNum);
    return record;
}
