#pragma once
// The 20 predefined texts: each a label by which a template's text object names it, the text
// printed in its place and a style. They live in the user defaults, one key per entry, and are
// worked on through a short-lived handler.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <array>
#include <string>

inline constexpr short kNumberOfPredefinedStrings = 20;

struct tTextInfo {
    UInt16 red = 0;
    UInt16 green = 0;
    UInt16 blue = 0;
    SInt16 size = 12;
    SInt16 font = 3;
    SInt16 face = 0;
    SInt16 justification = 0;
};

struct tPredefinedStrings {
    Str255 label;
    Str255 text;
    tTextInfo style;
};

template <> struct RecordDefinition<tTextInfo> {
    using R = tTextInfo;
    using Layout = RecordLayout<R, 14, Field<0, &R::red>, Field<2, &R::green>, Field<4, &R::blue>, Field<6, &R::size>,
                                Field<8, &R::font>, Field<10, &R::face>, Field<12, &R::justification>>;
};

// Stored little-endian, 526 bytes.
template <> struct RecordDefinition<tPredefinedStrings> {
    using R = tPredefinedStrings;
    using Layout = RecordLayout<R, 526, Field<0, &R::label>, Field<256, &R::text>, Field<512, &R::style>>;
};

// "Editable Text  " and the entry number as two digits.
std::string predefinedStringKey(short entry);
// The factory values of entry n (1 to 20): "Label n", "String n", black 12-point font 3.
tPredefinedStrings factoryPredefinedStrings(short entry);

// Reads entry n; false, with the entry untouched, when the key is missing, the number is outside
// 1 to 20 or the stored value is not exactly one record long (a damaged value is reported).
bool readPredefinedStringsSettings(tPredefinedStrings* entry, short n);
// Writes entry n (bytes behind each text's length zeroed) and synchronises the store; false for a
// number outside 1 to 20 or a failed synchronise.
bool writePredefinedStringsSettings(tPredefinedStrings* entry, short n);

class TPredefinedStringHandler {
public:
    // The factory entries, each replaced by its stored value where there is a sound one.
    TPredefinedStringHandler();
    // With the save flag set, writes the entries that changed since they were read.
    ~TPredefinedStringHandler();
    TPredefinedStringHandler(const TPredefinedStringHandler&) = delete;
    TPredefinedStringHandler& operator=(const TPredefinedStringHandler&) = delete;

    // Entries are numbered 1 to 20; another number reads empty and is not changed.
    void GetString(short entry, Str255& text) const;
    void SetString(short entry, const Str255& text);
    void GetLabel(short entry, Str255& label) const;
    void SetLabel(short entry, const Str255& label);
    void SetSaveOnDelete(bool save) { fSaveOnDelete = save ? 1 : 0; }

    // Puts the entries that changed into the store without writing it out (the caller
    // synchronises once with its other changes); they count as unchanged afterwards.
    void StageChanges();

    void ReadStringsFromResource();
    // Writes all 20 entries now, whether changed or not, with one synchronise; false on failure.
    bool WriteStringsToResource();
    // Empties menu `menuID` and appends the 20 labels; a missing menu throws TFailure(resNotFound).
    void CreatePopupMenuFromLabels(short menuID) const;

private:
    bool inRange(short entry) const { return entry >= 1 && entry <= kNumberOfPredefinedStrings; }

    std::array<tPredefinedStrings, kNumberOfPredefinedStrings> fEntries;
    std::array<bool, kNumberOfPredefinedStrings> fChanged{};
    UInt8 fSaveOnDelete = 1;
};

// Replaces the text of entry n and saves it.
void setPredefinedString(short entry, const Str255& text);
void getPredefinedLabel(short entry, Str255& label);
Str255 getPredefinedString(short entry);
