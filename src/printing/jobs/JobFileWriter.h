#pragma once
// Writing one page as a print job into the spool folder, for Vorn-Processor.
//
// The hand-off is atomic and durable: the job is written under a temporary name ("TempFile",
// or it followed by a number) in the jobs folder, its images are copied complete into
// "IMAGES FOLDER ƒ" first, the file is synced and only then renamed to its final name
// (JobFileNames.h). A job that cannot be completed never gets a final name: it is moved, under
// its temporary name, into "UNKNOWN JOBS FOLDER ƒ" (or removed when even that fails) and the
// result says it failed, so that no image of it counts as printed.
//
// The print view (or the drop page) describes the page with tJobPage; the images of the sitting
// come through MJobImageSource (the input handler in the photo station).

#include "layout/objects/LayoutObject.h"
#include "platform/files/FileTypes.h"
#include "platform/graphics/Pictures.h"
#include "printing/jobs/JobFileFormat.h"
#include "settings/ColorAdjustRecords.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TVORNFileHandler;

// The longer side of a job's file preview: what the spooler's thumbnail shows, kept small so
// that the preview fits the job's side file.
inline constexpr int kJobPreviewSide = 256;

// Told the location of a copy for a job before the copy is made or renamed there.
using tCopyNaming = std::function<void(const FSSpec&)>;

// The sitting's images as the job writer uses them. Positions are 1-based.
class MJobImageSource {
public:
    virtual ~MJobImageSource() = default;
    // Copies the image file at the position into the folder (volume, own id) under a free name
    // and gives the copy's location; noErr, or the code of the failure (the copy then left out).
    // `naming` is told every name the copy is about to take, before it takes it.
    virtual OSErr CopyImage(long position, SInt16 volume, SInt32 folder, FSSpec* copy,
                            const tCopyNaming& naming) = 0;
    // Makes the image at the position the current one.
    virtual void SetCurrentImage(long position) = 0;
    // The current image's file name with its extension; empty without one.
    virtual Str255 CurrentImageFileName() = 0;
    // The colour values of the image at the position (node slots take them).
    virtual myImageColorAdjustInfo ColorOf(long position) = 0;
    // The image went into a job: queued with the printed images (after a written job only).
    virtual void PostProcessFile(long position) = 0;
    // A picture of the image at the position for the job's file preview, at most
    // kJobPreviewSide on its longer side (the caller owns it); null when there is none. The
    // current image stays as it was.
    virtual PicHandle ThumbnailPicture(long /*position*/) { return nullptr; }
};

// The input handler as the image source.
class TInputHandlerJobImages : public MJobImageSource {
public:
    explicit TInputHandlerJobImages(TVORNFileHandler* handler) : fHandler(handler) {}
    OSErr CopyImage(long position, SInt16 volume, SInt32 folder, FSSpec* copy, const tCopyNaming& naming) override;
    void SetCurrentImage(long position) override;
    Str255 CurrentImageFileName() override;
    myImageColorAdjustInfo ColorOf(long position) override;
    void PostProcessFile(long position) override;
    PicHandle ThumbnailPicture(long position) override;

private:
    TVORNFileHandler* fHandler;
};

class TImageObject;

// A page that keeps the look of its image slots itself (the drop page: each node's turn,
// framing, colour, masks and key): asked for each image slot written with an image, with the
// slot as the page holds it, the image it goes out with and a copy of it naming the image's copy;
// true when it gave the copy the look, which is then written in the slot's place.
using tJobSlotLook = std::function<bool(const TImageObject& pageSlot, long image, TImageObject& written)>;

// A node whose image slots show images of their own (the drop page): its objects as the page
// holds them, and the image each slot shows (below 1 for none, "No File").
struct tJobNodeObjects {
    tLayoutObjectList* objects = nullptr;
    std::function<long(const TLayoutObject& slot)> imageOf;
};

// The objects of a sub-job, in drawing order, with the images of its slots and nodes (as for
// a page below).
struct tJobSubJobObjects {
    tLayoutObjectList* objects = nullptr;
    std::function<long(const TLayoutObject& object)> nextImage;
    std::function<tJobNodeObjects(const TLayoutObject& node)> nodeObjects;
    bool stampsFollowImages = false;
    tJobSlotLook slotLook;
};

// One page to be written.
struct tJobPage {
    // Fields 1 to 37 (JobHeaderValues.h fills them from the settings).
    tJobFileHeader header;
    // The page's objects in drawing order; borrowed. Slots and nodes get their image locations,
    // texts their print words, while the job is written.
    tLayoutObjectList* objects = nullptr;
    // The image of the next image slot or node, asked once per such object in list order (the
    // print view's GetNextImageFile and its node rule); below 1 for none ("No File").
    std::function<long(const TLayoutObject& object)> nextImage;
    // The review window shows a composed page (modes 5 and 6): the main list's slots take their
    // picture from the sub-job and carry no image file of their own: they name the first image
    // the sub-job copied (the spooler places the sub-job only into a slot that names a file), or
    // "No File" without one; nothing is copied or counted as printed for them.
    bool composedPage = false;
    // The drop page's nodes, asked for each node object of the page: objects null for a node
    // whose slots all show the node's image, its definition read from the nodes folder.
    std::function<tJobNodeObjects(const TLayoutObject& node)> nodeObjects;
    // The page's file-name stamps show the image written last before them, none before the
    // first image (the drop page), instead of the current image.
    bool stampsFollowImages = false;
    tJobSlotLook slotLook;
    // The sub-job block and its objects (the drop page of the composed-page modes), when the
    // job carries one. Its slots name copies of their images as a page's own slots do.
    std::optional<tJobSubJob> subJob;
    tJobSubJobObjects subJobObjects;
    // Naming: the canvas's fill mode; in fill modes 2 and 3 the print view's job-name counter
    // (counted up by one for each job named, also after a failure) numbers the name.
    short fillMode = 1;
    long* jobNameCounter = nullptr;
    // The job's creation date is set four hours back, so that it is printed before waiting jobs.
    bool backDate = false;
    // Printer type 8: the print record for resource 'PRNT' 128 "PrintRec"; empty for none.
    std::vector<unsigned char> printRecord;
};

struct tJobWriteResult {
    OSErr error = noErr;
    // The job under its final name (empty after a failure).
    std::filesystem::path job;
    // The image of the last slot or node written; 0 for none.
    long lastImage = 0;
    bool ok() const { return error == noErr; }
};

// Writes the page's job. The spool folders come from the spool folder settings. Messages:
// "Unable to Create Job File - Please Check Print Spooler Folder!" (no free temporary name or
// no jobs folder), "Unable to Create Job File - Destination is Locked or Invalid!" (the file
// cannot be made), "Job file could not be closed…" (writing or syncing failed),
// "SaveJobFile: Unable to write to job file name to disk!!!" (no final name could be given).
tJobWriteResult FillInImageFSSpec4BGPrinting(tJobPage& page, MJobImageSource& images);

// The same, then starts the spooler when the job was written and the settings ask for it.
tJobWriteResult CreateJobFile4BackgroundPrinting(tJobPage& page, MJobImageSource& images);
