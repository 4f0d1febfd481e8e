/*
 * Prints a picture by rendering it to a temporary PDF of one page, handing that to CUPS as a job
 * and waiting for its end. Both public printing functions go through layOut, so the page a caller
 * measures with systemPrintPage is worked out in the same way as the page printed later. Each step
 * that fails returns at once with its own code and reason, and a job number is given only once
 * CUPS has taken the job. The last two functions carry settings into a QPrinter and back for the
 * print dialog.
 */
#include "platform/print/SystemPrinter.h"

#include "platform/graphics/OffscreenImage.h"
#include "platform/print/CupsQueue.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

// Tries each of Qt's paper ids and compares its key without regard to case, so "a4" finds A4.
// Custom is passed over because it stands for no particular size.
std::optional<QPageSize> pageSizeNamed(const std::string& paper) {
    const QString name = QString::fromStdString(paper);
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto size = static_cast<QPageSize::PageSizeId>(id);
        if (size != QPageSize::Custom && QPageSize::key(size).compare(name, Qt::CaseInsensitive) == 0)
            return QPageSize(size);
    }
    return std::nullopt;
}

tSystemPrintResult failure(OSErr code, std::string reason) { return {code, std::move(reason), 0}; }

// A file of our own for the rendered page, removed when it goes.
class CPageFile {
public:
    // mkstemp writes the final name into `pattern` and creates the file, so no one else can take
    // the name. The descriptor is closed at once because the page is written by name; on failure
    // the path stays empty, which the caller must test.
    CPageFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-print-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            fPath = pattern;
        }
    }
    // Runs on each way out of printOnSystemPrinter, so the file stays until the wait for the job
    // is over and goes after errors too.
    ~CPageFile() {
        if (!fPath.empty())
            ::unlink(fPath.c_str());
    }
    // A copy would remove the same file a second time, or while the other still needs it.
    CPageFile(const CPageFile&) = delete;
    CPageFile& operator=(const CPageFile&) = delete;
    const std::string& Path() const { return fPath; }

private:
    std::string fPath;
};

// The sheet's margins as the page lies on it: a landscape page is turned a quarter counterclockwise
// onto the sheet, as PostScript turns it, so the sheet's bottom edge is the page's left.
tCupsMargins pageMargins(const tCupsMargins& sheet, bool landscape) {
    // The fields run left, bottom, right, top. Sheet margins of 10, 40, 12, 20 become 40, 12, 20,
    // 10 on a landscape page: its left is the sheet's bottom, its top the sheet's left.
    return landscape ? tCupsMargins{sheet.bottom, sheet.right, sheet.top, sheet.left} : sheet;
}

// The measures a caller gets, together with the Qt layout they were taken from, which the
// rendering needs again.
struct tLaidOutPage {
    tSystemPrintPage page;
    QPageLayout layout;
};

// Checks the name before CUPS is asked about it, then finds the paper, then the printable area.
// `out` is complete only when the result is noErr.
tSystemPrintResult layOut(const tSystemPrintSettings& settings, tLaidOutPage& out) {
    std::string printer = settings.printer;
    if (!printer.empty() && !isPrinterName(printer))
        return failure(kSystemPrinterNotFound, "\"" + printer + "\" is no printer name");
    if (std::string problem = cupsLibraryProblem(); !problem.empty())
        return failure(kSystemPrinterNotFound, "No printer can be reached: " + problem);
    // Fills in `printer` when it was empty, so everything below works with the default printer's
    // real name.
    if (!cupsPrinterState(printer).found)
        return failure(kSystemPrinterNotFound, settings.printer.empty() ? std::string("There is no default printer")
                                                                        : "There is no printer \"" + printer + "\"");
    std::optional<QPageSize> size;
    std::string paper = settings.paper;
    if (paper.empty()) {
        const QPageSize fallback = QPrinterInfo::printerInfo(QString::fromStdString(printer)).defaultPageSize();
        // A4 stands in when Qt knows no valid default size for the printer.
        size = fallback.isValid() ? fallback : QPageSize(QPageSize::A4);
        paper = size->key().toStdString();
    } else if (isPaperName(paper)) {
        size = pageSizeNamed(paper);
    }
    // Reached both for a paper name that breaks the naming rules and for one that Qt does not
    // have.
    if (!size)
        return failure(kSystemPrintUnknownPaper, "The paper \"" + paper + "\" is not known");
    const short resolution = settings.resolution > 0 ? settings.resolution : 300;
    // The layout has no margins of its own; those of CUPS are taken off the full sheet below.
    out.layout =
        QPageLayout(*size, settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    const QRect pixels = out.layout.fullRectPixels(resolution);
    const tCupsMargins margins =
        pageMargins(cupsPaperMargins(printer, paper).value_or(tCupsMargins{}), settings.landscape);
    const auto toPixels = [resolution](double points) {
        // A point is 1/72 inch: 18 points at 300 dots per inch give 18 / 72 * 300 = 75 pixels.
        return static_cast<int>(std::lround(points / 72.0 * resolution));
    };
    int left = toPixels(margins.left), top = toPixels(margins.top);
    int width = pixels.width() - left - toPixels(margins.right),
        height = pixels.height() - top - toPixels(margins.bottom);
    // Margins that are negative or leave no room cannot be used, so the whole sheet counts as
    // printable.
    if (width <= 0 || height <= 0 || left < 0 || top < 0) {
        left = top = 0;
        width = pixels.width();
        height = pixels.height();
    }
    // Rect takes top, left, bottom, right, so the height comes before the width. Letter at 300
    // dots per inch is 2550 by 3300 pixels; with 75 pixels off each edge the page is {0, 0, 3150,
    // 2400}.
    out.page.page = Rect{0, 0, static_cast<short>(height), static_cast<short>(width)};
    out.page.left = static_cast<short>(left);
    out.page.top = static_cast<short>(top);
    out.page.sheet = Rect{0, 0, static_cast<short>(pixels.height()), static_cast<short>(pixels.width())};
    out.page.resolution = resolution;
    out.page.printer = printer;
    out.page.paper = paper;
    return {};
}

} // namespace

tSystemPrintResult systemPrintPage(const tSystemPrintSettings& settings, tSystemPrintPage& page) {
    tLaidOutPage laidOut;
    tSystemPrintResult result = layOut(settings, laidOut);
    // On failure the caller's page keeps what it held.
    if (result.code == noErr)
        page = laidOut.page;
    return result;
}

tSystemPrintResult printOnSystemPrinter(const tSystemPrintSettings& settings, GWorldPtr picture, const Rect& place,
                                        const tSystemPrintWaiting& waiting) {
    tLaidOutPage laidOut;
    if (tSystemPrintResult result = layOut(settings, laidOut); result.code != noErr)
        return result;
    const std::string& printer = laidOut.page.printer;
    // cupsPrinterState may write to the name it is given, so it gets a copy. layOut only asked
    // whether the printer exists; whether it takes jobs is tested here, before any rendering.
    std::string name = printer;
    const tCupsPrinterState state = cupsPrinterState(name);
    if (!state.accepting || state.stopped)
        return failure(kSystemPrinterRefused, "The printer \"" + printer + "\" " +
                                                  (state.stopped ? "is stopped" : "does not accept jobs") + " (" +
                                                  state.reasons + ")");

    const QImage image = offscreenToImage(picture);
    // Qt's printing needs the application object, so without one nothing is rendered.
    if (image.isNull() || !QCoreApplication::instance())
        return failure(kSystemPrintNotRendered, "There is no picture to print");
    CPageFile file;
    if (file.Path().empty())
        return failure(kSystemPrintNotRendered, "No file could be made for the page");
    {
        // This block closes the painter and the printer before the file is submitted. The painter
        // is declared last and so goes first, as it must while it draws on the printer.
        QPrinter qprinter(QPrinter::HighResolution);
        qprinter.setOutputFormat(QPrinter::PdfFormat);
        qprinter.setOutputFileName(QString::fromStdString(file.Path()));
        qprinter.setResolution(laidOut.page.resolution);
        // Puts the painter's origin at the corner of the sheet, so the translation below counts
        // the margins just once.
        qprinter.setFullPage(true);
        qprinter.setPageLayout(laidOut.layout);
        qprinter.setDocName(QString::fromStdString(settings.jobName));
        QPainter painter;
        if (!painter.begin(&qprinter))
            return failure(kSystemPrintNotRendered, "The page could not be rendered");
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The page's coordinates begin at the printable area, and nothing is drawn where the
        // printer cannot print.
        const Rect& printable = laidOut.page.page;
        // Moved before the clip is set, because the clip rectangle is given in the moved
        // coordinates.
        painter.translate(laidOut.page.left, laidOut.page.top);
        painter.setClipRect(QRect(0, 0, printable.right - printable.left, printable.bottom - printable.top));
        painter.drawImage(QRect(place.left, place.top, place.right - place.left, place.bottom - place.top), image);
        // Ending the painter finishes the PDF; a failure here must stop the job from being queued.
        if (!painter.end())
            return failure(kSystemPrintNotRendered, "The page could not be rendered");
    }

    // The PDF holds a single copy; CUPS makes the others from this option, and a count below 1 is
    // sent as 1.
    const tCupsOptions options{{"media", laidOut.page.paper},
                               {"copies", std::to_string(std::max<short>(1, settings.copies))}};
    std::string error;
    const int job = cupsSubmitFile(printer, file.Path(), settings.jobName, options, error);
    if (job == 0)
        return failure(kSystemPrinterRefused, "The printer \"" + printer + "\" refused the job: " + error);
    std::string reason;
    // From here on the job exists at CUPS, so each result carries its number, failed or not.
    switch (waitForCupsJob(printer, job, waiting.limit, waiting.stop, reason)) {
    case tCupsJobEnd::completed:
        return {noErr, {}, job};
    case tCupsJobEnd::lost:
        return {kSystemPrintLost, "The printer \"" + printer + "\" lost the job: " + reason, job};
    case tCupsJobEnd::printerStopped:
        return {kSystemPrinterRefused, "The printer \"" + printer + "\" did not print the job: " + reason, job};
    case tCupsJobEnd::timedOut:
        return {kSystemPrintTimedOut, "The printer \"" + printer + "\" did not print the job: " + reason, job};
    case tCupsJobEnd::cancelled:
        break;
    }
    return {userCanceledErr, "The job was cancelled", job};
}

// An empty or unusable printer or paper name leaves what the QPrinter already has; orientation and
// copies are set in each case.
void applyPrintSettings(const tSystemPrintSettings& settings, QPrinter& printer) {
    if (!settings.printer.empty() && isPrinterName(settings.printer))
        printer.setPrinterName(QString::fromStdString(settings.printer));
    if (isPaperName(settings.paper))
        if (const std::optional<QPageSize> size = pageSizeNamed(settings.paper))
            printer.setPageSize(*size);
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(std::clamp<int>(settings.copies, 1, kMaxSystemPrintCopies));
}

// Starts from `base` and replaces only what the dialog gives in a form a print record can hold.
tSystemPrintSettings printSettingsOf(const QPrinter& printer, const tSystemPrintSettings& base) {
    tSystemPrintSettings settings = base;
    const std::string name = printer.printerName().toStdString();
    if (isPrinterName(name))
        settings.printer = name;
    const QPageSize size = printer.pageLayout().pageSize();
    if (size.isValid() && size.id() != QPageSize::Custom && isPaperName(size.key().toStdString()))
        settings.paper = size.key().toStdString();
    settings.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // Clamped as an int before it is narrowed: 70000 copies become 999, where a plain cast to
    // short would give 4464.
    settings.copies = static_cast<short>(std::clamp(printer.copyCount(), 1, int(kMaxSystemPrintCopies)));
    return settings;
}
