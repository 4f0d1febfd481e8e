/*
 * Turns the operator's clicks into framings and prints, and cuts the results into pictures that
 * can be compared. openPlace hands each place to one of two openers; the place's prints then run
 * the toolbar's menu choices and read the printed page back as an image. Printed files are deleted
 * once read, so a later print is not mistaken for an earlier one. CKeptCanvases holds the printer
 * canvases' state for the length of a test.
 */
#include "FramingPlaceParts.h"

#include "PagesComparedAsPictures.h"

#include "preferences/general/OutputFileSettings.h"
#include "settings/PrinterTypes.h"
#include "support/PrintedPage.h"
#include "utilities/naming/FileTypeExtension.h"
#include "windows/framework/Widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace framing_table {

using vorn::test::compared_pages::imageOfPrinted;
using namespace vorn::test::station;

namespace {

constexpr OSType kZoomIn = fourCC("zmin");
constexpr OSType kRight = fourCC("righ");
constexpr OSType kLeft = fourCC("left");
constexpr OSType kReset = fourCC("rshz");

} // namespace

QImage imageOfOffscreen(GWorldPtr world) {
    Rect bounds{};
    GetPortBounds(world, &bounds);
    const QSize whole(bounds.width(), bounds.height());
    return vorn::makeScreenPart(world, whole, QRect(QPoint(0, 0), whole)).convertToFormat(QImage::Format_RGB32);
}

std::vector<QImage> spooledPages(COperatorSession& vornX, CInProcessSpooler& spooler, int jobs) {
    const tSpoolerPass pass = spooler.PrintWaitingJobs();
    EXPECT_EQ(pass.printed, jobs) << "a job for each image";
    std::vector<QImage> pages;
    // The whole folder is taken as this pass's output, so each file is removed even when it can't
    // be read; one left behind would be counted in the next pass. An unreadable page shows up as a
    // count short of jobs.
    for (const std::filesystem::path& file : printedPagesIn(vornX.demo().printedPages)) {
        TPrintedPage page;
        if (page.Read(file))
            pages.push_back(imageOfPrinted(page));
        std::filesystem::remove(file);
    }
    EXPECT_EQ(pages.size(), size_t(jobs));
    return pages;
}

QImage spooledPage(COperatorSession& vornX, CInProcessSpooler& spooler) {
    const std::vector<QImage> pages = spooledPages(vornX, spooler, 1);
    return pages.empty() ? QImage() : pages.back();
}

// Nothing is printed here: each call of the returned function prints anew. It holds both arguments
// by reference, so they must outlive the tPrint.
tPrint spooledPrint(COperatorSession& vornX, CInProcessSpooler& spooler) {
    return {"the spooled page", [&vornX, &spooler] {
                vornX.choose(kToolbar, kPrintOptions, "Print through the Spooler");
                return spooledPage(vornX, spooler);
            }};
}

QImage printedToFile(COperatorSession& vornX) {
    const std::string extension(fileTypeExtension(getMyOutputPrefs()->printToFileType));
    const std::filesystem::path saved = vornX.demo().folder / ("printed to file" + extension);
    // The answer has to be given before the menu choice that asks for the file.
    vornX.answerFileDialog(saved);
    vornX.choose(kToolbar, kPrintOptions, "Print to File");
    TPrintedPage page;
    const bool read = page.Read(saved);
    EXPECT_TRUE(read) << "Print to File wrote " << saved;
    std::filesystem::remove(saved);
    return read ? imageOfPrinted(page) : QImage();
}

void frameWith(COperatorSession& vornX, OSType tools, const tShownFraming& shown, const tFraming& framing,
               short zoomStep) {
    // Starts from the reset framing, so rows of the table don't add up.
    vornX.click(tools, kReset);
    for (int step = 0; step < framing.zoomIns; ++step)
        vornX.click(tools, kZoomIn);
    for (int step = 0; step < framing.rights; ++step)
        vornX.click(tools, kRight);
    const auto shift = [&shown] { return shown().value_or(tShiftAndZoom{}).shift; };
    if (framing.holdsCancelOut) {
        vornX.hold(tools, kRight, std::chrono::milliseconds(300));
        EXPECT_GT(shift().h, 0) << "held, it moved";
        // How far a hold moves the picture depends on timing, so Left is clicked until the shift
        // read back is no longer positive, with 200 clicks as the limit.
        for (int step = 0; step < 200 && shift().h > 0; ++step)
            vornX.click(tools, kLeft);
    }
    const Point left = shift();
    if (framing.rights == 0)
        EXPECT_TRUE(left.h == 0 && left.v == 0) << "zoomed, not shifted";
    ASSERT_TRUE(shown().has_value());
    // With 20 zoom-ins and a zoomStep of 2, the zoom expected is 40.
    EXPECT_EQ(shown()->zoom, framing.zoomIns * zoomStep);
}

// The part is in shares of the page: on a page 800 wide, left 0.25 and width 0.5 give pixels 200
// to 599. A part wholly off the page gives a null image, which callers must check for.
QImage partOf(const QImage& page, const QRectF& part, QSize size) {
    const QRect area = QRect(int(part.left() * page.width() + 0.5), int(part.top() * page.height() + 0.5),
                             int(part.width() * page.width() + 0.5), int(part.height() * page.height() + 0.5))
                           .intersected(page.rect());
    if (area.isEmpty())
        return {};
    return page.copy(area).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage nodePart(const tNodeOnPage& shown) { return partOf(shown.page, shown.node, kNodeComparedAt); }

bool framesPicture(const tFraming& framing) {
    return framing.zoomIns != 0 || framing.rights != 0 || framing.holdsCancelOut;
}

CKeptCanvases::CKeptCanvases()
    : fTable(getThePrinterCanvas(getMyPrinterType())), fCurrent(getCurrentCanvas()), fNumber(getCurrentCanvasNumber()) {
    if (fTable)
        fSaved.assign(fTable, fTable + kCanvasSlotCount);
}

CKeptCanvases::~CKeptCanvases() {
    // Without a table fSaved is empty, and nothing is copied.
    std::copy(fSaved.begin(), fSaved.end(), fTable);
    SetCurrentCanvas(fCurrent);
    setCurrentCanvasNumber(fNumber);
}

void CKeptCanvases::PrintAt(short resolution) {
    for (int slot = 0; fTable && slot < kCanvasSlotCount; ++slot)
        fTable[slot].resolution = resolution;
}

// The place opened as the operator opens it: in the review window's image views, else on a node
// or in an order cell.
tPlace openPlace(COperatorSession& vornX, CInProcessSpooler& spooler, EPlace where) {
    switch (where) {
    case EPlace::singleImage:
    case EPlace::oneUp:
    case EPlace::oneUpTwoMarked:
    case EPlace::oneUpAfterModeChange:
    // An order cell, yet opened with the image views; ordersCellLookFromTheReview goes to
    // nodePlace through the default, as would any place newly added to EPlace.
    case EPlace::ordersCellWithoutRecord:
        return viewPlace(vornX, spooler, where);
    default:
        return nodePlace(vornX, spooler, where);
    }
}

} // namespace framing_table
