/*
 * Gives the extension for an image type code and folds the extension of an existing name to lower
 * case.
 */
#include "utilities/naming/FileTypeExtension.h"

std::string_view fileTypeExtension(short typeCode) {
    switch (typeCode) {
    case 2:
    case 6:
        return ".tif";
    case 3:
    case 10:
        return ".jpg";
    case 4:
        return ".pct";
    case 5:
        return ".raw";
    case 7:
        return ".tga";
    case 8:
        return ".psd";
    case 9:
        return ".png";
    default:
        return {};
    }
}

std::string withFoldedExtension(std::string_view name) {
    std::string folded(name);
    // Without a dot rfind gives npos, which ends the loop at once. "A.B.PSD" becomes "A.B.psd".
    for (size_t i = folded.rfind('.'); i < folded.size(); ++i)
        if (folded[i] >= 'A' && folded[i] <= 'Z')
            folded[i] = char(folded[i] - 'A' + 'a');
    return folded;
}
