#pragma once
// The ways the operator opens a sitting to print from, reached as the operator reaches them on
// the running station: the demo's own Start Sitting with its captures fed in, Review Images on a
// folder of the samples, and a barcode review whose scanned card finds a student's images. Each
// leaves the review window on a sitting of at least three images, image 1 shown. And the
// package a test prints: one print of a one-up canvas that takes the image it is given, while
// the Canvas tab keeps the demo's two-up of the marked images.

#include "support/OperatorSession.h"

#include "windows/app/SpooledJobImages.h"

#include "demo/DemoCanvases.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "printing/queue/PrintQueue.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "settings/CanvasModel.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/Packages.h"
#include "settings/PrinterTypes.h"
#include "support/KeptRecord.h"
#include "support/StationGlobals.h"
#include "windows/school/BarcodeFinderWindows.h"

#include <gtest/gtest.h>

#include <Qt>

#include <filesystem>
#include <optional>
#include <string>

namespace vorn::test::print_paths {

enum class ESitting { startSitting, reviewImages, barcode };

inline const char* sittingName(ESitting sitting) {
    switch (sitting) {
    case ESitting::startSitting:
        return "Start Sitting";
    case ESitting::reviewImages:
        return "Review Images";
    case ESitting::barcode:
        return "a barcode sitting";
    }
    return "?";
}

inline std::vector<std::filesystem::path> demoSamples(const COperatorSession& vornX) {
    std::vector<std::filesystem::path> samples;
    for (const auto& entry : std::filesystem::directory_iterator(vornX.demo().samples))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
            samples.push_back(entry.path());
    std::sort(samples.begin(), samples.end());
    return samples;
}

// The barcode settings the barcode review needs, put back when the sitting's test ends.
struct tBarcodeReviewSettings {
    std::optional<CKeptRecord<tBarcodeAppPrefs>> kept;
};

// Opens the sitting from the demo's first review window; the test has failed fatally when it
// could not. `barcode` keeps the settings a barcode review changes.
inline void openSitting(COperatorSession& vornX, ESitting sitting, tBarcodeReviewSettings& barcode) {
    using namespace station;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
    switch (sitting) {
    case ESitting::startSitting:
        ASSERT_GE(vornX.feedCaptures(), 3);
        break;
    case ESitting::reviewImages: {
        vornX.key(Qt::Key_Escape);
        ASSERT_TRUE(vornX.waitForWindow(kMain));
        const std::filesystem::path folder = vornX.demo().folder / "Reviewed Sitting";
        std::filesystem::create_directories(folder);
        for (const std::filesystem::path& sample : demoSamples(vornX))
            std::filesystem::copy_file(sample, folder / sample.filename(),
                                       std::filesystem::copy_options::skip_existing);
        vornX.answerFileDialog(folder);
        vornX.click(kMain, fourCC("prim"));
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        break;
    }
    case ESitting::barcode: {
        vornX.key(Qt::Key_Escape);
        ASSERT_TRUE(vornX.waitForWindow(kMain));
        barcode.kept.emplace(getMyBarcodeAppPrefs());
        (*barcode.kept)->threeBarcodeIDs = 1;
        (*barcode.kept)->autoSelect = 1;
        // The day's cards: three pictures of the student, named by the three IDs and a number.
        const std::filesystem::path cards = vornX.demo().folder / "Cards";
        std::filesystem::create_directories(cards);
        const std::vector<std::filesystem::path> samples = demoSamples(vornX);
        ASSERT_GE(samples.size(), 3u);
        for (int n = 0; n < 3; ++n)
            std::filesystem::copy_file(samples[size_t(n)], cards / ("1234_5678_9012_0" + std::to_string(n + 1) +
                                                                    samples[size_t(n)].extension().string()),
                                       std::filesystem::copy_options::skip_existing);
        constexpr OSType cardNumber = fourCC("bcnm");
        vornX.whenPosed(cardNumber, [&vornX] { vornX.click(cardNumber, fourCC("done")); });
        vornX.answerFileDialog(cards);
        vornX.choose(kMain, fourCC("pop1"), "Open Review Window at Sitting Folder");
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        vornX.settle();
        vornX.whenPosed(kBarcodeFinderWindowID,
                        [&vornX] { vornX.click(kBarcodeFinderWindowID, fourCC("ok  ")); });
        vornX.activate(kReview);
        vornX.type("1234");
        vornX.key(Qt::Key_Return);
        vornX.settle();
        break;
    }
    }
    ASSERT_GE(sittingImageNames().size(), 3u) << sittingName(sitting);
    vornX.activate(kReview);
    vornX.key(Qt::Key_Home);
    vornX.settle();
}

// Shows the image at the position in the review window, as the arrow keys step to it.
inline void showImage(COperatorSession& vornX, long position) {
    vornX.activate(station::kReview);
    vornX.key(Qt::Key_Home);
    for (long n = 1; n < position; ++n)
        vornX.key(Qt::Key_Right);
    vornX.settle();
}

// Marks exactly the images from `from` to `to`: Images > Unmark All (when some are marked), then
// Review > Mark a Range.
inline void markRange(COperatorSession& vornX, long from, long to) {
    using namespace station;
    vornX.activate(kReview);
    if (TVORNFileHandler* sitting = getCurrentInputHandler(); sitting && sitting->GetNumberOfMarkedImages() > 0)
        vornX.chooseMenu("Images", "Unmark All");
    constexpr OSType dialog = fourCC("mrng");
    vornX.whenPosed(dialog, [&vornX, from, to] {
        for (const auto& [field, value] : {std::pair{fourCC("from"), from}, std::pair{fourCC("toim"), to}}) {
            vornX.click(dialog, field);
            vornX.key(Qt::Key_A, Qt::ControlModifier);
            vornX.type(std::to_string(value));
        }
        vornX.click(dialog, fourCC("ok  "));
    });
    vornX.activate(kReview);
    vornX.chooseMenu("Review", "Mark a Range");
}

// Package 1, "Single": one print of the printer's one-up canvas, which takes the image it is
// given; the canvas and the package go back when it goes.
class CSingleImagePackage {
public:
    CSingleImagePackage() {
        const SInt16 printer = getMyPrinterType();
        tNewCanvasSizesVersion14* table = getThePrinterCanvas(printer);
        for (SInt16 slot = 1; table && slot <= SInt16(demoCanvases().size()); ++slot)
            if (table[slot - 1].name.toUtf8() == "One-Up 4x6")
                fSlot = slot;
        if (fSlot < 1)
            return;
        fCanvas = &table[fSlot - 1];
        fSaved = *fCanvas;
        TakeTheImageGiven();
        tPrintPackage package;
        package.name = Str31("Single");
        package.itemCount = 1;
        package.items[0] = {printer, fSlot, 1, {}};
        fWritten = writePackage(&package, 1, true);
        getMyPreviewPrefs()->currentPackage = 1;
    }
    ~CSingleImagePackage() {
        if (fCanvas)
            *fCanvas = fSaved;
        if (fWritten)
            DeletePackage(1);
    }
    CSingleImagePackage(const CSingleImagePackage&) = delete;
    CSingleImagePackage& operator=(const CSingleImagePackage&) = delete;

    bool Ready() const { return fWritten; }
    // The canvas takes the image it is given once more: it is changed in memory only, and the
    // station's way to another sitting (Return to Main Window, Review Images) puts back the
    // stored canvas.
    void TakeTheImageGiven() {
        if (fCanvas)
            fCanvas->imageSource = kFillChosenImage;
    }

private:
    SInt16 fSlot = 0;
    tNewCanvasSizesVersion14* fCanvas = nullptr;
    tNewCanvasSizesVersion14 fSaved;
    bool fWritten = false;
};

} // namespace vorn::test::print_paths
