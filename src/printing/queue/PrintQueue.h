#pragma once
// The print queue: up to 20 canvas prints collected while the operator works, printed one after
// the other on idle or handed all at once to the spooler. The window (later) shows this model.
//
// An entry holds the files of its images, never their positions: when the sitting is re-sorted,
// gains or loses images while entries wait, each entry still prints the images it was made for
// (an image that left the sitting fails its entry). Printing an entry of the marked images sets
// the sitting's marks to the entry's images for the print and puts the operator's marks back
// afterwards. Each entry is printed through an ordinary print request, so the queue adds no job
// format of its own; a test may put a printer of its own in its place.

#include "platform/files/FileTypes.h"
#include "platform/framework/Dependencies.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "settings/CanvasModel.h"

#include <functional>
#include <vector>

class TVORNFileHandler;

inline constexpr int kMaxPrintQueueEntries = 20;

// String lists and alerts of the queue.
inline constexpr SInt16 kPrintQueueMessagesListID = 4001;
inline constexpr SInt16 kPrintQueueStatusListID = 4005;
inline constexpr SInt16 kPrintQueueTooFewMarkedAlertID = 1002;
inline constexpr SInt16 kPrintQueueFailedAlertID = 1010;
inline constexpr SInt16 kPrintQueueDuplicateAlertID = 1027;
inline constexpr const char* kQueueWhileSpoolerRunsMessage =
    "Can not use Queue Printing while Spooler Application is running\xC9"; // "…" in Mac OS Roman

struct tPrintQueueStruct {
    SInt16 printerType = 0;
    tNewCanvasSizesVersion14 canvas;
    SInt16 copies = 1;
    // Fill mode 1: the image's file.
    FSSpec image;
    // Fill mode 2: the files marked when the entry was added, in the sitting's order then.
    std::vector<FSSpec> markedImages;
};

// Prints one entry through a print request: a canvas of the entry's printer type, `copies`
// times, spooled or not, with the image at `imagePosition` of the current sitting as the
// chosen image (fill mode 1; 0 otherwise). 0 when done.
using tPrintQueuePrinter = std::function<short(const tPrintQueueStruct& entry, short imagePosition, bool spooled)>;

// The queue's own printer: a print request for the entry's canvas on its printer type, printed
// for the queue (its copies, the editable-text and file-overlay checks, the print-to-file folder).
short printQueueEntryThroughRequest(const tPrintQueueStruct& entry, short imagePosition, bool spooled);

// Announced (with the queue) after every change of the entries, the running state or the status,
// so the window shows the queue as it is.
inline constexpr long kPrintQueueChanged = 1173;

// How often a running queue looks for its next entry: two seconds.
inline constexpr long kPrintQueueIdleTicks = 120;

class TPrintQueue : public MDependable_AC {
public:
    // Installs the printer of the entries in place of the print request; returns the one before.
    tPrintQueuePrinter SetPrinter(tPrintQueuePrinter printer);

    // Queues the current canvas of the current printer type for the image at the position of
    // the current sitting; true when added. Refused while a spooler serves the spool folder,
    // for printer types 4 and 8, when 20 entries wait, with fewer marked images than the
    // canvas asks for (fill mode 2), or when the operator declines a duplicate (fill mode 1).
    bool AddItem(long imageNumber);

    // A started queue has the station idle (IdleTicksWanted), also in a review of a folder,
    // which idles for nothing else.
    void StartQueue();
    void StopQueue();
    // How often the station must idle for the queue, in ticks: while it runs, at least every
    // kPrintQueueIdleTicks; never otherwise. The station follows it at every change of the queue.
    long IdleTicksWanted() const;
    // Prints the first entry when running and ready; stops when none is left.
    void DoIdleQueue();
    // Hands every entry to the spooler, first to last, until one fails (it and the rest stay).
    void SendAllJobsToSpooler();
    // After a failed entry: alert 1010; 1 removes it and goes on, 3 stops, others try again.
    void DoFailure();

    // Rows are 1-based. False for a row outside the queue.
    bool RemoveItemFromQueue(short row);
    bool MoveUp(short row);
    bool MoveDown(short row);
    bool SetCopies(short row, short copies);

    short CountEntries() const { return short(fEntries.size()); }
    const tPrintQueueStruct& Entry(short row) const { return fEntries.at(size_t(row - 1)); }
    bool IsRunning() const { return fRunning; }
    bool IsReady() const { return fReady; }
    // The text of the start button: "Pause", "Resume" or "Start".
    Str255 StartButtonTitle() const;
    // The status text (string list 4005).
    const Str255& StatusText() const { return fStatus; }

    // The grid's text of a cell (columns 2 row number, 3 images, 4 copies, 5 printer, 6 canvas).
    Str255 GetText(short row, short column) const;
    // Fill mode 1: the small picture the sitting keeps of the entry's image (made where its
    // thumbnails are drawn); null for the other fill modes, an image that left the sitting or
    // one not drawn yet. Borrowed from the sitting.
    GWorldPtr Thumbnail(short row) const;

private:
    // Prints the first entry; the printer's result, or -1 when its images are gone.
    short printFirstEntry(bool spooled);
    void announce() { Changed(kPrintQueueChanged, this); }

    std::vector<tPrintQueueStruct> fEntries;
    tPrintQueuePrinter fPrinter = printQueueEntryThroughRequest;
    bool fRunning = false;
    bool fReady = true;
    Str255 fStatus;
};

// The photo station's one queue (kept for the program's life, empty at start).
TPrintQueue& getPrintQueue();
