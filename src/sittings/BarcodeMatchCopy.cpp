/*
 * Turns the text of a match list into file copies: the bytes are split into records, each record
 * is checked, and a base name is built from its naming fields. DoIt drives the run, taking a
 * record through check, name search, source lookup and copy in that order. A record that fails at
 * one stage is counted and skipped, so one bad line does not stop the rest. The number counter is
 * carried from record to record.
 */
#include "sittings/BarcodeMatchCopy.h"

#include "platform/files/FileSpecs.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/FileExistence.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/operator/UserMessages.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A naming field longer than a file name can hold can only be damage.
constexpr size_t kMaxNamingFieldLength = kImageFileNameLimit;
// A match list names a few thousand images at most; anything far larger is not one.
constexpr std::streamsize kMaxMatchListBytes = 16 * 1024 * 1024;

// A decoder answer of 0xFFFD marks a malformed sequence, but that character can also stand in the
// text properly as EF BF BD. Comparing the bytes where it began tells the two apart.
bool isValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        if (decodeUtf8(text, pos) == 0xFFFD && text.substr(start, 3) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

// No separator ('/' on disk, ':' in a Mac name) and no control character.
bool isPlainNamePart(std::string_view text) {
    for (unsigned char c : text) {
        if (c == '/' || c == ':' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

// Gives at least one field, even for an empty line, so the first can be read without a check.
// Neighbouring delimiters give an empty field: "a,,b" gives "a", "" and "b".
std::vector<std::string> splitFields(std::string_view line, char delimiter) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t end = line.find(delimiter, start);
        fields.emplace_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return fields;
}

// The guard also keeps the subtraction from wrapping around for a field longer than the width.
// With width 4, "12" becomes "0012", "12345" stays whole and an empty field becomes "0000".
std::string padded(const std::string& field, short width) {
    if (width <= 0 || field.size() >= size_t(width))
        return field;
    return std::string(size_t(width) - field.size(), '0') + field;
}

void report(const std::string& text) { DisplayNormalMessage(text.c_str()); }

std::string recordLabel(size_t index, const tBarcodeMatch& match) {
    return std::string(kBarcodeMatchListName) + ", line " + std::to_string(index + 1) + " (\"" +
           macRomanToUtf8(match.fileName) + "\")";
}

char listDelimiter() {
    const UInt8 delimiter = getMyDatabasePrefs()->fieldDelimiter;
    return delimiter == kDatabaseDelimiterComma ? ',' : '\t';
}

} // namespace

std::vector<tBarcodeMatch> parseBarcodeMatchList(std::string_view bytes, char delimiter) {
    const std::string text = isValidUtf8(bytes) ? utf8ToMacRoman(bytes) : std::string(bytes);
    std::vector<tBarcodeMatch> matches;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = std::string_view(text).substr(start, end - start);
        // On a last line without a line end, `end` is the text's size, so this steps past it and
        // ends the loop. In "a\r\nb" the CR is at 1, so `start` becomes 2 here and 3 below.
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++start;
        if (line.empty())
            continue;
        const std::vector<std::string> fields = splitFields(line, delimiter);
        tBarcodeMatch match;
        match.fileName = fields[0];
        // A short record leaves its remaining naming fields empty, which the checks accept:
        // "a.jpg,7" split at the comma gives the base name "0007_0000_0000" with three fields of
        // width 4.
        for (size_t i = 0; i < 3 && i + 1 < fields.size(); ++i)
            match.namingFields[i] = fields[i + 1];
        matches.push_back(std::move(match));
    }
    return matches;
}

std::string barcodeMatchProblem(const tBarcodeMatch& match) {
    if (match.fileName.empty())
        return "names no image file";
    if (!isSafeFileNameComponent(match.fileName))
        return "does not name a file of the temporary folder";
    for (const std::string& field : match.namingFields) {
        if (field.size() > kMaxNamingFieldLength || !isPlainNamePart(field))
            return "has a naming field that cannot be part of a file name";
    }
    // The first field begins the new name, which must not become a hidden file.
    if (!match.namingFields[0].empty() && match.namingFields[0].front() == '.')
        return "has a naming field that cannot begin a file name";
    return {};
}

std::string barcodeMatchBaseName(const tBarcodeMatch& match, bool threeFields, short fieldWidth) {
    std::string base = padded(match.namingFields[0], fieldWidth);
    if (threeFields)
        base += '_' + padded(match.namingFields[1], fieldWidth) + '_' + padded(match.namingFields[2], fieldWidth);
    return base;
}

TCopyFilesCommand::TCopyFilesCommand(const FSSpec& source, const FSSpec& destination)
    : fSource(source), fDestination(destination) {}

tBarcodeCopyResult TCopyFilesCommand::DoIt(MFoundImageSink* imageList) {
    tBarcodeCopyResult result;
    fs::path listPath;
    if (pathForItem(fSource.vRefNum, fSource.parID, kBarcodeMatchListName, &listPath) != noErr) {
        report(std::string(kBarcodeMatchListName) + " was not found; the images stay in the temporary folder.");
        return result;
    }
    result.listFound = true;
    std::ifstream in(listPath, std::ios::binary);
    // One byte more than the limit is asked for, so an oversized list shows itself without being
    // read whole. A shorter file ends the read early and sets the stream's fail state, which is
    // why bad() is tested below and not fail().
    std::string bytes(size_t(kMaxMatchListBytes) + 1, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    if (!in.is_open() || in.bad() || std::streamsize(bytes.size()) > kMaxMatchListBytes) {
        report(std::string(kBarcodeMatchListName) + " could not be read; the images stay in the temporary folder.");
        // The list was found, so it takes a failure count to keep complete() false.
        ++result.failed;
        return result;
    }

    MFoundImageSink* sink = imageList != nullptr ? imageList : getCurrentImageSink();
    const bool threeFields = getMyBarcodeAppPrefs()->threeBarcodeIDs != 0;
    const Str255 extension("JPG");
    const std::vector<tBarcodeMatch> matches = parseBarcodeMatchList(bytes, listDelimiter());
    SInt32 counter = 0; // shared by the whole run: it only goes up when a name is taken
    for (size_t index = 0; index < matches.size(); ++index) {
        const tBarcodeMatch& match = matches[index];
        if (const std::string problem = barcodeMatchProblem(match); !problem.empty()) {
            report(recordLabel(index, match) + " " + problem + "; the image was not copied.");
            ++result.failed;
            continue;
        }
        const Str255 base(barcodeMatchBaseName(match, threeFields, fFieldWidth));
        FSSpec target;
        target.vRefNum = fDestination.vRefNum;
        target.parID = fDestination.parID;
        // Captures by reference, so each call uses the counter's present value. If the first
        // record finds 001 taken and gets 002, the next record starts its search at 002 even when
        // its own 001 is free.
        const auto formName = [&] {
            target.name = FormFileName(base, fStartNumber + counter, extension, fNumberFlag ? 1 : 0, fDigitCount);
        };
        formName();
        SInt32 tries = 0;
        // Ends with a free name, or with `tries` at the limit and a name still taken. The limit
        // test before the copy tells these apart, so the two must stay in step.
        while (IsExistingFile(&target) && ++tries < kMaxFileNameLoop) {
            ++counter;
            formName();
        }

        fs::path sourcePath;
        FSSpec source;
        // The order matters: the first call fills `sourcePath`, which the later tests use, and a
        // folder of that name is turned away before a file spec is made.
        if (pathForItem(fSource.vRefNum, fSource.parID, match.fileName, &sourcePath) != noErr ||
            !fs::is_regular_file(sourcePath) || myMakeFSSpecFromPath(sourcePath, &source) != noErr) {
            report(recordLabel(index, match) + ": the image was not found in the temporary folder.");
            ++result.failed;
            continue;
        }
        if (tries >= kMaxFileNameLoop || doCopyTheFile(&source, &target, false) != noErr) {
            // The copy reports its own failure; the image stays where it is.
            ++result.failed;
            continue;
        }
        ++result.copied;
        if (sink != nullptr)
            sink->AddToList(target);
    }
    if (!result.complete())
        report(std::to_string(result.failed) + " image(s) of the barcode sitting were not copied; they stay in the "
                                               "temporary folder.");
    return result;
}
