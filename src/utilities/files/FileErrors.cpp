/*
 * Turns file-system result codes into numbered entries of one message list through a fixed table,
 * and shows the entry found to the operator; the display calls all go through checkFileError.
 */
#include "utilities/files/FileErrors.h"

#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/UserMessages.h"

namespace {

constexpr short kFileErrorsList = 4100;
constexpr short kOtherFileError = 32;

struct tFileErrorEntry {
    OSErr code;
    short entry;
};

constexpr tFileErrorEntry kEntries[] = {
    {dskFulErr, 18}, {nsvErr, 24},   {ioErr, 23},     {bdNamErr, 16}, {fnOpnErr, 22},        {tmfoErr, 28},
    {fnfErr, 21},    {wPrErr, 30},   {fLckdErr, 20},  {vLckdErr, 29}, {dupFNErr, 19},        {opWrErr, 25},
    {paramErr, 26},  {rfNumErr, 27}, {wrPermErr, 31}, {dirNFErr, 17}, {afpAccessDenied, 14}, {afpObjectTypeErr, 15},
};

} // namespace

short fileErrorMessageEntry(OSErr code) {
    if (code == noErr)
        return 0;
    for (const auto& e : kEntries)
        if (e.code == code)
            return e.entry;
    // A code without a row still gets a message, the general entry 32.
    return kOtherFileError;
}

void checkFileError(OSErr code) {
    // Entry 0 stands for noErr and tests false, so success shows nothing.
    if (const short entry = fileErrorMessageEntry(code))
        DisplayNormalMessage(kFileErrorsList, entry);
}

void checkCatErr(OSErr code) { checkFileError(code); }
void displayFileResultCode(OSErr code) { checkFileError(code); }
