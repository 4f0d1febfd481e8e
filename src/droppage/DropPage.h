#pragma once
// The drop page without its window: a template's objects, one image node for each image object
// of the page and each image of a node object, and the page's filling. The operator fills nodes
// by dragging images onto them (under fill mode 1 the first drag is copied to the alike nodes),
// or the page fills itself page by page from the marked images (fill mode 2) or from all the
// images of the sitting in order (fill mode 3); a new capture goes into the next free node.
//
// Subviews are told apart as the window tells them: 'pict' for nodes, 'ovly' for overlays,
// 'text' for texts, in the template's object order.

#include "droppage/DropImageLoading.h"
#include "droppage/DropNode.h"
#include "printing/handlers/PrintSettings.h"
#include "printing/jobs/ComposedSubJob.h"
#include "printing/jobs/JobFileWriter.h"
#include "printing/view/PrintView.h"
#include "sittings/ImageFileList.h"

#include <functional>
#include <vector>

namespace vorn {

inline constexpr OSType kDropNodeId = fourCC("pict");
inline constexpr OSType kDropOverlayId = fourCC("ovly");
inline constexpr OSType kDropTextId = fourCC("text");

// Said when printing the page failed on an error.
inline constexpr const char* kDropPrintingFailedMessage = "Could not complete printing because an error occurred\u2026";

// Asked before filling stops on a cancel key; item 1 stops.
inline constexpr short kStopFillingAlert = 1036;
// Asked before the page is emptied and started again; item 1 empties it.
inline constexpr short kResetTemplateAlert = 1003;

// The canvas values the page fills by.
struct tDropCanvas {
    short fillMode = 1;
    bool repeat = false;
};

// What the page needs to know of its window when a capture arrives.
struct tCaptureSituation {
    bool progressVisible = false;
    bool inReviewWindow = true;
    bool autoFill = true;
    bool skipFilled = false;
    bool windowVisible = true;
    bool sittingStarted = true;
};

// What decides the images of a job of the page: the print request, the review window and the
// canvas.
struct tDropJobChoice {
    short printKind = 0;               // what the request prints: 0 canvas, 1 package, 2 order, 3 on others
    short windowMode = 3;              // the review window's mode
    bool orientationTemplates = false; // the chroma-key settings' 'arck'
    short fillMode = 1;
    bool printAllOrders = false; // the request is one order of a run over every order
    long requestImage = 0;       // the request's image number
};

// The image an image slot or node object of a job goes out with. The image position is carried
// from object to object. A canvas, package or order takes the object's own image (`own`, below
// 1 for none) on the drop page (mode 3), and in modes 5 and 6 without orientation templates when
// nothing is carried or the fill mode is 1; a run over every order takes the request's image.
// Anything else takes the carried image.
long dropJobImage(const tDropJobChoice& choice, long carried, long own);
// Whether that is the object's own image.
bool dropJobTakesOwnImage(const tDropJobChoice& choice, long carried);
// The position the first object is carried from: the request's image for the prints of many
// images (kinds 3 to 6), else none.
long dropJobStartImage(const tDropJobChoice& choice);
// The choice of the current print request (none: a canvas with no image of its own), review
// window and chroma-key settings.
tDropJobChoice currentDropJobChoice(short fillMode);

// What the operator gave one node: the image it shows and how it frames it.
struct tDropNodePlacement {
    long image = 0;     // list position; 0 for none
    Point shift{0, 0};  // as the picture keeps it (not mirrored for the tool windows)
    short zoomValue = 0;
    short turnGiven = 0; // quarter turns beyond the node's own
};

// A file overlay's graphic, by its name and category.
struct tOverlayGraphic {
    Str63 name;
    Str31 category;
    bool operator==(const tOverlayGraphic&) const = default;
};

// A graphic the operator gave a file overlay of the page (Option-click and the strip): the
// overlay by its place among the page's file overlays, the graphic its template names, and the
// one given.
struct tDropGraphicChoice {
    size_t overlay = 0;
    tOverlayGraphic fromTemplate;
    tOverlayGraphic given;
};

// What the operator arranged on the page: each node's image and framing, node by node, and the
// graphics given to its overlays.
struct tDropArrangement {
    std::vector<tDropNodePlacement> nodes;
    std::vector<tDropGraphicChoice> graphics;
    bool empty() const { return nodes.empty() && graphics.empty(); }
};

struct tDropSubview {
    OSType id = 0;
    TLayoutObject* object = nullptr;   // the object the subview was made for
    std::unique_ptr<TDropNode> node;   // for 'pict' subviews
    tOverlayGraphic fromTemplate;      // for a file overlay: the graphic the template names
};

class TDropPage : public TPrintView, public MComposedSubJobSource {
public:
    TDropPage(MDropSitting& sitting, MDropPictureSource& pictures);
    // A page owns its nodes' objects and pictures; copies would share them.
    TDropPage(const TDropPage&) = delete;
    TDropPage& operator=(const TDropPage&) = delete;

    // --- Building ---
    // Finds a template: an ordinary one in the templates folder, a chroma-key one where the
    // specification names it or in the chroma-key mode's folder of the chroma-key templates.
    // The specification then names the file found; false when there is none.
    static bool LocateTemplate(FSSpec* templateFile, bool chromaKeyTemplate);
    // Reads the template and builds the page; message 3 of list 4600 when it is not there, the
    // reader's own message when it does not read or its page is more than the current canvas's
    // resolution can print (kPrintViewTemplateRefused). Adds to what the page has.
    short DrawViews(const FSSpec& templateFile, bool chromaKeyTemplate = false);
    // Makes the subviews of the objects the page holds that have none yet, in object order.
    void BuildSubviews();
    // Deletes every object and subview.
    void CleanUp();

    void SetCanvas(const tDropCanvas& canvas) { fCanvas = canvas; }
    const tDropCanvas& Canvas() const { return fCanvas; }
    // The review window's mode (5 and 6 never copy the first drag).
    void SetWindowMode(short mode) { fWindowMode = mode; }
    // The template the page was last built from, as found.
    const FSSpec& TemplateFile() const { return fTemplateFile; }
    short WindowMode() const { return fWindowMode; }
    // Who carries out the steps around a node's new image (borrowed; none: the page alone).
    void SetImageLoading(MDropImageLoading* loading) { fLoading = loading; }

    // --- Filling and paging ---
    void CheckFirstDrag(TDropNode* dragged);
    void LoadPage(short page);
    void FillAsDefault();
    void LoadNextPage();
    void LoadPreviousPage();
    // Asks alert 1003 first; item 1 empties the nodes and starts the page state again.
    void ResetTemplate();
    // Empties the nodes; the page state stays.
    void ClearTemplate();
    // Every node that shows an image keeps its chroma-key record with the image, as it does when
    // the image leaves it: what draws the image from its record then shows it as the page does.
    void SaveNodeRecords();
    // A new capture at `position`: the node it went into, or null (two beeps when every node
    // is taken or the page has none, nothing when the situation does not fill).
    TDropNode* FillCapture(short position, const tCaptureSituation& situation);
    // The list changed: each node finds its image where it stands now (DropNode::FollowImage),
    // and a node whose image left the sitting is emptied, never given a neighbour. True when a
    // node's image moved, was renamed or left.
    bool FollowImages();
    // Follows the image list's changes: 1320 fills by FillCapture when it follows 1323, 1350
    // for this page goes back a page.
    void DoUpdate(long change, const void* data, short addedPosition, const tCaptureSituation& situation);

    // An image node's image dropped on `target`: nothing on itself; a copy (Option held) leaves
    // the source showing it, deselected; a move empties the source. The image list hears 1343,
    // then the target shows the image (and the first-drag rule applies). False when nothing
    // happened.
    bool DropNodeImage(TDropNode& source, TDropNode& target, bool copy,
                       const std::function<void()>& beforeNewPicture = {});
    // `node` shows the image at `position`: the keying record of the image it showed is saved
    // and its school preview ends; `beforeNewPicture` runs (the editing the new image keeps);
    // the new image's keying settings load by their order of precedence, and the loading steps
    // follow (DropImageLoading.h): the preview of the new image begins, the page's texts take
    // the new image's student, and the prints of the load are made. Every image a node takes
    // comes through here; where the node is for its keying its view says (MDropKeyingHost).
    void ShowImage(TDropNode& node, short position, const std::function<void()>& beforeNewPicture = {});
    // The page's editable texts, and those of its nodes' own pages, take their predefined texts
    // again and its database texts the fields of the student last looked up (none: empty).
    void ResetEditTexts();
    // The student the page's database texts show: fields 1 to 20 of the customer of the image
    // last shown, when the database settings ask for it.
    const tRecordStruct& DatabaseRecord() const { return fDatabaseRecord; }

    // --- Queries ---
    short GetNumberNodes() const;
    TDropNode* Node(short index) const; // 0-based, among the nodes only
    std::vector<TDropNode*> Nodes() const;
    const std::vector<tDropSubview>& Subviews() const { return fSubviews; }
    TDropNode* GetSelectedView() const;
    short GetFirstImageFile() override;
    // Ascending list positions of the images the nodes show.
    std::vector<long> GetCurrentImagesUsed() const;
    // Each node's image and its framing, node by node (an image of 0 for a node without one), and
    // each file overlay given another graphic than its template's: the operator's arrangement,
    // which SetArrangement gives back.
    tDropArrangement GetArrangement() const;
    // The i-th node shows the i-th placement's image framed as it was; a placement without an
    // image, or with one beyond the sitting, leaves its node as it is. The i-th file overlay takes
    // the graphic given to the i-th before, where its template still names the graphic that
    // one's did (the same overlay). Answers the overlays that took a graphic.
    std::vector<TLayoutObject*> SetArrangement(const tDropArrangement& arrangement);
    // The i-th node shows the image at the i-th position; a position of 0, or beyond the sitting,
    // leaves its node as it is.
    void SetCurrentImagesUsed(const std::vector<long>& positions);
    // The image a print job's record of `object` names: an image slot's node's image, for a node
    // object the first image its nodes show; -1 for none ("No File").
    long JobImageOf(const TLayoutObject& object) const;
    bool HasCertainObject(OSType kind) const { return GetNumberOfCertainObject(kind) > 0; }
    // Objects of that kind, counting those inside node objects' templates too.
    short GetNumberOfCertainObject(OSType kind) const;

    // --- Rendering ---
    // The page for printing at the current canvas's resolution; a preview at 72 dpi, or at the
    // preview settings' print resolution when they ask for it. Then mirrored, greyed and toned
    // as the canvas asks, in that order. The caller owns it. Null when it cannot be made, an
    // object fails, the operator stops it (alert 1035) or an error occurs ("Could not complete
    // printing because an error occurred…").
    using TPrintView::Draw4Printing;
    GWorldPtr Draw4Printing(bool preview);
    // The same at the resolution given (the image node's chroma-key picture).
    GWorldPtr Draw4CKPrinting(short resolution);
    // The page as a job's sub-job draws it, at the resolution: its objects only, the canvas's
    // mirror, grey and tone left to the page it is placed into. The caller owns it.
    GWorldPtr DrawAsSubJob(short resolution);
    // A node object's own page at the resolution, drawn over parentArea of parentPage when
    // withParent; the caller owns it. Null when it cannot be made or an object fails.
    GWorldPtr Draw4DragAndDropPrinting(const TLayoutObject& node, GWorldPtr parentPage, short resolution,
                                       const Rect& parentArea, bool withParent);
    // A chroma-key template (looked up as DrawViews does) with the image at imagePosition in its
    // slots and stampName in its stamps, at 72 dpi or, highResolution, 300 with the file
    // overlays at print quality; read again first when readTemplate. Null, with the reason
    // told, when the page is too large at that resolution. The caller owns it.
    GWorldPtr DrawPreviewForCKWithImage(const FSSpec& templateFile, short imagePosition, const Str255& stampName,
                                        bool readTemplate, bool highResolution);
    // The page's chroma-key template composed with the image at imagePosition as a file of its
    // own (300 dpi, stampName in its stamps): drawn by a page freshly read from the template, so
    // that neither this page nor one image's stored framing carries over to the next. The
    // caller owns it; null when it cannot be made.
    GWorldPtr DrawCompositeWithImage(short imagePosition, const Str255& stampName);
    // Each stamp of the page, and of its nodes' own pages, is given the file name of the image of
    // the slot nearest before it (TStampObject::SetFileName): none before any slot or after an
    // empty slot of the page, "No File" after an empty slot of a node's own page. The screen and
    // every rendering of the page draw the stamps with these names. True when a stamp now has
    // another name than it had.
    bool NameStamps();
    // A node object drawn on screen under its slots: its own page's texts as the page keeps
    // them (the database texts show the student), turned and toned as the node asks.
    void DrawNodePreview(TLayoutObject& node, GWorldPtr port, short resolution);
    // The page as a picture for the clipboard and drags, drawn at 72 dpi; the caller owns it.
    // Null when it cannot be made or comes out empty.
    PicHandle AsPict();

    // --- Printing through the spooler ---
    // A node object's own objects as the page shows them, its image slots the nodes' slots;
    // null for an object that is no node of the page.
    tLayoutObjectList* NodePageOf(const TLayoutObject& node) const;
    // The image the node of `slot` (an image object of the page or of a node page) shows; -1
    // for none ("No File").
    long SlotImageOf(const TLayoutObject& slot) const;
    // `copy`, a copy of `slot` (an image object of the page or of a node page) that is to show
    // `image` from `file` on a page drawn at `resolution`, given the look of the node that shows
    // that image there (giveSlotTheNodeLook); false, the copy unchanged, when none does.
    bool GiveSlotItsNodeLook(const TLayoutObject& slot, long image, TImageObject& copy, const FSSpec& file,
                             short resolution) const;
    // The page as the job writer takes it, from `imagePosition` on (dropJobImage): a slot or
    // node that takes its own image goes out with the image it shows, each image of a node
    // with its own; one that takes the carried image shows it in all its slots.
    tJobPage JobPage(const tDropJobChoice& choice, long imagePosition);
    tJobPage JobPage() { return JobPage(tDropJobChoice{0, 3, false, fCanvas.fillMode}, 0); }
    // Writes and names one job of the page for the canvas; with printFirst it goes before the
    // jobs waiting. The writer's messages on failure.
    tJobWriteResult FillInImageFSSpec4BGPrinting(const tNewCanvasSizesVersion14& canvas, const tPrintSettings& settings,
                                                 bool printFirst, MJobImageSource& images);
    // The page printed through the spooler on the current printer type and canvas: true when
    // its job was written (the spooler then started). Under the 'shst' setting a page of marked
    // images (fill mode 2) announces change 1350 on the sitting's list, so that the page goes
    // back one and shows the images that move up once the printed ones are unmarked.
    bool CreateJobFile4BackgroundPrinting(bool printFirst);
    // The page's objects as the sub-job of a canvas printed in modes 5 and 6 (dropJobImage
    // carries the image chosen as MComposedSubJobSource says). With the orientation templates on, the page's template is first
    // swapped for its variant of the image's orientation when there is one, read afresh.
    std::unique_ptr<tComposedSubJob> SubJob(long imageNumber, const std::function<long()>& nextChromaKeyImage) override;

    bool fFirstDragDone = false;
    short fCurrentPage = 0;
    short fNextMarkedImage = 1;
    long fLastChange = 0;
    // Subview index of the node the next capture goes to; -1 for none.
    int fNextNode = -1;

private:
    void addNodeSubviews(TLayoutObject* object);
    // The subviews of the file overlays, in object order.
    std::vector<const tDropSubview*> fileOverlays() const;
    bool fillingStopped();
    void showImage(TDropNode& node, short position) { ShowImage(node, position); }
    // Empties a node; the keying record of the image leaving it is saved first.
    static void emptyNode(TDropNode& node);
    // What follows a node's new image (DropImageLoading.cpp).
    void runLoadSteps(const TDropNode& node);

    MDropSitting& fSitting;
    MDropPictureSource& fPictures;
    tDropCanvas fCanvas;
    short fWindowMode = 3;
    FSSpec fTemplateFile{}; // the template the page was last built from, as found
    MDropImageLoading* fLoading = nullptr;
    tRecordStruct fDatabaseRecord;
    std::vector<tDropSubview> fSubviews;
    // The objects of each node object's template, which its nodes show their images in.
    std::vector<std::unique_ptr<tLayoutObjectList>> fNodePages;
};

} // namespace vorn
