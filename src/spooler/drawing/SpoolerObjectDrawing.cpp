/*
 * Sends each object of a job to the drawer for its kind and gives the drawers their shared
 * helpers. Places in inches become pixel rectangles here, refused when they do not fit 16-bit
 * coordinates. Failures and left-out notes are kept per thread until they are taken. A node's
 * drawer calls back into the dispatcher for the objects inside it, with the node's own layer as
 * the page.
 */
#include "spooler/drawing/SpoolerObjectDrawing.h"

#include "layout/objects/ImageObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/PageObjects.h"
#include "layout/objects/TextObjects.h"
#include "printing/jobs/JobFileReader.h"
#include "spooler/drawing/BGPrintView.h"
#include "spooler/drawing/SpoolerImageDrawing.h"
#include "spooler/drawing/SpoolerNodeDrawing.h"
#include "spooler/drawing/SpoolerPageObjectDrawing.h"
#include "utilities/operator/LogFile.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double kLowestCoordinate = std::numeric_limits<SInt16>::min();
constexpr double kHighestCoordinate = std::numeric_limits<SInt16>::max();

// r × inches in single precision, truncated, as a wide value; NaN stays NaN for the check.
double truncatedProduct(short dpi, float inches) { return std::trunc(double(float(dpi) * inches)); }

// The spool folder holds the images folder the view resolves image names in.
std::filesystem::path spoolFolderOf(const TBGPrintView& view) {
    std::filesystem::path images = view.ImagesFolder();
    // A path ending in a separator has no filename, and its parent is only the same folder without
    // the separator: "spool/images/" needs this extra step to end at "spool".
    if (!images.has_filename())
        images = images.parent_path();
    return images.parent_path();
}

bool isTextKind(OSType kind) {
    return kind == fourCC("text") || kind == fourCC("edtx") || kind == fourCC("dtbs") || kind == fourCC("stmp");
}

} // namespace

// The far edges are truncated from the sum of place and size, not from the size alone. At 300 dpi,
// left 0.125 and width 0.125 give edges 37 (from 37.5) and 75, so 38 pixels, where the width alone
// would give 37. The rectangle is written only on success.
bool spoolerPrintRect(float inchLeft, float inchTop, float inchWidth, float inchHeight, short dpi, Rect* rect,
                      std::string* reason) {
    const double edges[4] = {truncatedProduct(dpi, inchTop), truncatedProduct(dpi, inchLeft),
                             truncatedProduct(dpi, inchTop + inchHeight), truncatedProduct(dpi, inchLeft + inchWidth)};
    for (const double edge : edges) {
        // This comes first because NaN compares false with both limits and would pass the range
        // check below.
        if (!std::isfinite(edge)) {
            *reason = "its place or size is not a number";
            return false;
        }
        if (edge < kLowestCoordinate || edge > kHighestCoordinate) {
            *reason = "its rectangle reaches " + std::to_string(std::llround(edge)) +
                      " pixels, beyond what an offscreen can hold";
            return false;
        }
    }
    // Edges that each fit can still lie too far apart: -20000 to 20000 spans 40000. A zero or
    // negative size passes.
    if (edges[2] - edges[0] > kHighestCoordinate || edges[3] - edges[1] > kHighestCoordinate) {
        *reason = "its rectangle is larger than an offscreen can hold";
        return false;
    }
    *rect = Rect{SInt16(edges[0]), SInt16(edges[1]), SInt16(edges[2]), SInt16(edges[3])};
    return true;
}

bool spoolerPrintRect(const TLayoutObject& object, short dpi, Rect* rect, std::string* reason) {
    return spoolerPrintRect(object.InchLeft(), object.InchTop(), object.InchWidth(), object.InchHeight(), dpi, rect,
                            reason);
}

namespace {
// Drawing runs on the job loop's thread; a failure or a note is taken by the same thread's drawer.
thread_local std::string tLastDrawFailure;
thread_local std::vector<std::string> tLeftOut;
} // namespace

// Always false, so that a drawer can return it directly. A later failure replaces the stored
// reason: a node's own message takes the place of its inner object's, while the log keeps both.
bool spoolerDrawFailed(OSType kind, std::string_view reason) {
    const std::string line = "Could not draw the object '" + fourCCToString(kind) + "': " + std::string(reason);
    writeToLogFileOskel(line.c_str());
    tLastDrawFailure = reason;
    return false;
}

std::string takeSpoolerDrawFailure() { return std::exchange(tLastDrawFailure, std::string()); }

void spoolerLeftOut(std::string what) { tLeftOut.push_back(std::move(what)); }

// Taking the notes also empties the list, so each note is handed out once.
std::vector<std::string> takeSpoolerLeftOut() { return std::exchange(tLeftOut, {}); }

bool spoolerDraw4Printing(const tJobObject& entry, GWorldPtr page, short dpi, TBGPrintView& view) {
    TLayoutObject* object = entry.object.get();
    if (!object)
        return spoolerDrawFailed(0, "the job holds an empty entry");
    // The kind is read before the page is checked so that the failure can name it. It also decides
    // the casts below, which nothing else verifies.
    const OSType kind = object->GetTypeCode();
    if (!page)
        return spoolerDrawFailed(kind, "there is no page to draw into");
    // A node gets the whole entry, since its inner objects are held there and not in the object.
    if (kind == fourCC("node"))
        return spoolerDrawNode(entry, page, dpi, view);
    if (kind == fourCC("imag"))
        return spoolerDrawImageSlot(static_cast<TImageObject&>(*object), page, dpi, view);
    if (kind == fourCC("grou"))
        return spoolerDrawGroupPhoto(static_cast<TGroupPhotoObject&>(*object), page, dpi, view);
    if (isTextKind(kind))
        return spoolerDrawText(static_cast<TBaseTextObject&>(*object), page, dpi);
    if (kind == fourCC("fovl")) {
        view.JobProgress().ProgressText(kLoadingGraphicsProgressText);
        return spoolerDrawFileGraphic(static_cast<TFileOverlayObject&>(*object), page, dpi, spoolFolderOf(view));
    }
    if (kind == fourCC("bkco"))
        return spoolerDrawBackground(static_cast<const TBackColorObject&>(*object), page, dpi);
    // 'attr' only steers the image slots of its page; nothing else reaches a job.
    return true;
}
