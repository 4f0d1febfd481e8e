#include "sittings/ImageCopyNames.h"

#include "utilities/naming/FileTypeExtension.h"
#include "platform/files/MacNames.h"

namespace {

struct tNameParts {
    std::string_view base;
    std::string_view extension; // from the last "." on; empty without one
};

tNameParts split(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}

} // namespace

std::string convertedCopyName(std::string_view sourceName, short fileType) {
    // Copies named before (".TARGA", ".PICT", ".TIFF") are still read: the station reads a file
    // by its content, not its name.
    const std::string_view ext = fileTypeExtension(fileType);
    if (ext.empty())
        return std::string(sourceName);
    std::string_view base = split(sourceName).base;
    if (base.size() + ext.size() > kSpecNameLimit)
        base = base.substr(0, kSpecNameLimit - ext.size());
    return std::string(base) + std::string(ext);
}

std::string spoolCopyCandidate(std::string_view name, long n) {
    const auto [base, extension] = split(name);
    const std::string number = std::to_string(n);
    std::string_view cut = base;
    const size_t fixed = number.size() + extension.size() + 2;
    if (cut.size() + fixed > kSpoolCopyNameLimit)
        cut = cut.substr(0, fixed < kSpoolCopyNameLimit ? kSpoolCopyNameLimit - fixed : 0);
    return std::string(cut) + "_t" + number + std::string(extension);
}

std::string longCopyCandidate(std::string_view name, long n) {
    const auto [base, extension] = split(name);
    return std::string(base) + " copy " + std::to_string(n) + std::string(extension);
}
