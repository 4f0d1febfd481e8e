/*
 * Gives the job writer a complete small world to work in and records what it asks for. page()
 * fills in a tJobPage whose nextImage callback hands out image numbers from fQueue; the writer
 * then turns to CSittingImages with those numbers for copies, colours, thumbnails and the mark
 * that an image was printed. Image numbers count from 1, and 0 stands for no image. The page
 * points into the fixture and at the caller's object list, so it must not outlive either.
 */
#pragma once
// A spool folder tree on the test volume, the spool folder settings pointing at it, a sitting of
// small image files and a node definition, and an image source over the sitting that copies with
// the file layer (or refuses a copy when told to). Settings changed here are put back.

#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/files/TemplateFile.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "printing/jobs/JobFileWriter.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/FolderTreeFixture.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

class CSittingImages : public MJobImageSource {
public:
    OSErr CopyImage(long position, SInt16 volume, SInt32 folder, FSSpec* copy, const tCopyNaming& naming) override {
        // Counted before any check, so refused and failed copies are included in fCopyCalls.
        ++fCopyCalls;
        if (position == fRefuseAt)
            return ioErr;
        if (position < 1 || size_t(position) > fFiles.size())
            return paramErr;
        FSSpec source;
        if (const OSErr error = myMakeFSSpecFromPath(fFiles[size_t(position - 1)], &source))
            return error;
        FSSpec target{volume, folder, source.name};
        // naming runs before the copy, so a name it changes is the one the file gets. *copy is
        // filled only once the copy has succeeded.
        naming(target);
        if (const OSErr error = doCopyTheFile(&source, &target, false))
            return error;
        *copy = target;
        return noErr;
    }
    void SetCurrentImage(long position) override { fCurrent = position; }
    Str255 CurrentImageFileName() override {
        // The number is checked here and not in SetCurrentImage; without a valid current image the
        // name is empty.
        if (fCurrent < 1 || size_t(fCurrent) > fFiles.size())
            return {};
        return Str255::fromUtf8(fFiles[size_t(fCurrent - 1)].filename().string());
    }
    myImageColorAdjustInfo ColorOf(long position) override {
        myImageColorAdjustInfo color;
        // The colour depends on the image number, so a test can tell whose colour a slot received:
        // image 2 gives 4.
        color.red = SInt16(position * 2);
        return color;
    }
    void PostProcessFile(long position) override { fPrinted.push_back(position); }
    // A small picture of the image, as a handler's thumbnail.
    PicHandle ThumbnailPicture(long position) override {
        // Noted before the picture is made, so a request is recorded even if it yields no picture.
        fThumbnailsAsked.push_back(position);
        // The order is top, left, bottom, right: 30 high and 40 wide.
        const Rect bounds{0, 0, 30, 40};
        vorn::tOwnedOffscreen picture(myNewGWorld(&bounds));
        return picture ? NewPictureFromGWorld(picture.get(), &bounds) : nullptr;
    }

    std::vector<std::filesystem::path> fFiles;
    long fCurrent = 0;
    long fRefuseAt = 0;
    int fCopyCalls = 0;
    std::vector<long> fPrinted;
    std::vector<long> fThumbnailsAsked;
};

class JobWriterTest : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        // fDefaults starts out fresh for each test, so stored settings neither come from the
        // user's own nor pass from one test to another.
        fOldDefaults = setUserDefaultsBackend(&fDefaults);
        // Copied before the folder references below are changed, as prefs refers to the live
        // settings.
        fSavedServer = *getMyPrintServerPrefs();
        tPrintServerPrefs& prefs = *getMyPrintServerPrefs();
        prefs.spoolFolder = reference("Spool");
        prefs.imagesFolder = reference("Spool/IMAGES FOLDER \u0192");
        prefs.jobsFolder = reference("Spool/PRINT JOBS FOLDER \u0192");
        prefs.unknownJobsFolder = reference("Spool/UNKNOWN JOBS FOLDER \u0192");
        gNodeFSSpec = folderForm("Nodes");
        // The order fixes the image numbers: IMG_0001.jpg is image 1, IMG_0003.jpg is image 3.
        for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"}) {
            writeFile(std::string("Sitting/") + name, std::string("picture ") + name);
            fImages.fFiles.push_back(disk() / "Sitting" / name);
        }
    }
    void TearDown() override {
        *getMyPrintServerPrefs() = fSavedServer;
        // The backend in use is a member of this object, so the old one must be back before the
        // object is destroyed.
        setUserDefaultsBackend(fOldDefaults);
        FolderTreeTest::TearDown();
    }

    tFolderReference reference(const std::string& relative) {
        const FSSpec folder = folderForm(relative);
        return {folder.vRefNum, folder.parID};
    }
    std::filesystem::path spool(const std::string& sub) const { return disk() / "Spool" / sub; }
    std::filesystem::path jobsFolder() const { return spool("PRINT JOBS FOLDER \u0192"); }
    std::filesystem::path imagesFolder() const { return spool("IMAGES FOLDER \u0192"); }
    std::filesystem::path unknownFolder() const { return spool("UNKNOWN JOBS FOLDER \u0192"); }

    // The visible names of a folder, sorted.
    static std::vector<std::string> namesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        // A folder that is missing or cannot be opened gives an empty list instead of an
        // exception, so an empty result does not show that the folder exists.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            if (entry.path().filename().string()[0] != '.')
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A node definition in the nodes folder: one image slot and one text.
    void writeNodeFile(const std::string& name) {
        tTemplateLayout layout;
        layout.layoutType = kNodeFileType;
        layout.pageHeight = 144;
        layout.pageWidth = 144;
        layout.objects.push_back(TImageObject::New(CLongRect_AC{0, 0, IntToFixed(100), IntToFixed(100)}));
        layout.objects.push_back(TTextObject::New(CLongRect_AC{0, 0, IntToFixed(20), IntToFixed(100)}));
        CBufferStream_AC stream;
        // A failed ASSERT leaves only this helper, before any file is created; the calling test
        // runs on.
        ASSERT_EQ(writeTemplate(stream, layout), noErr);
        std::filesystem::create_directories(disk() / "Nodes");
        std::ofstream out(disk() / "Nodes" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(stream.Bytes().data()), std::streamsize(stream.Bytes().size()));
    }

    static std::unique_ptr<TImageObject> slot() {
        return TImageObject::New(CLongRect_AC{0, 0, IntToFixed(200), IntToFixed(150)});
    }

    // A page whose image slots and nodes take the images in turn from `images`.
    tJobPage page(tLayoutObjectList& objects, std::vector<long> images, short fillMode = 2) {
        tJobPage p;
        p.header.printerType = 21;
        p.header.canvasNumber = 1;
        p.header.quantity = 1;
        p.header.canvasName = Str31::fromUtf8("5x7");
        p.header.resolution = 300;
        p.objects = &objects;
        // A new page replaces the queue, so finish writing one page before building the next.
        fQueue = std::move(images);
        // Numbers are handed out in the order of the calls and each is used once: {1, 1, 1, 2}
        // serves four requests, and a fifth gets 0. The callback captures this fixture and not the
        // page.
        p.nextImage = [this](const TLayoutObject&) {
            if (fQueue.empty())
                return 0L;
            const long next = fQueue.front();
            fQueue.erase(fQueue.begin());
            return next;
        };
        p.fillMode = fillMode;
        // Pages of one test share this counter, so run numbers go on from job to job unless a test
        // puts in a counter of its own.
        p.jobNameCounter = &fCounter;
        return p;
    }

    CSittingImages fImages;
    std::vector<long> fQueue;
    long fCounter = 1;
    CMemoryUserDefaultsBackend fDefaults;
    MUserDefaultsBackend* fOldDefaults = nullptr;
    tPrintServerPrefs fSavedServer;
};
