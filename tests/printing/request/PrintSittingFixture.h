/*
 * Builds the disk folders and the global state a print needs, and offers helpers to write
 * templates and read back the spool folder. SetUp saves the old settings first, writes the images,
 * loads them into fSitting, then makes that sitting, its picture source and the scripted host
 * current. The canvas it prepares names the template "Two Slots", which SetUp does not write: a
 * test has to call writeTemplate or write that file before it prints. The spooler start is caught
 * and counted in fSpoolerStarts, so no process is launched.
 */
#pragma once
// A sitting ready to print on a temporary folder tree: three small JPEGs in "Sitting" loaded
// into a test input handler (with a picture source over its list), the templates and nodes
// folders of the application, a spool folder with its tree, a canvas, and every global a print
// reads or changes put back after each test.

#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "layout/LayoutTestSupport.h"
#include "layout/drawing/SlotPictureSource.h"
#include "layout/files/TemplateFile.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/StampObject.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "preferences/printers/SpoolerStart.h"
#include "printing/host/PrintRequestHost.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FileObject.h"
#include "utilities/files/FolderTreeFixture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// Accepts files by their extension alone, in capitals or small letters, without opening them.
class TJpegSitting : public TVORNFileHandler {
public:
    bool IsValidFile(CFileObject* file) override {
        std::string name(file->GetFileSpec().name.text());
        // The characters pass as unsigned because tolower is undefined for negative values other
        // than EOF.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return name.ends_with(".jpg");
    }
};

// Answers the request's questions from what the test sets, and records them.
class TScriptedPrintHost : public MPrintRequestHost {
public:
    bool AskNumber(const char* prompt, SInt32& value) override {
        // Recorded before the answer is decided, so a cancelled question counts as asked too.
        fPrompts.emplace_back(prompt);
        // No answer set means cancelled: value is left untouched and false is returned.
        if (!fNumberAnswer)
            return false;
        value = *fNumberAnswer;
        return true;
    }
    std::optional<SInt32> fNumberAnswer;
    std::vector<std::string> fPrompts;
};

class PrintSittingTest : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        gTemplateFSSpec = folderForm("App/Templates");
        gNodeFSSpec = folderForm("App/Nodes");
        // Whole copies of the settings, so a test may change any field of them and TearDown still
        // brings everything back.
        fSavedServer = *getMyPrintServerPrefs();
        fSavedPrinting = *getMyPrintingPrefs();
        ASSERT_EQ(chooseSpoolFolder(diskRefNum(), makeFolder("Spool")), noErr);
        getMyPrintServerPrefs()->startSpoolerAutomatically = 1;
        // An installed spooler to start (the starter below only records the start).
        const std::filesystem::path programs = fRoot / "Programs";
        std::filesystem::create_directories(programs);
        std::filesystem::permissions(programs, std::filesystem::perms(0755));
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before it is made executable.
        std::ofstream(programs / "vorn-processor") << "#!/bin/sh\nexit 0\n";
        std::filesystem::permissions(programs / "vorn-processor", std::filesystem::perms(0755));
        if (const char* old = std::getenv("VORN_PROGRAM_DIR"))
            fSavedProgramDir = old;
        setenv("VORN_PROGRAM_DIR", programs.c_str(), 1);
        fInstallations.Install(gSpoolerStarter, [this](const std::vector<std::string>&) {
            ++fSpoolerStarts;
            return true;
        });
        fSavedPrinterType = getMyPrinterType();
        fSittingFolder = folderForm("Sitting");
        for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"})
            addImage(name);
        // Loading reads the folder, so the images have to be written before; files added later
        // reach the disk but not the list.
        fSitting.PutFilesInList(fSittingFolder.vRefNum, fSittingFolder.parID, false);
        fSavedHandler = setCurrentInputHandler(&fSitting);
        fInstallations.Install(gSlotPictureSource, &fSource);
        // Installing hands back the previous host, which TearDown installs again.
        fSavedHost = gPrintRequestHost.install(&fHost);

        fCanvas.inUse = 1;
        fCanvas.name.assign("Wallet");
        fCanvas.color = 1;
        fCanvas.imageSource = 2;
        fCanvas.minimumMarkedImages = 1;
        fCanvas.resolution = 20;
        fCanvas.wrapAround = 1;
        fCanvas.templateFileName.assign("Two Slots");
    }
    void TearDown() override {
        gPrintRequestHost.install(fSavedHost);
        fInstallations.Restore();
        setCurrentInputHandler(fSavedHandler);
        fInstallations.Restore();
        if (fSavedProgramDir)
            setenv("VORN_PROGRAM_DIR", fSavedProgramDir->c_str(), 1);
        else
            unsetenv("VORN_PROGRAM_DIR");
        setMyPrinterType(fSavedPrinterType);
        *getMyPrintServerPrefs() = fSavedServer;
        *getMyPrintingPrefs() = fSavedPrinting;
        FolderTreeTest::TearDown();
    }

    // The canvas prints the image given, from a one-slot template.
    void useChosenImageCanvas() {
        // The file is called "Two Slots" although it has one slot, since that is the name fCanvas
        // asks for.
        writeTemplate("Two Slots", 1, false);
        fCanvas.imageSource = kFillChosenImage;
        // With no minimum, the print does not depend on marks, and tests can leave the sitting
        // unmarked.
        fCanvas.minimumMarkedImages = 0;
    }

    void addImage(const char* name) {
        // The order is top, left, bottom, right: a picture 30 high and 40 wide.
        const Rect bounds{0, 0, 30, 40};
        const RGBColor red{0xFFFF, 0, 0};
        GWorldPtr picture = myNewColoredGWorld(&bounds, red);
        const FSSpec file = specIn("Sitting", name);
        ASSERT_EQ(writeGWorldToImageFile(picture, &file, 3, 72), noErr) << name;
        myDisposeGWorld(picture);
    }
    void mark(std::initializer_list<short> positions) {
        // Adds to the marks already there; a test that wants just these clears the others first.
        for (short position : positions)
            fSitting.GetImage(position)->MarkImage(true);
    }
    std::vector<bool> marks() {
        std::vector<bool> result;
        // Positions count from 1 but the result from 0, so marks()[0] belongs to image 1. Images
        // removed from the list shorten the result.
        for (long i = 1; i <= fSitting.GetFileList()->GetSize(); ++i)
            result.push_back(fSitting.GetImage(i)->IsImageMarked());
        return result;
    }

    // A template in the templates folder: `slots` image slots, then the node and the stamp when
    // asked.
    static tTemplateLayout letterPage() {
        tTemplateLayout layout;
        // A letter page at 72 points to the inch: 792 / 72 = 11 and 612 / 72 = 8.5, so points and
        // inches agree. Tests of bad sizes change one of them afterwards.
        layout.pageHeight = 792;
        layout.pageWidth = 612;
        layout.inchWidth = 8.5f;
        layout.inchHeight = 11;
        return layout;
    }
    void writeTemplate(const std::string& name, int slots, bool nodeAndStamp) {
        tTemplateLayout layout = letterPage();
        for (int i = 0; i < slots; ++i)
            layout.objects.push_back(TImageObject::New(pointsRect(10, 10 + 100 * i, 100, 100 + 100 * i)));
        if (nodeAndStamp) {
            // The node is a layout file of its own in the nodes folder, holding one stamp; the
            // page refers to it by the name "Frame" only, so both files must be there for the
            // print.
            tTemplateLayout node;
            node.layoutType = kNodeFileType;
            node.objects.push_back(TStampObject::New(pointsRect(0, 0, 20, 50)));
            const tBytes nodeBytes = writtenTemplate(node);
            writeFile("App/Nodes/Frame", std::string(nodeBytes.begin(), nodeBytes.end()));
            FSSpec nodeFile;
            nodeFile.name.assign("Frame");
            layout.objects.push_back(TNodeViewObject::New(pointsRect(120, 10, 170, 110), nodeFile));
            layout.objects.push_back(TStampObject::New(pointsRect(180, 10, 200, 110)));
        }
        const tBytes bytes = writtenTemplate(layout);
        writeFile("App/Templates/" + name, std::string(bytes.begin(), bytes.end()));
    }

    std::vector<std::string> namesIn(const std::string& folder) const {
        std::vector<std::string> names;
        std::error_code error;
        // With an error code the iterator of a missing folder is simply at its end instead of
        // throwing, so a spool folder without jobs and one that is not there both give an empty
        // list.
        for (const auto& entry : std::filesystem::directory_iterator(disk() / "Spool" / folder, error)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with("."))
                names.push_back(name);
        }
        // Directories are read in no fixed order; sorting puts 001_ before 002_, which tests that
        // compare by index need.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> jobNames() const { return namesIn(std::string(kSpoolJobsFolderName)); }
    std::vector<std::string> spooledImages() const { return namesIn(std::string(kSpoolImagesFolderName)); }

    TJpegSitting fSitting;
    // Built from the list inside fSitting, so it has to be declared after it: members are
    // constructed in order of declaration and destroyed in reverse.
    TImageListPictureSource fSource{fSitting.GetFileList()};
    TScriptedPrintHost fHost;
    tNewCanvasSizesVersion14 fCanvas;
    FSSpec fSittingFolder;
    int fSpoolerStarts = 0;

private:
    tPrintServerPrefs fSavedServer;
    tPrintingPrefs fSavedPrinting;
    vorn::CInstallations fInstallations;
    std::optional<std::string> fSavedProgramDir;
    SInt16 fSavedPrinterType = 0;
    TVORNFileHandler* fSavedHandler = nullptr;
    MPrintRequestHost* fSavedHost = nullptr;
};
