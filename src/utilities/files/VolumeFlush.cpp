/*
 * Flushes one volume by reference number and alerts the operator when that fails.
 */
#include "utilities/files/VolumeFlush.h"

#include "platform/files/FileOperations.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FileErrors.h"
#include "utilities/operator/UserMessages.h"

namespace {

constexpr short kFileErrorsList = 4100;
constexpr short kFlushFailedEntry = 9;

} // namespace

OSErr flushOneVolume(SInt16 vRefNum) {
    const OSErr err = FlushVol(nullptr, vRefNum);
    if (err != noErr) {
        SysBeep(2);
        DisplayNormalMessage(kFileErrorsList, kFlushFailedEntry);
        checkFileError(err);
    }
    // The code is returned unchanged after the messages, so a caller can react without reporting
    // the failure again.
    return err;
}
