/*
 * Maps errno values to platform codes in a single switch. Several errno values can share one code,
 * so the mapping cannot be reversed, and a value without a case becomes ioErr.
 */
#include "platform/toolbox/ResultCodes.h"

#include <cerrno>

OSErr osErrFromErrno(int error) {
    switch (error) {
    case 0: return noErr;
    case ENOENT: return fnfErr;
    case ENOTDIR: return dirNFErr;
    case EEXIST: return dupFNErr;
    case EACCES:
    case EPERM: return permErr;
    case EROFS: return wPrErr;
    case ENOSPC:
    case EDQUOT: return dskFulErr;
    case EBUSY:
    case ETXTBSY: return fBsyErr;
    case ENAMETOOLONG:
    case EINVAL: return bdNamErr;
    case EMFILE:
    case ENFILE: return tmfoErr;
    case ENOMEM: return memFullErr;
    case EXDEV: return badMovErr;
    // A folder that still has items in it is reported as busy, the same code as EBUSY.
    case ENOTEMPTY: return fBsyErr;
    case EISDIR: return notAFileErr;
    case ENODEV:
    case ENXIO: return nsvErr;
    default: return ioErr;
    }
}
