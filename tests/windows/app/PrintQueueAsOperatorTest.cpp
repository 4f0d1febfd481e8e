// The print queue of the running station as the operator uses it: the review's images added with
// Print > Add to Print Queue, then handed to the spooler with "Send All to the Spooler" or printed
// one after the other with Start. Each entry goes through an ordinary print request, so a job is
// written and the spooler prints it; the canvas's template holds a group photo slot, and the
// "Group Photo 1" of the sitting folder is copied with the job and printed in its slot.

#include "support/OperatorSession.h"
#include "support/PrintedPage.h"

#include "road/InProcessSpooler.h"
#include "demo/DemoCanvases.h"
#include "demo/DemoTemplates.h"
#include "layout/files/LayoutVersions.h"
#include "layout/files/TemplateSaving.h"
#include "layout/objects/LayoutGeometry.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/files/FileSpecs.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "printing/queue/PrintQueue.h"
#include "settings/CanvasModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr OSType kQueueWindow = fourCC("pque");
constexpr UInt32 kGroupPhotoColour = 0xFF00FF;
// The group photo slot, in points, in the middle of the demo two-up's first image slot.
constexpr tDemoSlot kGroupSlot{100, 60, 188, 148};

const tDemoCanvas* demoCanvasNamed(const std::string& name) {
    for (const tDemoCanvas& canvas : demoCanvases())
        if (canvas.canvasName == name)
            return &canvas;
    return nullptr;
}

// The canvas's template saved again with a group photo slot named "Group Photo 1" over its
// first image slot, as the designer saves it.
void addGroupPhotoSlot(const tDemoCanvas& canvas, const fs::path& templates) {
    tTemplateLayout layout = demoTemplateLayout(canvas);
    auto group = TGroupPhotoObject::New(CLongRect_AC{IntToFixed(kGroupSlot.top), IntToFixed(kGroupSlot.left),
                                                     IntToFixed(kGroupSlot.bottom), IntToFixed(kGroupSlot.right)});
    group->SetConstants();
    group->fPictureFile.name.assign("Group Photo 1");
    layout.objects.push_back(std::move(group));
    layout.untitled = false;
    layout.version = kNewLayoutVersion;
    FSSpec file{};
    ASSERT_EQ(myMakeFSSpecFromPath(templates / std::string(canvas.templateName), &file), noErr);
    bool changed = true;
    ASSERT_EQ(doSave(layout, changed, file, nullptr), noErr);
}

// A plain magenta picture, as the photographer's group photo of the sitting.
void writeGroupPhoto(const fs::path& file) {
    constexpr int kSide = 200;
    std::vector<UInt8> pixels(size_t(kSide) * kSide * 4);
    for (size_t p = 0; p < pixels.size(); p += 4) {
        pixels[p] = 0xFF;
        pixels[p + 1] = 0xFF;
        pixels[p + 2] = 0x00;
        pixels[p + 3] = 0xFF;
    }
    const vorn::tImageRows rows{pixels.data(), kSide * 4, kSide, kSide};
    ASSERT_TRUE(vorn::writeImageFile(file, vorn::tWriteFormat::jpeg, rows, {}));
}

std::vector<fs::path> pagesIn(const fs::path& folder) {
    std::vector<fs::path> pages;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
            pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    return pages;
}

// The share of the group photo slot's middle that shows the group photo.
double groupPhotoShare(const fs::path& page, const tDemoCanvas& canvas) {
    TPrintedPage printed;
    if (!printed.Read(page))
        return -1;
    const double sx = double(printed.fWidth) / canvas.pageWidth, sy = double(printed.fHeight) / canvas.pageHeight;
    const int top = int((kGroupSlot.top + 20) * sy), bottom = int((kGroupSlot.bottom - 20) * sy);
    const int left = int((kGroupSlot.left + 20) * sx), right = int((kGroupSlot.right - 20) * sx);
    const long all = long(bottom - top) * long(right - left);
    return all > 0 ? double(printed.CountNear(kGroupPhotoColour, top, left, bottom, right, 40)) / double(all) : 0;
}

TEST(PrintQueueAsOperator, QueuedPrintsReachTheSpoolerWithTheSittingsGroupPhoto) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
    ASSERT_GE(vornX.feedCaptures(), 2);
    const tNewCanvasSizesVersion14* current = getCurrentCanvas();
    ASSERT_NE(current, nullptr);
    const tDemoCanvas* canvas = demoCanvasNamed(current->name.toUtf8());
    ASSERT_NE(canvas, nullptr) << current->name.toUtf8();
    addGroupPhotoSlot(*canvas, vornX.demo().templates);
    const fs::path sitting = vornX.sittingFolder();
    writeGroupPhoto(sitting / "Group Photo 1.jpg");
    const std::optional<fs::path> spool = spoolFolderPath();
    ASSERT_TRUE(spool);

    // Send All to the Spooler: the queued entry becomes a job, which the spooler prints.
    vornX.activate(kReview);
    vornX.key(Qt::Key_A, Qt::ControlModifier);
    vornX.chooseMenu("Print", "Add to Print Queue");
    ASSERT_TRUE(vornX.waitForWindow(kQueueWindow));
    ASSERT_EQ(getPrintQueue().CountEntries(), 1);
    vornX.screenshot(kQueueWindow, "operator-print-queue-one-entry");
    {
        CInProcessSpooler spooler;
        ASSERT_TRUE(spooler.Open(*spool)) << spooler.Problem();
        vornX.click(kQueueWindow, fourCC("aj2s"));
        vornX.settle();
        EXPECT_EQ(getPrintQueue().CountEntries(), 0) << "the entry was handed over";
        EXPECT_TRUE(fs::exists(*spool / std::string(kSpoolGraphicsFolderName) / "GROUP PHOTO FILES" / "Group Photo 1.jpg"))
            << "the job's copy of the group photo lies in the spool folder";
        const tSpoolerPass pass = spooler.PrintWaitingJobs();
        EXPECT_GE(pass.printed, 1);
        EXPECT_EQ(pass.bad, 0) << pass.trouble;
    }
    const std::vector<fs::path> sent = pagesIn(vornX.demo().printedPages);
    ASSERT_FALSE(sent.empty()) << "the spooler printed the queue's job";
    EXPECT_GT(groupPhotoShare(sent.front(), *canvas), 0.9) << "the group photo in its slot: " << sent.front();

    // Start: the queue prints its entries one after the other while the station idles.
    vornX.activate(kReview);
    vornX.chooseMenu("Print", "Add to Print Queue");
    ASSERT_EQ(getPrintQueue().CountEntries(), 1);
    CInProcessSpooler spooler;
    ASSERT_TRUE(spooler.Open(*spool)) << spooler.Problem();
    ASSERT_EQ(vornX.textOf(kQueueWindow, fourCC("strt")), "&Resume");
    vornX.click(kQueueWindow, fourCC("strt"));
    ASSERT_TRUE(vornX.runUntil([] { return getPrintQueue().CountEntries() == 0; }));
    const tSpoolerPass pass = spooler.PrintWaitingJobs();
    EXPECT_GE(pass.printed, 1);
    EXPECT_EQ(pass.bad, 0) << pass.trouble;
    EXPECT_GT(pagesIn(vornX.demo().printedPages).size(), sent.size()) << "the started queue printed too";
    const std::vector<std::string> shown = vornX.alertsShown();
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(),
                             [](const std::string& text) { return text.find("print queue") != std::string::npos; }));
}

} // namespace
