/*
 * Ties a file specification to at most one open data fork and passes reads, writes, length and
 * mark calls to it. OpenFile must succeed first; until then those calls answer rfNumErr. A
 * reference number of 0 means closed, and the destructor closes what is still open. Objects for a
 * bare specification come from a replaceable factory.
 */
#include "utilities/files/FileObject.h"

#include "platform/files/DataFork.h"
#include "platform/toolbox/ResultCodes.h"

#include <utility>

namespace {

std::unique_ptr<CFileObject> makePlainFileObject(const FSSpec& spec) { return std::make_unique<CFileObject>(spec); }

} // namespace

// One permission serves both forks; only the data fork's is used for opening here.
CFileObject::CFileObject(const FSSpec& spec, OSType fileType, OSType creator, SInt8 permission)
    : fSpec(spec), fFileType(fileType), fCreator(creator), fDataPermission(permission), fRsrcPermission(permission) {}

CFileObject::~CFileObject() { (void)CloseFile(); } // a writer closes and looks before

OSErr CFileObject::OpenFile() {
    if (IsOpen())
        return noErr;
    SInt16 refNum = 0;
    const OSErr err = FSpOpenDF(&fSpec, fDataPermission, &refNum);
    // Stored only on success, so a failed open leaves the object closed and OpenFile can be tried
    // again.
    if (err == noErr)
        fDataRefNum = refNum;
    return err;
}

OSErr CFileObject::CloseFile() {
    if (!IsOpen())
        return noErr;
    const SInt16 refNum = fDataRefNum;
    // Cleared before the close, so even a failed close leaves the object closed and the destructor
    // does not close the same number twice.
    fDataRefNum = 0;
    return FSClose(refNum);
}

OSErr CFileObject::ReadData(void* buffer, long& count) {
    if (!IsOpen()) {
        // The caller's requested count is zeroed, so it cannot be taken for bytes moved.
        count = 0;
        return rfNumErr;
    }
    return FSRead(fDataRefNum, &count, buffer);
}

OSErr CFileObject::WriteData(const void* buffer, long& count) {
    if (!IsOpen()) {
        count = 0;
        return rfNumErr;
    }
    return FSWrite(fDataRefNum, &count, buffer);
}

OSErr CFileObject::GetDataLength(long& length) const {
    return IsOpen() ? GetEOF(fDataRefNum, &length) : OSErr(rfNumErr);
}

OSErr CFileObject::SetDataLength(long length) { return IsOpen() ? SetEOF(fDataRefNum, length) : OSErr(rfNumErr); }

OSErr CFileObject::SetDataMark(long position) {
    return IsOpen() ? SetFPos(fDataRefNum, fsFromStart, position) : OSErr(rfNumErr);
}

// Not a question: plain files serve every program; tests install failing ones.
constinit vorn::Installed<FileObjectFactory> gFileObjectFactory{makePlainFileObject};

std::unique_ptr<CFileObject> makeFileObject(const FSSpec& spec) { return gFileObjectFactory.get()(spec); }
