#pragma once
// The model behind the windows that edit all 20 predefined texts or all 20 labels at once, and
// the text files ('kuvs' texts, 'kuvl' labels) their fields are saved to and loaded from.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "settings/PredefinedTexts.h"

#include <array>
#include <filesystem>
#include <string_view>

enum class PredefinedSheetKind { texts, labels };

inline constexpr size_t kPredefinedLabelLimit = 25;
inline constexpr size_t kPredefinedTextRecordSize = 256;
inline constexpr size_t kPredefinedTextFileSize = kPredefinedTextRecordSize * kNumberOfPredefinedStrings;

// 'st00' + n - 1 and 'tt00' + n - 1 taken as numbers: the field and the caption of entry n.
OSType predefinedFieldIdentifier(short entry);
OSType predefinedCaptionIdentifier(short entry);

class CPredefinedTextsSheet {
public:
    // Fields and captions filled from the handler: texts with "label:" captions, or labels
    // (at most 25 characters) with "Label n:" captions.
    CPredefinedTextsSheet(PredefinedSheetKind kind, const TPredefinedStringHandler& handler);

    PredefinedSheetKind kind() const { return fKind; }
    short windowID() const { return fKind == PredefinedSheetKind::texts ? 1223 : 1224; }
    std::string_view windowTitle() const;
    OSType fileType() const;

    // Entries 1 to 20; another number reads empty and is not changed.
    const Str255& field(short entry) const;
    const Str255& caption(short entry) const;
    // A label field stops at 25 characters.
    void setField(short entry, std::string_view macRoman);

    // Confirmed with 'ok  ': the fields become the handler's texts or labels.
    void confirm(TPredefinedStringHandler& handler) const;

    // Writes the 20 fields as a text file of the sheet's type and creator 'KUVz', each as a
    // 256-byte record (bytes behind the text zero). The file is written beside the target under
    // a temporary name and renamed over it when complete, so a failure leaves any old file
    // whole. A failure is shown through the message path and returned.
    OSErr saveFieldsToFile(const std::filesystem::path& file) const;
    // Reads a text file of 20 records into the fields; a file that cannot be read or is not
    // exactly 20 records long changes nothing and is reported.
    OSErr loadFieldsFromFile(const std::filesystem::path& file);

private:
    bool inRange(short entry) const { return entry >= 1 && entry <= kNumberOfPredefinedStrings; }

    PredefinedSheetKind fKind;
    std::array<Str255, kNumberOfPredefinedStrings> fFields;
    std::array<Str255, kNumberOfPredefinedStrings> fCaptions;
};
