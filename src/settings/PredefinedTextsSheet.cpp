/*
 * Holds an editable copy of the twenty predefined texts, or of their labels, and moves it to and
 * from a handler and a text file. The constructor copies from the handler, edits touch only the
 * copy, and nothing returns to the handler until confirm is called. The kind chosen at
 * construction decides the captions, the length limit, the file type and which handler setter
 * receives the fields. Saving builds the complete file under a temporary name before it takes the
 * target's place, and loading checks the size before it changes any field.
 */
#include "settings/PredefinedTextsSheet.h"

#include "platform/files/SideFiles.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/operator/UserMessages.h"

#include <fstream>
#include <string>

namespace {

constexpr OSType kTextsFileType = fourCC("kuvs");
constexpr OSType kLabelsFileType = fourCC("kuvl");
constexpr OSType kCreator = fourCC("KUVz");

// The accessors return references, so the empty answer for a number out of range has to be an
// object that outlives the call.
const Str255 kEmpty;

void report(const char* what, const std::filesystem::path& file, const std::string& reason) {
    const std::string text = std::string(what) + " \"" + file.filename().string() + "\": " + reason;
    DisplayFailureMessage(text.c_str());
}

OSErr writeAll(const std::filesystem::path& path, const unsigned char* bytes, size_t count) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), std::streamsize(count));
    // Closing flushes the buffered bytes, and an error may show only then, so the stream is tested
    // after the close.
    out.close();
    return out ? noErr : ioErr;
}

} // namespace

// Plain addition on the code as a number, not decimal counting: entry 10 is 'st09', but entry 11
// is 'st0:', the character after '9'. Whatever looks up these fields must use the same sum.
OSType predefinedFieldIdentifier(short entry) { return fourCC("st00") + OSType(entry - 1); }
OSType predefinedCaptionIdentifier(short entry) { return fourCC("tt00") + OSType(entry - 1); }

CPredefinedTextsSheet::CPredefinedTextsSheet(PredefinedSheetKind kind, const TPredefinedStringHandler& handler)
    : fKind(kind) {
    for (short n = 1; n <= kNumberOfPredefinedStrings; ++n) {
        Str255 label;
        handler.GetLabel(n, label);
        if (fKind == PredefinedSheetKind::texts) {
            handler.GetString(n, fFields[n - 1]);
            fCaptions[n - 1].assign(std::string(label.text()) + ":");
        } else {
            // Cut to the limit here as in setField, since the constructor fills the fields
            // directly. A shorter label passes whole.
            fFields[n - 1].assign(label.text().substr(0, kPredefinedLabelLimit));
            fCaptions[n - 1].assign("Label " + std::to_string(n) + ":");
        }
    }
}

std::string_view CPredefinedTextsSheet::windowTitle() const {
    return fKind == PredefinedSheetKind::texts ? "Edit Text Strings" : "Edit Text Labels";
}

OSType CPredefinedTextsSheet::fileType() const {
    return fKind == PredefinedSheetKind::texts ? kTextsFileType : kLabelsFileType;
}

const Str255& CPredefinedTextsSheet::field(short entry) const { return inRange(entry) ? fFields[entry - 1] : kEmpty; }

const Str255& CPredefinedTextsSheet::caption(short entry) const {
    return inRange(entry) ? fCaptions[entry - 1] : kEmpty;
}

void CPredefinedTextsSheet::setField(short entry, std::string_view macRoman) {
    if (!inRange(entry))
        return;
    // Mac Roman uses one byte per character, so cutting at 25 bytes cannot split a character.
    if (fKind == PredefinedSheetKind::labels)
        macRoman = macRoman.substr(0, kPredefinedLabelLimit);
    fFields[entry - 1].assign(macRoman);
}

void CPredefinedTextsSheet::confirm(TPredefinedStringHandler& handler) const {
    for (short n = 1; n <= kNumberOfPredefinedStrings; ++n) {
        // The handler flags only the fields that differ from what it holds, so all twenty can be
        // passed without marking untouched ones as changed.
        if (fKind == PredefinedSheetKind::texts)
            handler.SetString(n, fFields[n - 1]);
        else
            handler.SetLabel(n, fFields[n - 1]);
    }
}

OSErr CPredefinedTextsSheet::saveFieldsToFile(const std::filesystem::path& file) const {
    // Starts zeroed, and only the length byte and the used characters are copied in, so the rest
    // of each 256-byte record stays zero. Entry 3 has k = 2 and begins at byte 512; the whole file
    // is 5120 bytes.
    std::array<unsigned char, kPredefinedTextFileSize> bytes{};
    for (size_t k = 0; k < fFields.size(); ++k) {
        const Str255& s = fFields[k];
        std::copy_n(s.bytes, s.length() + 1, bytes.begin() + k * kPredefinedTextRecordSize);
    }

    vorn::CTemporaryFile temporary;
    // Created in the target's own folder, so that the final rename stays on one volume.
    OSErr error = temporary.create(file.parent_path());
    if (error == noErr)
        error = writeAll(temporary.path(), bytes.data(), bytes.size());
    if (error == noErr) {
        tFinderInfo info;
        info.type = fileType();
        info.creator = kCreator;
        // Type and creator are set and the data is synced while the file still has its temporary
        // name, so the target never appears without them. Each step runs only if those before it
        // succeeded.
        error = writeFinderInfo(temporary.path(), info);
    }
    if (error == noErr)
        error = vorn::syncItemToDisk(temporary.path());
    if (error == noErr)
        error = temporary.commit(file, true);
    if (error != noErr)
        report("The text file could not be saved:", file, writeFailureInWords(file, error));
    return error;
}

OSErr CPredefinedTextsSheet::loadFieldsFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        report("The text file could not be opened:", file, resultInWords(fnfErr));
        return fnfErr;
    }
    // One byte larger than a valid file, so that a longer one shows itself: 5120 bytes read means
    // the exact size, 5121 means too long and fewer means too short. The count decides, because
    // reading a valid file runs into its end and sets the stream's fail state.
    std::array<unsigned char, kPredefinedTextFileSize + 1> bytes{};
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (size_t(in.gcount()) != kPredefinedTextFileSize) {
        report("The text file is not a file of 20 texts:", file, resultInWords(eofErr));
        return eofErr;
    }
    for (short n = 1; n <= kNumberOfPredefinedStrings; ++n) {
        const unsigned char* record = bytes.data() + size_t(n - 1) * kPredefinedTextRecordSize;
        // The length byte is at most 255, so the text cannot run past its own 256-byte record.
        // Going through setField applies the label limit to loaded labels too.
        setField(n, std::string_view(reinterpret_cast<const char*>(record + 1), record[0]));
    }
    return noErr;
}
