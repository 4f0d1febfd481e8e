/*
 * Gives the queue tests a set of replaced globals and a queue that calls back into the test. SetUp
 * saves the current input handler, printer type and canvas before changing them, and TearDown puts
 * them back before the base fixture is taken down. A test picks a canvas and marks, adds entries
 * to fQueue and drives it; the callback then records in fPrinted what it was handed and answers
 * with fPrintResult.
 */
#pragma once
// The print queue's tests' world: a sitting of five images, the current printer type and a canvas
// of the fill mode the test chooses, and a queue whose entries are recorded as printed rather
// than printed.

#include "printing/queue/PrintQueue.h"
#include "settings/PrinterTypes.h"
#include "sittings/HandlerFixture.h"

#include <string>
#include <vector>

constexpr SInt16 kQueuedPrinterType = 9;

struct tPrinted {
    std::string imageName; // fill mode 1: the image at the position handed over
    short position = 0;
    bool spooled = false;
    std::vector<std::string> markedDuringPrint;
};

class PrintQueueTest : public HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        fFolder = makeFolder("sitting");
        for (const char* name : {"IMG_0001.png", "IMG_0002.png", "IMG_0003.png", "IMG_0004.png", "IMG_0005.png"})
            makeImage(fFolder, name);
        loadFolder(fFolder);
        fHandlerBefore = setCurrentInputHandler(fHandler.get());
        fPrinterTypeBefore = getMyPrinterType();
        fCanvasBefore = getCurrentCanvas();
        setMyPrinterType(kQueuedPrinterType);
        useCanvas("4x6", 1, 1);
        fQueue.SetPrinter([this](const tPrintQueueStruct& entry, short position, bool spooled) {
            tPrinted printed;
            printed.position = position;
            printed.spooled = spooled;
            // Other fill modes leave the name empty; their images are told by the marks recorded
            // below.
            if (entry.canvas.imageSource == 1)
                printed.imageName = fHandler->GetImage(position)->GetFileName().toUtf8();
            // Taken during the call, because the operator's marks are back by the time a test can
            // look.
            printed.markedDuringPrint = markedNames();
            fPrinted.push_back(printed);
            // Read at each call, so a test can set -1 after SetUp to make the next print fail.
            return fPrintResult;
        });
        THeadlessAlerts::shared().reset();
    }
    void TearDown() override {
        SetCurrentCanvas(fCanvasBefore);
        setMyPrinterType(fPrinterTypeBefore);
        setCurrentInputHandler(fHandlerBefore);
        THeadlessAlerts::shared().reset();
        HandlerFixture::TearDown();
    }

    void useCanvas(const char* name, SInt16 fillMode, SInt16 minimumMarked) {
        fCanvas.name = Str31(name);
        fCanvas.imageSource = fillMode;
        fCanvas.minimumMarkedImages = minimumMarked;
        SetCurrentCanvas(&fCanvas);
    }
    void markOnly(std::initializer_list<short> positions) {
        // The old marks go first, so the given positions, counted from 1, end up as the whole
        // selection.
        fHandler->MarkAllImages(false, false);
        for (short p : positions)
            fHandler->GetImage(p)->MarkImage(true);
    }
    std::vector<std::string> markedNames() const {
        std::vector<std::string> names;
        // Names come out in list order, not in the order of marking, so moving an image changes
        // the result.
        for (long i = 1; i <= fHandler->GetNumberOfFiles(); ++i)
            if (fHandler->GetImage(i)->IsImageMarked())
                names.push_back(fHandler->GetImage(i)->GetFileName().toUtf8());
        return names;
    }

    ShownMessages fMessages;
    std::filesystem::path fFolder;
    TVORNFileHandler* fHandlerBefore = nullptr;
    SInt16 fPrinterTypeBefore = 0;
    tNewCanvasSizesVersion14* fCanvasBefore = nullptr;
    tNewCanvasSizesVersion14 fCanvas;
    TPrintQueue fQueue;
    std::vector<tPrinted> fPrinted;
    short fPrintResult = 0;
};
