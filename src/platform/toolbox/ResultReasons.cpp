/*
 * Turns failure codes into short phrases for the operator. osErrReason looks the code up in a
 * fixed table, and resultInWords adds the number to its answer. Failures to write take a longer
 * path: writeFailureInWords first checks whether the target folder exists and refuses files, and
 * otherwise hands over to writeResultInWords, which rewords the not-found codes and leaves the
 * rest to resultInWords. errnoReason stands apart and takes its text from the standard library.
 */
#include "platform/toolbox/ResultReasons.h"

#include "platform/toolbox/ResultCodes.h"

#include <cctype>
#include <system_error>

namespace {

// One row of the table that osErrReason searches from the top. The first match wins, so a second
// row for the same code would never be reached.
struct tCodeWords {
    OSErr code;
    const char* words;
};

// The codes the old toolbox names and no errno stands for plainly, in the operator's words.
constexpr tCodeWords kCodeWords[] = {
    {dirFulErr, "the folder is full"},
    {dskFulErr, "the disk is full"},
    {nsvErr, "the disk could not be found"},
    {ioErr, "the disk could not be read or written"},
    {bdNamErr, "the name is not valid"},
    {fnOpnErr, "the file is not open"},
    {eofErr, "the file ended too early"},
    {posErr, "a position before the start of the file was asked for"},
    {tmfoErr, "too many files are open"},
    {fnfErr, "the file could not be found"},
    {wPrErr, "the disk is write-protected"},
    {fLckdErr, "the file is locked"},
    {vLckdErr, "the disk is locked"},
    {fBsyErr, "the file is in use"},
    {dupFNErr, "a file of that name already exists"},
    {opWrErr, "the file is already open for writing"},
    {paramErr, "a wrong value was given"},
    {rfNumErr, "the file is not open"},
    {permErr, "permission denied"},
    {volOffLinErr, "the disk is off line"},
    {nsDrvErr, "the disk's drive could not be found"},
    {wrPermErr, "permission to write was denied"},
    {dirNFErr, "the folder could not be found"},
    {tmwdoErr, "too many folders are open"},
    {badMovErr, "the item cannot be moved there"},
    {wrgVolTypErr, "the disk is of the wrong kind"},
    {volGoneErr, "the disk is gone"},
    {userCanceledErr, "it was cancelled"},
    {fidNotFound, "the file could not be found"},
    {notAFileErr, "the item is a folder, not a file"},
    {afpAccessDenied, "the file server refused access"},
    {afpObjectTypeErr, "the item on the file server is of the wrong kind"},
    {memFullErr, "there is not enough memory"},
    {nilHandleErr, "there is not enough memory"},
    {memWZErr, "the memory was already given back"},
    {memPurErr, "the memory was taken back"},
    {memLockedErr, "the memory is in use"},
    {resNotFound, "a part of the program's resources is missing"},
    {resFNotFound, "the resource file could not be found"},
    {addResFailed, "the resource could not be added"},
    {rmvResFailed, "the resource could not be removed"},
    {mapReadErr, "the resource file is damaged"},
    // The codes of programs and their messages (platform/ipc/MessageChannel.h, a layer above).
    {-600, "the program is not running, or it takes no messages"},
    {-609, "the connection to the program broke"},
    {-1712, "the program did not answer in time"},
    {-1743, "the program that answered is not the one installed"},
    // The colour engine's codes (platform/color/ColorTypes.h, a layer above this one).
    {-170, "the colour profile is damaged or is not a colour profile"},
    {-171, "the colours could not be converted between the two profiles"},
    {-176, "the colour profile could not be found"},
    {-178, "the two colour profiles do not fit together"},
    {-181, "the picture's colours are of a kind the profile does not take"},
};

} // namespace

// Only the first letter is lowered, so that the text can follow other words in a line; capitals
// further on stay as the library gives them.
std::string errnoReason(int error) {
    std::string text = std::generic_category().message(error);
    // The cast matters: tolower is undefined for a negative char, which a byte from 0x80 on can
    // be.
    if (!text.empty())
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// The search is linear over a few dozen rows. A code without a row still yields words, so callers
// need not test for an empty answer.
std::string osErrReason(OSErr err) {
    for (const tCodeWords& entry : kCodeWords)
        if (entry.code == err)
            return entry.words;
    return "an unexpected failure";
}

std::string resultInWords(OSErr err) { return osErrReason(err) + " (" + std::to_string(err) + ")"; }

std::string writeFailureInWords(const std::filesystem::path& file, OSErr err) {
    // A bare file name such as "a.jpg" has an empty parent path, which stands for the current
    // folder, so "." is examined instead.
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::error_code error;
    // A folder that is there yet refuses the file (or answers that it cannot be found, as the
    // system's own folders do) takes no files: that is what the operator can act on.
    const bool refused = err == permErr || err == wPrErr || err == fnfErr || err == dirNFErr;
    // Passing an error_code keeps is_directory from throwing; a folder that cannot be examined
    // counts as not there. With permErr and a missing folder the answer is therefore "permission
    // denied (-54)", and with dskFulErr the folder is not looked at.
    if (!refused || !std::filesystem::is_directory(folder, error))
        return writeResultInWords(err);
    // Only the last part of the folder's path is shown: for "Jobs/Exports/a.jpg" the operator
    // reads "Exports".
    return "the folder \"" + folder.filename().string() + "\" does not take files: " +
           (err == wPrErr ? "its disk is read-only" : "there is no permission to write in it");
}

// When writing, a not-found code is taken to mean the folder, since the file itself need not exist
// yet. Other codes keep their usual words.
std::string writeResultInWords(OSErr err) {
    if (err == fnfErr || err == dirNFErr || err == fidNotFound)
        return "the folder to write into could not be found (" + std::to_string(err) + ")";
    return resultInWords(err);
}
