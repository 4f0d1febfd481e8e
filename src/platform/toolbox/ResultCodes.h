#pragma once
// Result codes of the old platform that the system tests for and reports.

#include "platform/toolbox/MacTypes.h"

enum : OSErr {
    noErr = 0,
    // file system
    dirFulErr = -33,
    dskFulErr = -34,
    nsvErr = -35,
    ioErr = -36,
    bdNamErr = -37,
    fnOpnErr = -38,
    eofErr = -39,
    posErr = -40,
    tmfoErr = -42,
    fnfErr = -43,
    wPrErr = -44,
    fLckdErr = -45,
    vLckdErr = -46,
    fBsyErr = -47,
    dupFNErr = -48,
    opWrErr = -49,
    paramErr = -50,
    rfNumErr = -51,
    permErr = -54,
    volOffLinErr = -53,
    nsDrvErr = -56,
    wrPermErr = -61,
    dirNFErr = -120,
    tmwdoErr = -121,
    badMovErr = -122,
    wrgVolTypErr = -123,
    volGoneErr = -124,
    userCanceledErr = -128,
    fidNotFound = -1300,
    notAFileErr = -1302,
    afpAccessDenied = -5000,
    afpObjectTypeErr = -5025,
    // memory
    memFullErr = -108,
    nilHandleErr = -109,
    memWZErr = -111,
    memPurErr = -112,
    memLockedErr = -117,
    // resources
    resNotFound = -192,
    resFNotFound = -193,
    addResFailed = -194,
    rmvResFailed = -196,
    mapReadErr = -199,
};

// The platform code closest to a POSIX errno value, for errors that come from the OS.
[[nodiscard]] OSErr osErrFromErrno(int error);
