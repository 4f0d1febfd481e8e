/*
 * Turns a typed UTF-8 name into the Mac OS Roman name of a layout file, or words the message that
 * refuses it.
 */
#include "layout/files/LayoutFileNames.h"

#include "platform/files/MacNames.h"
#include "platform/toolbox/MacRoman.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/UserMessages.h"

std::optional<std::string> layoutFileMacName(std::string_view utf8Name) {
    // The separators are checked on the typed text: a '/' there must not turn into a ':' or back.
    if (!isSafeFileNameComponent(utf8Name))
        return std::nullopt;
    // Checked again after the conversion because the length limit counts Mac OS Roman bytes, one
    // per character, where an "é" takes two in UTF-8.
    std::optional<std::string> macName = macNameFromPosixName(utf8Name);
    if (!macName || !isSafeFileNameComponent(*macName, kSpecNameLimit))
        return std::nullopt;
    return macName;
}

void refuseLayoutFileName(std::string_view utf8Name) {
    // Uses the text conversion, since macNameFromPosixName may give nothing for the very name
    // being refused.
    const std::string text = std::string("\"").append(utf8ToMacRoman(utf8Name)) +
                             "\" cannot be used as the name of a layout file: use one name of at most 63 "
                             "characters, without \"/\" or \":\", not beginning with \".\".";
    DisplayFailureMessage(text.c_str());
}
