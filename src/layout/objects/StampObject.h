#pragma once
// The stamp ('stmp'): a text taken at print time from the situation (date, time, image file
// name, folder name, package values). Its record carries the stamp text, which a job writer
// fills with the resolved words; a template read back holds an empty stamp text.

#include "layout/objects/TextObjects.h"

#include <string>
#include <string_view>

// The stamp kind that prints the image's file name.
inline constexpr SInt16 kFileNameStampKind = 3;

class TStampObject : public TBaseTextObject {
public:
    static std::unique_ptr<TStampObject> New(const CStampDesc* record);
    static std::unique_ptr<TStampObject> New(const CLongRect_AC& bounds);
    void IStampObject(const CLongRect_AC& bounds);

    // The record's text goes into the base text; the stamp text stays as it is.
    void Set(const CStampDesc* record);
    // Writes the stamp text (not the base text) into the record's text field.
    void Get(CStampDesc* record) const;

    std::unique_ptr<TLayoutObject> Clone() const override { return std::make_unique<TStampObject>(*this); }
    void WriteToNew(CStream_AC* stream) override;
    bool WritesRecord() const override { return true; }

    // The file name the page's walk gives the stamp (the image drawn before it, empty after an
    // empty slot); a file-name stamp prints it in place of the situation's current image.
    void SetFileName(const Str255& name) {
        fStampText = name;
        fFileNameGiven = true;
    }
    // Back to the situation's current image, as a job writer reads it.
    void ForgetFileName() { fFileNameGiven = false; }
    // The file-name treatment of kind 3 (hide extension, hide number, swap names) of `name`.
    // Swap names switches both hide flags on for good.
    Str255 GetFileNameStampString(const Str255& name);
    // The sample text of the kind shown while designing; empty for a kind outside 1 to 9.
    Str255 GetStringToDrawForPreview() const { return PreviewSample(fKind); }
    // The same for a stamp of that kind; empty for dates and times, which show today's.
    static Str255 PreviewSample(short kind);
    // The words the stamp prints, from the print situation (layout/drawing/StampDrawing.cpp).
    Str255 GetStringToDraw4Printing();
    bool Draw4Printing(GWorld* page, short resolution, TPrintView* view) override;
    void Draw4Preview(GWorld* port) override { Draw4PreviewAt(port, 72); }
    void Draw4PreviewAt(GWorld* port, short resolution) override;
    // The drag-and-drop page shows what the stamp prints, with the file name the page gave it,
    // drawn as print draws it; a package stamp its sample, as the package is known only as it
    // prints.
    void Draw4DropPageAt(GWorld* port, short resolution) override;

    SInt16 fKind = 1;
    Str255 fStampText;
    bool fHideExtension = false;
    bool fHideNumber = false;
    // Only 1 (long) and 2 (abbreviated) change the date format; 0 for a new stamp.
    SInt16 fDateStyle = 0;
    SInt16 fSwapNames = 0;
    SInt16 fFolderPart = 1;
    SInt16 fFilePart = 1;
    bool fFileNameGiven = false;
};

// "Last, First" becomes "First Last"; a name without ',' comes back unchanged.
std::string swapFirstLastName(std::string_view name);
// Name part 1 to 4 of a '_'-separated name (1 the whole, 2 before the first '_', 3 and 4 the pieces
// after the first and second '_'); any other part gives `otherwise`.
std::string stampNamePart(std::string_view name, short part, std::string_view otherwise);
