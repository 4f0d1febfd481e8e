/*
 * Turns a page's layout objects into job records and copies the images they show into the images
 * folder. WritePageObjects walks the page in drawing order and hands each object to writeSlot,
 * writeNode or writeOther; nodes recurse, with a chain of node names guarding against endless
 * nesting. copyOf remembers which positions were copied, so repeated images share one file, and
 * that record later tells PostProcessPrintedImages what went into the job. The settings for looks,
 * node objects and stamps have to be in place before the walk, and post-processing belongs after
 * the job has its final name.
 */
#include "printing/jobs/JobObjectWriter.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "layout/files/TemplateFile.h"
#include "layout/files/TemplateQueries.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/ProgressIndicator.h"

#include <algorithm>

namespace {

// The count goes into the stream ahead of the records, so this test must stay the same as the skip
// test in the loops that write them. If they differ, the reader takes the wrong number of entries.
UInt32 countRecords(const tLayoutObjectList& objects) {
    UInt32 count = 0;
    for (const auto& object : objects)
        if (object && object->WritesRecord())
            ++count;
    return count;
}

// A graphic that is not there (or whose record names nothing usable) is drawn as missing by the
// spooler, as it would be here; any other failure leaves the job incomplete.
bool graphicCopyFailed(OSErr error) { return error != noErr && error != fnfErr && error != paramErr; }

void giveProgressATurn() {
    if (gProgressIndicator)
        gProgressIndicator->Continue(0);
}

} // namespace

FSSpec noFileLocation() { return FSSpec{0, 0, Str63::fromUtf8("No File")}; }

CJobObjectWriter::CJobObjectWriter(MJobImageSource& images, const tFolderReference& imagesFolder,
                                   const FSSpec& spoolFolder, bool composedPage)
    : fImages(images), fImagesFolder(imagesFolder), fSpoolFolder(spoolFolder), fComposedPage(composedPage) {}

// Gives the location of the job's copy of an image, making the copy on first request. With image 3
// in two slots, the second request finds the stored location: both slots name the same file and 3
// enters the printed list once. A failed copy is not recorded anywhere, and its error goes back to
// the caller.
OSErr CJobObjectWriter::copyOf(long position, FSSpec& copy) {
    if (const auto found = fCopies.find(position); found != fCopies.end()) {
        copy = found->second;
        return noErr;
    }
    FSSpec made;
    // Noted before the copy takes its name: a kill after it leaves nothing the note misses.
    const tCopyNaming naming = [this](const FSSpec& name) {
        // Just the name is taken from what the source reports; volume and folder are those of the
        // images folder, so the note gets a full location.
        if (fCopyNoted)
            fCopyNoted(FSSpec{fImagesFolder.volume, fImagesFolder.folderID, name.name});
    };
    if (const OSErr error =
            fImages.CopyImage(position, fImagesFolder.volume, fImagesFolder.folderID, &made, naming))
        return error;
    // The stored location is set to the images folder's own volume and id, whatever the source
    // filled in, because this is what the job's records will carry.
    made.vRefNum = fImagesFolder.volume;
    made.parID = fImagesFolder.folderID;
    fCopies.emplace(position, made);
    if (!fFirstCopy)
        fFirstCopy = made;
    fPrinted.push_back(position);
    copy = made;
    return noErr;
}

// The lookup runs once per writer, and a missing default is remembered too, so later slots do not
// ask again. The returned pointer refers to the writer's own member and must not outlive the
// writer; null means there is no default.
const tChromaKeyBlock* CJobObjectWriter::defaultKeyBlock() {
    if (!fDefaultKeyLooked) {
        fDefaultKeyLooked = true;
        auto settings = std::make_unique<tChromaKeySettings>();
        if (getDefaultChromaKeySettings(&settings->parameters)) {
            // These values are kept apart from the stored parameters and have to be added before
            // the block is serialised.
            settings->exclusionMask = gExclusionMaskRect;
            settings->defocusValue = gDefocusValue;
            settings->inwardFlag = gInwardFlag;
            settings->shrinkValue = gShrinkValue;
            CBufferStream_AC block;
            TChromaKeySettings::WriteTo(&block, settings.get());
            fDefaultKey = tChromaKeyBlock(block.Bytes().begin(), block.Bytes().end());
        }
    }
    return fDefaultKey ? &*fDefaultKey : nullptr;
}

// Location and colour are set on the slot itself, and before the clone is made, so that the
// written copy carries them as well. Without `colorFrom` the slot keeps the colour values it has.
OSErr CJobObjectWriter::writeSlot(CStream_AC& stream, TImageObject& slot, const FSSpec& image,
                                  std::optional<long> colorFrom, long imageNumber) {
    slot.fImageFSSpec = image;
    if (colorFrom)
        slot.fColorAdjust = fImages.ColorOf(*colorFrom);
    slot.SetConstants();
    // The page's own slot keeps its template values; the look goes out on a copy.
    std::unique_ptr<TLayoutObject> looked;
    TImageObject* written = &slot;
    // An image number below 1 means an empty slot or a composed page, and no look is asked for.
    // When the callback returns false the clone is dropped and the slot itself is written.
    if (fSlotLook && imageNumber >= 1) {
        looked = slot.Clone();
        if (fSlotLook(slot, imageNumber, static_cast<TImageObject&>(*looked)))
            written = static_cast<TImageObject*>(looked.get());
    }
    // A composite slot counts as having its own key only when the flag is set and the block has
    // its full size; otherwise the default goes along.
    const bool needsDefault =
        written->fComposite && !(written->fHasCKSettings && written->fKeyBlock.size() == kChromaKeyBlockBytes);
    written->WriteToJob(&stream, needsDefault ? defaultKeyBlock() : nullptr);
    return noErr;
}

// Writes the node's record, then a count, then that many entries. The count is written even when
// it is 0, since the reader expects one after each node. `image` and `imageNumber` are what the
// slots inside will show.
OSErr CJobObjectWriter::writeNode(CStream_AC& stream, TNodeViewObject& node, const FSSpec& image, long imageNumber,
                                  std::vector<std::string>& chain) {
    node.SetConstants();
    node.WriteToNew(&stream);
    // Objects supplied by the page replace the definition for an outermost node only; with a name
    // already in the chain, nodes are read from the nodes folder.
    if (fNodeObjects && chain.empty() && !fComposedPage)
        if (const tJobNodeObjects own = fNodeObjects(node); own.objects)
            return writeOwnNode(stream, node, own, imageNumber, chain);
    // The node's own objects, read from its definition in the nodes folder. A node that holds
    // itself, or one nested too deep, carries none.
    const std::string name(node.fNodeFile.name.text());
    // If A holds B and B holds A again, the chain is A, B when the inner A is reached, so that A
    // is written with count 0 and the recursion ends.
    const bool insideItself = std::find(chain.begin(), chain.end(), name) != chain.end();
    tLayoutObjectList own;
    // The chain holds the nodes around this one, so its size plus one is this list's depth. The
    // limit matches the reader's, which rejects a job nested deeper.
    if (imageNumber >= 1 && !insideItself && chain.size() + 1 <= size_t(kMaxJobNodeDepth))
        ReadLayoutObjectsFromFileToList(kNodeFileType, node.fNodeFile, &own);
    UInt32 count = countRecords(own);
    // An oversized list inside a node is written as empty, whereas a page's own list over the
    // limit makes the job be refused.
    if (count > kMaxJobObjects)
        count = 0;
    stream.WriteLong(SInt32(count));
    if (count == 0)
        return noErr;
    // Pushed after the early return for an empty list, so each push meets the pop below, which is
    // also reached when an error ends the loop.
    chain.push_back(name);
    OSErr error = noErr;
    for (auto& object : own) {
        if (!object || !object->WritesRecord())
            continue;
        const OSType kind = object->GetTypeCode();
        // Each slot of the definition shows the node's image and takes that image's colour values;
        // on a composed page the slots keep their own.
        if (kind == fourCC("imag"))
            error = writeSlot(stream, static_cast<TImageObject&>(*object), image,
                              fComposedPage ? std::nullopt : std::optional<long>(imageNumber));
        else if (kind == fourCC("node"))
            error = writeNode(stream, static_cast<TNodeViewObject&>(*object), image, imageNumber, chain);
        else
            error = writeOther(stream, *object, imageNumber);
        // The count already written is now too high, so the stream is unusable as a job; the error
        // has to reach the caller, which sets the file aside.
        if (error != noErr)
            break;
    }
    chain.pop_back();
    return error;
}

// A node of the drop page: its objects as the page shows them, each slot with its own image
// (copied once per job like every other), a file-name stamp with the image written before it.
OSErr CJobObjectWriter::writeOwnNode(CStream_AC& stream, TNodeViewObject& node, const tJobNodeObjects& own,
                                     long imageNumber, std::vector<std::string>& chain) {
    // A node that was given no image goes out empty, even if its slots could name images of their
    // own.
    UInt32 count = imageNumber >= 1 ? countRecords(*own.objects) : 0;
    if (count > kMaxJobObjects)
        count = 0;
    stream.WriteLong(SInt32(count));
    if (count == 0)
        return noErr;
    chain.emplace_back(node.fNodeFile.name.text());
    // The two values part at an empty slot. Starting from image 2, a slot with image 5 sets both
    // to 5; an empty slot after it leaves `shown` at 5 but makes `carried` -1. A nested node then
    // still shows image 5, while a file-name stamp that follows the images stays blank.
    long shown = imageNumber;
    long carried = imageNumber; // for the stamps: the image of the slot before, -1 when empty
    OSErr error = noErr;
    for (auto& object : *own.objects) {
        if (!object || !object->WritesRecord())
            continue;
        giveProgressATurn();
        const OSType kind = object->GetTypeCode();
        if (kind == fourCC("imag")) {
            // Without the callback, the slots fall back to the node's image.
            const long position = own.imageOf ? own.imageOf(*object) : imageNumber;
            FSSpec location = noFileLocation();
            carried = position >= 1 ? position : -1;
            if (position >= 1) {
                fImages.SetCurrentImage(position);
                error = copyOf(position, location);
                if (error != noErr)
                    break;
                fLastImage = shown = position;
            }
            error = writeSlot(stream, static_cast<TImageObject&>(*object), location,
                              position >= 1 ? std::optional<long>(position) : std::nullopt, position);
        } else if (kind == fourCC("node")) {
            FSSpec location = noFileLocation();
            if (shown >= 1)
                error = copyOf(shown, location);
            // The chain now holds this node's name, so the nested one is filled from its
            // definition and not from the page.
            if (error == noErr)
                error = writeNode(stream, static_cast<TNodeViewObject&>(*object), location, shown, chain);
        } else {
            error = writeOther(stream, *object, carried);
        }
        if (error != noErr)
            break;
    }
    chain.pop_back();
    return error;
}

// Writes everything that is neither slot nor node. Stamp and text objects first get their final
// words, which stay in the object afterwards; overlays and group photos first get their graphic
// copied into the spool folder.
OSErr CJobObjectWriter::writeOther(CStream_AC& stream, TLayoutObject& object, long imageNumber) {
    const OSType kind = object.GetTypeCode();
    if (kind == fourCC("stmp")) {
        auto& stamp = static_cast<TStampObject&>(object);
        const bool fileName = stamp.fKind == kFileNameStampKind;
        // Following the images, `imageNumber` is the one carried from the slot before: 0 before
        // any (the last image written), -1 after an empty slot, which names no image.
        long image = imageNumber;
        if (fileName && fStampsFollowImages && image == 0)
            image = fLastImage;
        stamp.ForgetFileName();
        if (fileName && fStampsFollowImages && image < 1) {
            stamp.fStampText = Str255();
        } else {
            // The printing text depends on the current image, so the stamp's image is made current
            // first. A page whose stamps do not follow the images passes 0 here, and the stamp
            // uses whichever image is current.
            if (fileName && !fComposedPage && image >= 1)
                fImages.SetCurrentImage(image);
            stamp.fStampText = stamp.GetStringToDraw4Printing();
        }
    } else if (kind == fourCC("edtx") || kind == fourCC("dtbs")) {
        auto& text = static_cast<TTextObject&>(object);
        Str255 words = text.fText;
        text.GetStringToDraw(words, true);
        text.fText = words;
    }
    object.SetConstants();
    OSErr copied = noErr;
    if (kind == fourCC("fovl"))
        copied = static_cast<TFileOverlayObject&>(object).SetCurrentCategory(fSpoolFolder);
    else if (kind == fourCC("grou"))
        copied = static_cast<TGroupPhotoObject&>(object).SetCurrentCategory(fSpoolFolder);
    // A full disk, for example, ends the job here, while a graphic that is not found lets the
    // record go out.
    if (graphicCopyFailed(copied))
        return copied;
    if (kind == fourCC("grou") && copied != noErr) {
        // The sitting holds no such picture: the job names none, so that a copy an earlier job
        // left in the spool folder under that name never prints in its place.
        auto none = object.Clone();
        // The name is cleared on a clone, so the page's own object keeps its picture.
        static_cast<TGroupPhotoObject&>(*none).fPictureFile.name = Str63();
        none->WriteToNew(&stream);
        return noErr;
    }
    object.WriteToNew(&stream);
    return noErr;
}

// Writes the entries without their count: the caller must have written it before, counted by the
// same WritesRecord test. The first error ends the walk.
OSErr CJobObjectWriter::WritePageObjects(CStream_AC& stream, tLayoutObjectList& objects,
                                         const std::function<long(const TLayoutObject&)>& nextImage) {
    std::vector<std::string> chain;
    // 0 until the first slot or node, then the image of the latest one, or -1 if that was empty.
    // On a composed page it stays 0.
    long carried = 0;
    for (auto& object : objects) {
        if (!object || !object->WritesRecord())
            continue;
        giveProgressATurn();
        const OSType kind = object->GetTypeCode();
        if (kind != fourCC("imag") && kind != fourCC("node")) {
            if (const OSErr error = writeOther(stream, *object, fStampsFollowImages ? carried : 0))
                return error;
            continue;
        }
        // Asked once for each slot or node, even on a composed page where the answer is then
        // replaced, because the callback hands out images in list order.
        long image = nextImage ? nextImage(*object) : 0;
        if (!fComposedPage)
            carried = image >= 1 ? image : -1;
        // A composed page's slots show the sub-job's picture; its nodes are filled as for image 1.
        if (fComposedPage)
            image = 1;
        // A composed page's slots name the sub-job's first copy if the caller has set one, and "No
        // File" otherwise.
        FSSpec location = fComposedPage && fComposedLocation ? *fComposedLocation : noFileLocation();
        if (!fComposedPage && image >= 1) {
            fImages.SetCurrentImage(image);
            if (const OSErr error = copyOf(image, location))
                return error;
            fLastImage = image;
        }
        // A slot directly on the page keeps its own colour values, unlike slots inside nodes.
        // Passing 0 on a composed page keeps the look callback from being asked.
        const OSErr error = kind == fourCC("node")
                                ? writeNode(stream, static_cast<TNodeViewObject&>(*object), location, image, chain)
                                : writeSlot(stream, static_cast<TImageObject&>(*object), location, std::nullopt,
                                            fComposedPage ? 0 : image);
        if (error != noErr)
            return error;
    }
    return noErr;
}

// Reports each copied image once, in the order of first use. Call it after the job has been
// renamed, or the images of a failed job would count as printed. A composed page's main list
// copies nothing, so its writer reports nothing.
void CJobObjectWriter::PostProcessPrintedImages() {
    for (const long position : fPrinted)
        fImages.PostProcessFile(position);
}
