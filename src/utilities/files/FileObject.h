#pragma once
// A file object: a file specification with the type, creator and permissions a file is opened
// with, and its data fork once open. It stands in for the application framework's file class,
// which comes with the framework; the file factory makes these.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <functional>
#include <memory>
#include <vector>

class CFileObject {
public:
    static constexpr OSType kDefaultFileType = fourCC("TEXT");
    static constexpr OSType kDefaultCreator = fourCC("KUVz");

    explicit CFileObject(const FSSpec& spec, OSType fileType = kDefaultFileType, OSType creator = kDefaultCreator,
                         SInt8 permission = fsRdWrPerm);
    virtual ~CFileObject(); // closes the data fork when open
    CFileObject(const CFileObject&) = delete;
    CFileObject& operator=(const CFileObject&) = delete;

    const FSSpec& GetFileSpec() const { return fSpec; }
    OSType GetFileType() const { return fFileType; }
    OSType GetFileCreator() const { return fCreator; }
    SInt8 GetDataPermission() const { return fDataPermission; }
    SInt8 GetRsrcPermission() const { return fRsrcPermission; }

    // Opens the data fork with the data permission; noErr when it already is open.
    OSErr OpenFile();
    // noErr, or the failure of the close (a write not kept): a caller that wrote must look.
    [[nodiscard]] OSErr CloseFile();
    bool IsOpen() const { return fDataRefNum != 0; }

    // At the mark; `count` comes back with the bytes moved. rfNumErr while closed.
    OSErr ReadData(void* buffer, long& count);
    OSErr WriteData(const void* buffer, long& count);
    OSErr GetDataLength(long& length) const;
    OSErr SetDataLength(long length);
    OSErr SetDataMark(long position);

private:
    FSSpec fSpec;
    OSType fFileType;
    OSType fCreator;
    SInt8 fDataPermission;
    SInt8 fRsrcPermission;
    SInt16 fDataRefNum = 0;
};

using tFileObjectList = std::vector<std::unique_ptr<CFileObject>>;

// The application's file factory: makes the file object for a specification (null when it
// cannot). Until another is installed it makes a plain CFileObject.
using FileObjectFactory = std::function<std::unique_ptr<CFileObject>(const FSSpec&)>;
extern vorn::Installed<FileObjectFactory> gFileObjectFactory;
std::unique_ptr<CFileObject> makeFileObject(const FSSpec& spec);
