#pragma once
// The keying state of one image node of the drop page, without a window: the node's keying
// manager, its junk masks (four entries; 2 and 3 are the shapes in use, 1 and 4 only carried),
// its exclusion mask, the matte refinements (defocus, inward, shrink) and the backdrop colour
// its frame is erased with. These settings travel with the image: they load from and save to
// the image file's chroma-key record, the chroma-key template's ".ck" side file and the
// chroma-key defaults, each in its order of precedence (`LoadCKPropertiesFromFile`).
//
// The node's view says where the node is (`tDropKeyingPlace`): which window, which review
// mode, which image and template; this class decides what loads and saves from that alone.

#include "chromakey/ChromaKeySettings.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"
#include "sittings/PerImageRecords.h"

#include <memory>

class TKeyerMgr2;

namespace vorn {

class TDropImagePicture;

// Asked before a changed record is written into the template's side file: item 2 declines.
inline constexpr short kSaveCKSideFileAlert = 1040;
inline constexpr short kSaveCKSideFileDecline = 2;
// Asked before the node's shift, zoom and colour become the chroma-key defaults: item 5 makes them.
inline constexpr short kCKDefaultsAlert = 1018;
inline constexpr short kCKDefaultsAccept = 5;
// Load from Template asked of a template that has no saved defaults yet.
inline constexpr const char* kNoTemplateDefaultsMessage =
    "This template has no saved defaults to load. Set the picture up and use Save to Template first.";

inline constexpr OSType kRectMaskShape = 0x72656374; // 'rect'
inline constexpr int kDropJunkMaskCount = 4;
// The two junk-mask entries in use (entries 2 and 3, counted from 1).
inline constexpr int kDropJunkMaskFirst = 1;
inline constexpr int kDropJunkMaskSecond = 2;

// The review modes a node keys in.
inline constexpr short kDropPageReviewMode = 3;
inline constexpr short kOneUpReviewMode = 5;
inline constexpr short kCKTemplateReviewMode = 6;

// Where a node is when its settings load or save; its view fills it in.
struct tDropKeyingPlace {
    bool modalPreview = false;  // in the modal preview window ('mdpv')
    bool reviewWindow = false;  // in the review window
    short reviewMode = 0;       // the review window's mode
    bool allToolsOpen = false;  // the all-tools window ('natw') exists ...
    bool allToolsSetup = false; // ... and is in its setup mode
    bool hasImage = false;      // the node shows an image that has a file object
    FSSpec imageFile{};
    float imageRotation = 0;    // the image file object's rotation
    FSSpec templateFile{};      // the review window's current chroma-key template
};

// The records a node reads and writes; the image files' own unless a test installs another.
class MDropKeyingStore {
public:
    virtual ~MDropKeyingStore() = default;
    virtual bool LoadImageRecord(const FSSpec& image, tCKImageProperties* record) = 0;
    virtual OSErr SaveImageRecord(const FSSpec& image, const tCKImageProperties& record) = 0;
    virtual bool LoadSideFile(const FSSpec& file, tCKImageProperties* record) = 0;
    virtual OSErr SaveSideFile(const FSSpec& file, const tCKImageProperties& record) = 0;
};
extern vorn::Installed<MDropKeyingStore*> gDropKeyingStore;

// Who knows where a node is: its view. Asked whenever an image leaves or enters the node, so that
// every way an image takes into a node (a drop, a fill, a capture, paging) loads and saves alike.
class MDropKeyingHost {
public:
    virtual ~MDropKeyingHost() = default;
    virtual tDropKeyingPlace KeyingPlace() const = 0;
    // The settings of the image now shown have loaded where the node is.
    virtual void KeyingLoaded(const tDropKeyingPlace& place) { (void)place; }
};

// A junk mask as loaded: a kind neither 'rect' nor 'oval' becomes 'oval'.
tJunkMaskStructure loadedJunkMask(tJunkMaskStructure mask);
// The keying window's current exclusion mask as a node takes it: other kinds become 'rect'.
tJunkMaskStructure keyingWindowExclusionMask();
bool isEmptyJunkMask(const tJunkMaskStructure& mask);
// The template's side file: its name with ".ck" appended, in its folder. An empty name when
// the longer name would not fit a file name.
FSSpec ckSideFileOf(const FSSpec& templateFile);
// Fills in a record's defaults: shift, zoom and colour from the chroma-key defaults; crop kind,
// ratios and placement from the preview settings; 'oval' junk masks 2 and 3; the stored
// default key block when there is one; the keying window's current defocus, inward, shrink
// and exclusion mask. Other fields stay as the caller had them.
void loadFromDefault(tCKImageProperties* record);
// Two records that store the same bytes.
bool sameCKRecord(const tCKImageProperties& a, const tCKImageProperties& b);

class TDropImageKeying {
public:
    explicit TDropImageKeying(TDropImagePicture& picture);
    ~TDropImageKeying();
    TDropImageKeying(const TDropImageKeying&) = delete;
    TDropImageKeying& operator=(const TDropImageKeying&) = delete;

    // The node's keying manager, made on first use; null when it cannot be made.
    TKeyerMgr2* Manager();
    TKeyerMgr2* ExistingManager() const { return fManager.get(); }

    // A keyed node takes the stored default key block when there is one.
    void SetDoComposite(bool composite);
    bool IsComposite() const { return fComposite; }

    // All four entries in or out.
    void SetJunkMaskData(const tJunkMaskStructure* masks);
    void GetJunkMaskData(tJunkMaskStructure* masks) const;
    const tJunkMaskStructure& JunkMask(int index) const { return fJunkMasks[index]; }
    // Junk mask 2 set: the picture's alpha carries the junk selection.
    bool HasJunkSelection() const { return !isEmptyJunkMask(fJunkMasks[kDropJunkMaskFirst]); }
    void SetExclusionMask(const tJunkMaskStructure& mask) { fExclusionMask = mask; }
    // The picture the masks are drawn on, of `pictureSize` (v height, h width), is turned
    // clockwise by `degrees`: the junk masks in use and the exclusion mask turn with it.
    void TurnMasks(short degrees, Point pictureSize);
    tJunkMaskStructure GetExclusionMask() const { return fExclusionMask; }
    void SetDefocusValues(short defocus, short inward, float shrink);
    void GetDefocusValues(short* defocus, short* inward, float* shrink) const;
    // Dots per inch of the page the node is shown on: the matte defocus keys at that scale, as a
    // print keys at its own (the defocus value is at the templates' 300). None keys at 300.
    void SetShownResolution(double dpi) { fShownResolution = dpi; }

    // The colour the frame is erased with before keying: the key colour unless picked.
    RGBColor BackdropColor() const;
    void PickBackdrop(const RGBColor& colour);
    bool BackdropPicked() const { return fBackdropPicked; }

    // Before the node frees or replaces an offscreen the manager may key from or into: a worker
    // keying the manager stops, and the manager forgets the offscreen, so that no keying touches
    // it afterwards.
    void LetGoOf(GWorldPtr world);

    // --- Keying ---
    // Keys the foreground (the node's frame-sized picture) over the background into the output,
    // all three of one size. The exclusion mask is drawn in the coordinates of `picture` and
    // placed from `sourceRect` to `destRect`; the junk selection in the foreground's alpha is
    // used when junk mask 2 is set. The manager starts in operation mode 0 unless `keepModes`
    // (only what lies beneath changed: the keying tools go on as they were). False when nothing
    // was keyed.
    bool DoChromaKeying(GWorldPtr foreground, GWorldPtr background, GWorldPtr output, GWorldPtr picture,
                        const Rect& sourceRect, const Rect& destRect, short angle, bool keepModes = false);
    // Junk masks 2 and 3 moved from picture pixels (`from`) to frame pixels (`to`), for the
    // selection put into the frame-sized picture's alpha.
    void MappedJunkMasks(const Rect& from, const Rect& to, tJunkMaskStructure* masks) const;

    // --- Properties ---
    // Loads by the place's order of precedence; false when nothing loads (no image, wrong
    // place, setup mode of the all-tools window).
    bool LoadCKPropertiesFromFile(const tDropKeyingPlace& place);
    // Shift, zoom, colour and angle from the template's side file (review mode 6 only), over the
    // chroma-key defaults. Without a side file the node takes the defaults when
    // `defaultsWithout` (an image newly placed), else stays as it is; false either way. The
    // operator's Load from Template (`sayWhenNone`) is told there is none.
    bool LoadCKPropertiesFromTemplateFile(const tDropKeyingPlace& place, bool defaultsWithout = true,
                                          bool sayWhenNone = false);
    // The node's record as it is now.
    void BuildRecord(const tDropKeyingPlace& place, tCKImageProperties* record);
    // Into the image file, only where the node may save (modal preview, review modes 5 and 6,
    // not the all-tools window's setup mode, an image shown); true when written.
    bool SaveCKPropertiesToFile(const tDropKeyingPlace& place);
    // Into the template's side file (review mode 6, an image shown). With askIfChanged the side
    // file is read first: an identical record is not written, another (or none, or one that
    // cannot be read) only when the operator does not decline alert 1040. True when written.
    bool SaveCKPropertiesWithCKFile(const tDropKeyingPlace& place, bool askIfChanged);
    // The node's view; none for a node without one, which neither loads nor saves.
    void SetHost(MDropKeyingHost* host) { fHost = host; }
    // Where the host says the node is now: the settings of the image entering the node load
    // (LoadCKPropertiesFromFile), or the record of the image shown is saved
    // (SaveCKPropertiesToFile). The place is kept for SaveCKPropertiesWhereLast.
    bool LoadCKPropertiesHere();
    bool SaveCKPropertiesHere();
    // Saves where the node last loaded or saved: its view is going and the page may be gone.
    // The all-tools window's state is the caller's, read at this moment.
    bool SaveCKPropertiesWhereLast(bool allToolsOpen, bool allToolsSetup);
    // The image shown took another name (a rename): the place kept for the last save follows it,
    // so that its record is not written under a name that no longer exists.
    void ImageFileRenamed(const FSSpec& now) {
        if (fPlaceKnown && fLastPlace.hasImage)
            fLastPlace.imageFile = now;
    }
    // The image file's record, when it has one (for applying it to other images).
    bool ReadImageRecord(const tDropKeyingPlace& place, tCKImageProperties* record) const;

    // Drops the composite's readiness: an overlay changed, the background is to be made again.
    void InvalidateComposite() { fCompositeReady = false; }
    bool IsCompositeReady() const { return fCompositeReady; }
    void SetCompositeReady(bool ready) { fCompositeReady = ready; }

private:
    void takeRecord(const tCKImageProperties& record, bool cropPlacement);
    void takeCurrentDefaults();
    void refinementsToManager();

    TDropImagePicture& fPicture;
    MDropKeyingHost* fHost = nullptr;
    tDropKeyingPlace fLastPlace;
    bool fPlaceKnown = false;
    std::unique_ptr<TKeyerMgr2> fManager;
    bool fComposite = false;
    bool fCompositeReady = false;
    tJunkMaskStructure fJunkMasks[kDropJunkMaskCount];
    tJunkMaskStructure fExclusionMask;
    short fDefocus = 0;
    short fInward = 0;
    float fShrink = 0;
    double fShownResolution = 0;
    RGBColor fBackdropColor{0, 0, 0};
    bool fBackdropPicked = false;
};

} // namespace vorn
