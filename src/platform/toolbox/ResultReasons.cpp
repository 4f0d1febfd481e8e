#include "platform/toolbox/ResultReasons.h"

#include "platform/toolbox/ResultCodes.h"

#include <cctype>
#include <cerrno>
#include <system_error>

std::string errnoReason(int error) {
    std::string text = std::generic_category().message(error);
    if (!text.empty())
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string osErrReason(OSErr err) {
    // The first errno each code stands for; ioErr, which many errno values fall back to, is EIO.
    static constexpr int kErrnos[] = {ENOENT, ENOTDIR,      EEXIST, EACCES, EROFS, ENOSPC, EBUSY,
                                      EINVAL, ENAMETOOLONG, EMFILE, ENOMEM, EXDEV, EISDIR, ENODEV};
    if (err == ioErr)
        return errnoReason(EIO);
    for (int error : kErrnos)
        if (osErrFromErrno(error) == err)
            return errnoReason(error);
    return "error " + std::to_string(err);
}
