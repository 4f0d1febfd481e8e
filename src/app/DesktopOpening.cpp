/*
 * Sends web addresses and local files to one installed opener, files first becoming escaped file
 * addresses. A missing opener counts as one that refuses: GotoURL then tells the operator, while
 * FinderLaunch only returns a code.
 */
#include "app/DesktopOpening.h"

#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/UserMessages.h"

#include <cctype>
#include <cstdio>

namespace {

// A file's address: "file://" and its absolute path, every byte but letters, digits, "/", "-",
// ".", "_" and "~" written as %XX, so spaces and any other name survive.
std::string fileAddress(const std::filesystem::path& file) {
    std::string address = "file://";
    // Unsigned, because isalnum is undefined for negative values and a sign-extended byte would
    // print more than two digits.
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            address += char(c);
        } else {
            // Room for the percent sign, two digits and the closing null: a space, 0x20, becomes
            // %20.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            address += escaped;
        }
    }
    return address;
}

} // namespace

constinit vorn::Installed<UrlOpener> gUrlOpener;

void GotoURL(const std::string& address) {
    if (address.empty())
        return;
    const UrlOpener open = gUrlOpener.get();
    if (!open || !open(address))
        DisplayFailureMessage("The page " + address +
                              " could not be opened: no web browser took it. Please open it in a web browser.");
}

OSErr FinderLaunch(const std::vector<std::filesystem::path>& files) {
    if (files.empty())
        return paramErr;
    const UrlOpener open = gUrlOpener.get();
    for (const std::filesystem::path& file : files)
        if (!open || !open(fileAddress(file)))
            return ioErr;
    return noErr;
}
