#pragma once
// The key view of the chroma-key editor (views 2120 and 2122): the foreground 'fgim', the
// background 'bgim' and the keyed composite or matte 'comp' side by side, the operation-mode
// cluster 'clu1' ('rad1' … 'rad4'), the display-mode cluster 'clu2' ('rada', 'radb') and the
// texts of the last click. A click samples by the manager's operation mode: a point sample in
// mode 0, a dragged rectangle in modes 1 and 2 (both undoable commands, KeyingCommands.h), the
// colour tuning in mode 3. All keying is the manager's (TKeyerMgr2); the view decides what runs
// when and shows the result, a reduced preview at once and the full image after (KeyPreview.h).
//
// A stand-alone editor's view makes and owns its manager and offscreens; the drop page's tool
// view (ChromaKeyTools.h) borrows a node's.

#include "chromakey/KeyerManager.h"
#include "windows/chromakey/KeyPreview.h"
#include "platform/files/FileSpecs.h"
#include "windows/framework/OffscreenPicture.h"
#include "platform/toolbox/Installed.h"

#include <QPoint>
#include <memory>
#include <string>
#include <vector>

class TChromaKeyView;
class TShowBalloonBehavior;

inline constexpr short kKeyModeNames = 4116;
inline constexpr OSType kKeyViewID = 0x746F6F6C;           // 'tool'
inline constexpr OSType kColorTuningWindowID = 0x636F7475; // 'cotu'
inline constexpr OSType kCompositePicture = 0x636F6D70;    // 'comp'
inline constexpr OSType kForegroundPicture = 0x6667696D;   // 'fgim'
inline constexpr OSType kBackgroundPicture = 0x6267696D;   // 'bgim'
inline constexpr const char* kCloseColorTuningFirst = "Please close Color Tuning window first…";
inline constexpr const char* kSelectBackgroundFirst = "Please Select BG Image";
inline constexpr const char* kSelectForegroundFirst = "Please Select ForeGround Image";

// The key's commands (posted, undoable) and the closing of a window.
enum : CommandNumber {
    cKeyPointSample = 4444,
    cKeyRectangleSample = 4445,
    cKeyLoadDefault = 4446,
    cCloseKeyWindow = 20,
};

// What the colour tuning, key files, defocus and mask windows do for a key view; installed by
// the library that makes those windows. A hook answers whether it handled the event; while none
// is installed the event goes on to the view's superview.
using KeyViewEventHook = bool (*)(TChromaKeyView& view, OSType identifier);
extern vorn::Installed<KeyViewEventHook> gKeyViewEventHook;
// Opens (or refreshes) the colour tuning window for a pixel of the output at an image position.
using KeyFineTuneHook = void (*)(TChromaKeyView& view, pixeli pixel, QPoint imagePosition);
extern vorn::Installed<KeyFineTuneHook> gKeyFineTuneHook;
// Whether Option (Alt here) is held, for the zoom button; the keyboard's state unless a test
// installs another.
using KeyViewModifierSource = bool (*)();
extern vorn::Installed<KeyViewModifierSource> gKeyViewOptionKeySource;

// How a picture's points map to image pixels: image = (point - origin) / zoom, truncated toward
// zero as the old integer division did.
struct tPictureMapping {
    QPoint origin;
    float zoom = 1.0f;
    QPoint ToImage(QPoint point) const;
};

// The three pictures of the key view: each press goes to the key view that holds it. A picture
// makes only the part of its scaled image that is drawn (KeyScreenPicture.h) and keeps the part
// in sight, so a sample on a camera picture redraws a window's worth of pixels, and scrolling
// makes only what comes into sight.
class TKeyPicture : public TOffscreenPicture {
public:
    void DoMouseCommand(const tMouseDown& mouse) override;
    std::unique_ptr<TOffscreenPicture> Clone() const override;
    void Draw(QPainter& painter, const QRect& area) override;

    // How many device pixels of screen picture were made since the offscreen last changed, for
    // tests.
    long CountPixelsMade() const { return fPixelsMade; }

protected:
    void PictureDropped() override;

private:
    QImage fPart;      // the part kept, in device pixels of the scaled picture
    QRect fPartRect;   // where it lies in the scaled picture; empty for none
    QSize fPartScaled; // the scaled picture's size it was made for
    long fPixelsMade = 0;
};

class TChromaKeyView : public TView {
public:
    TChromaKeyView();
    ~TChromaKeyView() override;

    // Makes the view's own manager (unless it borrows one), the mode balloons and the modes.
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // The manager renders and the composite shows it: a reduced preview first when the image is
    // large, then the whole image keyed off the event thread. The argument has no effect.
    virtual void Refresh(bool);
    // The colour tuning for a pixel of the output (mode 3 clicks).
    virtual void GotoFineTuneMode(pixeli pixel, QPoint imagePosition);
    // The default key was loaded with these defocus values; the tool view hands them on.
    virtual void DefaultsLoaded(SInt16 defocus, SInt16 inward, float shrink);

    // A press in one of the pictures: sampling by the operation mode.
    void DoMouseCommand(TKeyPicture& picture, const tMouseDown& mouse);

    void InitializeBalloonBehavior();
    void InitializeModes();
    // Labels only: the mode's radio button and its name.
    void SetOperationMode(short mode);
    void SetDisplayMode(short mode);
    void SwitchDisplayMode(short mode);
    // Operation mode into the manager and its label; the display follows (matte for 1 and 2).
    void SetModes(short mode);

    // Gives the view its images (owned by the view unless it borrows them); `reconvertOnly` asks
    // to convert only this image instead of initialising the key.
    void SetFGImagePtr(GWorldPtr world, bool reconvertOnly);
    void SetBGImagePtr(GWorldPtr world, bool reconvertOnly);

    // Option halves the composite (down to 0.25), else it doubles (up to 16); beeps at a limit.
    void ZoomComposite(bool out);
    float GetZoom() const { return fZoom; }

    TKeyerMgr2* GetManager() const { return fMgr; }
    GWorldPtr GetForeground() const { return fForeground; }
    GWorldPtr GetBackground() const { return fBackground; }
    GWorldPtr GetOutput() const { return fOutput; }
    // The handler whose life bounds the manager's: the view for its own manager, the node for a
    // borrowed one. Commands keep a weak reference to it, so an Undo after it went does nothing.
    virtual TEventHandler* ManagerOwner() { return this; }
    // How a picture's points map to image pixels ('comp' by the zoom, the others as fitted).
    tPictureMapping MappingOf(TKeyPicture& picture);
    // What the keying preview did last (for the benchmark and tests).
    const vorn::CKeyPreview& Preview() const { return fPreview; }
    vorn::CKeyPreview& Preview() { return fPreview; }

protected:
    // Whether the view owns its manager and offscreens (the tool view borrows them).
    virtual bool OwnsImages() const { return true; }
    // Shows the output in 'comp' at the current zoom, after it was drawn again.
    void ShowOutput(GWorldPtr shown);
    void LoadImageFile(bool foreground);
    void InitializeKey();
    void PostLoadDefaults(TEventHandler* context);
    // The view refuses what it gets while the colour tuning window is open; true when it did.
    bool RefusedWhileTuning(OSType identifier);
    // Forgets the borrowed manager and offscreens, so that nothing of them is freed here.
    void ReleaseBorrowed();
    // A node that went takes its manager and offscreens with it: the view forgets them.
    void ForgetGoneOwner();

    GWorldPtr fForeground = nullptr;
    GWorldPtr fBackground = nullptr;
    GWorldPtr fOutput = nullptr;
    TKeyerMgr2* fMgr = nullptr;
    TView* fOwnerImage = nullptr;
    CHandlerRef fOwnerRef;
    float fZoom = 1.0f;
    std::vector<TShowBalloonBehavior*> fBalloons;
    vorn::CKeyPreview fPreview;

private:
    std::unique_ptr<TKeyerMgr2> fOwnManager;
};

// Opens the image-file dialog and reads the chosen file into a new offscreen. The old one is
// released only once the new one was read, so that a file that cannot be read leaves `world`
// (and the manager that shows it) as it was. 0 when the dialog ran without error, userCanceledErr
// when nothing was chosen, else the error met.
OSErr PromptAndLoadImage(GWorldPtr& world, FSSpec& spec);
