#pragma once
// The stored forms of canvases in the user defaults: one canvas as a little-endian stream of
// its fields, and the 40 canvases of a printer type as an array of 40 such data blocks.

#include "platform/defaults/UserDefaults.h"
#include "platform/streams/MStreamable_AC.h"
#include "settings/CanvasModel.h"

#include <string>

// The length each streamed canvas is padded to; a canvas's fields take 114 bytes plus the
// lengths of its name and spare string.
inline constexpr size_t kCanvasNominalLength = 178;

// Writes one canvas in the stream form: numbers in the stream's order (the store wraps it in a
// little-endian filter), strings as length byte and characters, the template file name as its
// 64 bytes with the bytes behind its text written as zeros.
void WriteCanvasTo(CStream_AC* stream, const tNewCanvasSizesVersion14* canvas, short version);
// Reads one canvas back. A string longer than its field or a stream that ends early throws
// TFailure(paramErr) and leaves the canvas as it was; the bytes behind each text are zeroed.
void ReadCanvasFrom(CStream_AC* stream, tNewCanvasSizesVersion14* canvas, short version);

// The stream object of one canvas record (borrowed).
class TCanvasStreamObject : public MStreamable_AC {
public:
    explicit TCanvasStreamObject(tNewCanvasSizesVersion14& canvas) : fCanvas(canvas) {}

    void ReadFrom(CStream_AC* stream) override { ReadCanvasFrom(stream, &fCanvas, 1); }
    void WriteTo(CStream_AC* stream) const override { WriteCanvasTo(stream, &fCanvas, 1); }

private:
    tNewCanvasSizesVersion14& fCanvas;
};

// "OutputCanvases " and the type as two digits.
std::string outputCanvasesKey(SInt16 printerType);

// The 40 slots as the stored array: one block per slot, each zero-padded to the nominal length.
tDefaultsArray makeStoredCanvasArray(const tNewCanvasSizesVersion14* table);

enum class tCanvasArrayProblem { none, notAnArray, wrongEntryCount, entryTooLong, entryUnreadable };

struct tCanvasArrayReadResult {
    tCanvasArrayProblem problem = tCanvasArrayProblem::none;
    size_t entryCount = 0; // entries of the array
    int slot = 0;          // the slot (1 to 40) at fault, 0 for the whole value
};

// Reads a stored array into the 40 slots, all or nothing: a value that is not an array of 40
// blocks, or a block longer than the nominal length or not readable as a canvas, leaves every
// slot as it was. Any value is safe.
tCanvasArrayReadResult readStoredCanvasArray(const tDefaultsValue& value, tNewCanvasSizesVersion14* table);

// The text that reports a problem of the type's stored canvases.
std::string canvasArrayProblemText(SInt16 printerType, const tCanvasArrayReadResult& result);

// Reads the stored array into the type's table; a problem is reported once through the message
// path and the table keeps its values. False for a problem or a type without table.
bool readStoredCanvasesOfPrinter(SInt16 printerType, const tDefaultsValue& value);
