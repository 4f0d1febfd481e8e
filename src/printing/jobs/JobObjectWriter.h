#pragma once
// Writing the object entries of one job: image slots and nodes with the copies of their images
// in the spool folder's images folder (each distinct image copied once per job), a node's own
// objects after its record, texts with their print words, overlays and group photos copied into
// the spool folder's graphics folder. A keyed image slot is always followed by its chroma-key
// block: its own settings, else the saved default keying settings; with neither it goes out
// with the flag cleared.

#include "layout/objects/ChromaKeyBlock.h"
#include "layout/objects/LayoutObject.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "printing/jobs/JobFileWriter.h"

#include <optional>
#include <unordered_map>
#include <vector>

class TImageObject;
class TNodeViewObject;

class CJobObjectWriter {
public:
    CJobObjectWriter(MJobImageSource& images, const tFolderReference& imagesFolder, const FSSpec& spoolFolder,
                     bool composedPage);

    // The entries of the page's objects that write a record, in list order. noErr, or the code
    // of the first image or graphic that could not be copied (the entries after it unwritten).
    OSErr WritePageObjects(CStream_AC& stream, tLayoutObjectList& objects,
                           const std::function<long(const TLayoutObject&)>& nextImage);

    // Nodes whose slots show images of their own (tJobPage::nodeObjects).
    void SetNodeObjects(std::function<tJobNodeObjects(const TLayoutObject&)> nodeObjects) {
        fNodeObjects = std::move(nodeObjects);
    }

    void SetStampsFollowImages(bool follow) { fStampsFollowImages = follow; }
    // Slots whose look their page keeps (tJobPage::slotLook).
    void SetSlotLook(tJobSlotLook look) { fSlotLook = std::move(look); }
    // Told of each name a copy is about to take (the job's note, for a start after a crash).
    void SetCopyNoted(std::function<void(const FSSpec&)> noted) { fCopyNoted = std::move(noted); }
    // The location the slots of a composed page name: the spooler places the sub-job's picture
    // into a slot that names a file, never into one named "No File".
    void SetComposedLocation(const FSSpec& location) { fComposedLocation = location; }
    // The copy of the first image copied so far (in list order), if any.
    std::optional<FSSpec> FirstCopy() const { return fFirstCopy; }

    long LastImage() const { return fLastImage; }
    // The image copied first (in list order); 0 for none.
    long FirstImage() const { return fPrinted.empty() ? 0 : fPrinted.front(); }
    // The images the job shows, each once, told to the image source as printed.
    void PostProcessPrintedImages();
    // Distinct images copied so far.
    size_t CopiedImageCount() const { return fCopies.size(); }

private:
    // The copy of the image in the images folder, made on first use.
    OSErr copyOf(long position, FSSpec& copy);
    OSErr writeSlot(CStream_AC& stream, TImageObject& slot, const FSSpec& image, std::optional<long> colorFrom,
                    long imageNumber = 0);
    OSErr writeNode(CStream_AC& stream, TNodeViewObject& node, const FSSpec& image, long imageNumber,
                    std::vector<std::string>& chain);
    OSErr writeOwnNode(CStream_AC& stream, TNodeViewObject& node, const tJobNodeObjects& own, long imageNumber,
                       std::vector<std::string>& chain);
    OSErr writeOther(CStream_AC& stream, TLayoutObject& object, long imageNumber);
    const tChromaKeyBlock* defaultKeyBlock();

    MJobImageSource& fImages;
    tFolderReference fImagesFolder;
    FSSpec fSpoolFolder;
    bool fComposedPage;
    bool fStampsFollowImages = false;
    std::function<tJobNodeObjects(const TLayoutObject&)> fNodeObjects;
    tJobSlotLook fSlotLook;
    std::function<void(const FSSpec&)> fCopyNoted;
    std::unordered_map<long, FSSpec> fCopies;
    std::optional<FSSpec> fFirstCopy;
    std::optional<FSSpec> fComposedLocation;
    std::vector<long> fPrinted;
    long fLastImage = 0;
    bool fDefaultKeyLooked = false;
    std::optional<tChromaKeyBlock> fDefaultKey;
};

// The location a slot without an image of its own carries.
FSSpec noFileLocation();
