#pragma once
// The review window's image view ('cpic' in modes 1 and 4, 'pvim' in mode 2): one image of the
// sitting, turned by its stored rotation, with the framing and colour its per-image record keeps
// (else the preview settings'), fitted with a crop frame or filling the view.
//
// The picture is decoded for the view's size off the event thread, unless the current-image
// cache holds the file. Fitted, it is resampled once per preview and size and later draws copy
// that (the picture's own cache); filled, the cut part is kept the same way beside it, never in
// place of the preview, so a later fit, crop or zoom still works from the whole preview. An
// image that cannot be read shows a placeholder with its name.

#include "windows/droppage/ToolWindowOwner.h"
#include "platform/framework/Dependencies.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/PopupControls.h"
#include "review/PreviewFraming.h"
#include "review/ReviewPrefetch.h"
#include "settings/ColorAdjustRecords.h"

#include <QColor>
#include <QImage>

#include <memory>
#include <optional>
#include <string>

class QObject;
class TImageFileObject;
class TStaticText;
class TImageFileList;
struct tImageProperties;

// How the view sizes the preview.
enum : short {
    kPreviewFill = 1, // edge to edge, cut to the view's proportions
    kPreviewFit = 2,  // whole, with the crop frame
};

// The image popup ('pop9', a hidden popup inside the view) opens on a right or Control click, on
// a press held still about half a second, or on the menu key; its choices go to the image's list
// and file commands (review/ImagePopupCommands.h), the rest the view performs.
//
// Edit starts editing the view in the chroma-key tool window ('ckto'), its owner until the window
// hides (PreviewImageEditing.cpp); this view gives it the colour, the one-up view shift and zoom.
class TPreviewImageView : public TOffscreenPicture, public MHeldPopup, public MToolWindowOwner {
public:
    TPreviewImageView();
    ~TPreviewImageView() override;

    void DoPostCreate() override;

    // Shows `image` (null: none) as the window asks; answers false when the view went while the
    // picture was decoded (nothing may then touch it).
    virtual bool PreviewImage(TImageFileObject* image);
    const TImageFileObject* GetImage() const { return fImage; }
    // The name of the image shown whose file could not be read; empty otherwise.
    const std::string& GetUnreadableName() const { return fUnreadableName; }

    void SetResizeMode(short mode);
    short GetResizeMode() const { return fResizeMode; }

    // The kind (and with kind 6 the ratio) of the crop frame; the window's title follows. With
    // `store` the preview settings keep them (not saved to disk here).
    void SetCropping(const tCropMarkSettings& marks, bool store);
    const tCropMarkSettings& GetCropMarks() const { return fMarks; }
    // The crop rectangle of the preview at (0, 0); empty without a preview.
    Rect GetCropRect() const;
    void SetCropMarkColor(QColor colour);
    QColor GetCropMarkColor() const { return fCropMarkColor; }
    // The crop-mark window (1215) posed over the view's kind, ratio, placement and colour. On OK
    // all four are the view's; the preview settings keep the kind, the ratio and the placement
    // (not the colour) and are saved. Cancel changes nothing.
    virtual void ChangeCropping();

    const myImageColorAdjustInfo& GetColorAdjust() const { return fColorAdjust; }
    // Shows the picture adjusted by `colour`, made from the picture as read (adjustments never
    // add up); the image shown keeps the colour.
    void SetColorAdjustment(const myImageColorAdjustInfo& colour);

    // The frame drawn in the last fitted draw, in the view's coordinates; empty for none.
    QRectF GetDrawnCropFrame() const { return fDrawnFrame; }
    // How many filled pictures were made (each preview and size makes one).
    int CountFillPicturesMade() const { return fFillPicturesMade; }
    // How many draws found no picture while an image was asked for (and was not unreadable).
    int CountBlankDraws() const { return fBlankDraws; }
    // The pictures decoded ahead of the steps through the sitting; null in views that show no
    // stepped image (the pair).
    const CReviewPrefetch* GetPrefetch() const { return fPrefetch.get(); }

    void Draw(QPainter& painter, const QRect& area) override;
    // A Control click opens the image popup; a double click shows the image full screen. The
    // colour values window, while open, shows the colour under the mouse.
    void DoMouseCommand(const tMouseDown& mouse) override;
    // The image popup's choices.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    UInt32 HoldTicks() const override { return kLabelHoldTicks; }
    void PopupHeld(QPoint where) override;
    // Performs one item of the image popup (from 1) for the image shown.
    void ChooseImageItem(short item);
    // Turns the image shown by a rotation command (1151, 1152, 1153, 1166); the list announces it.
    void Rotate(long command);

    // The chroma-key tool window bound to this view and shown in front, its keying tab out of
    // play and its apply buttons only while images keep their records; the review window's page
    // mode popup 'pmod' hides until the window does. Without a picture the operator is told to
    // choose one.
    void StartEdit();
    bool IsEditing() const { return fEditing; }
    // The edit ends as Done ends it: the view's values go with its image, the tool window hides.
    void FinishEditing();

    // MToolWindowOwner: this view edits colour only; the one-up view adds shift and zoom.
    TView& EditedView() override { return *this; }
    void NudgePicture(QPoint) override {}
    void ZoomPicture(bool) override {}
    void ResetPicture() override {}
    void SetDragging(bool) override {}
    bool SaveAllSettingsToImage() override { return false; }
    void MakeSettingsDefault() override {}
    void ApplyShiftAndZoomToAll() override {}
    void ApplyColourToMany(bool) override {}
    void UpdateToolWindowSettings() override;
    void StopEdit() override { fEditing = false; }
    GWorldPtr ColourPicture(myImageColorAdjustInfo* colour) override;
    GWorldPtr NewUnadjustedPicture() override;
    void TakeColour(const myImageColorAdjustInfo& colour) override { SetColorAdjustment(colour); }

protected:
    void ConnectWidget() override;
    // The framing of a new image: its record when it has one, else the preview settings'.
    virtual void TakeFraming(const tImageProperties* record);
    // What an empty view shows: the placeholder of an unreadable image, else nothing.
    virtual void DrawEmpty(QPainter& painter);
    // The image list announced a change (the view is its dependent while it lives).
    virtual void ListChanged(long change, void* object);
    TImageFileList* GetWatchedList() const { return fWatchedList; }
    // The image shown, as the list gives it to change (what the operator gives it is kept there).
    TImageFileObject* ShownImage() const { return fImage; }
    // The view's size in device pixels (v height, h width).
    Point DeviceRoom() const;
    // Drops the pictures made from the preview (after it changed in place).
    void PreviewChanged();
    // The window's path label beside the view ('file' of its main view); null when it has none.
    TStaticText* FindFileLabel();
    // The colour changed (SetColorAdjustment); the base does nothing more.
    virtual void ColourChanged() {}
    // The operator changed the crop marks (ChangeCropping); the base does nothing more.
    virtual void FramingChanged() {}
    void SetUnreadableName(std::string name) { fUnreadableName = std::move(name); }
    // The chroma-key tool window when it is open and bound to this view.
    TWindow* BoundToolWindow() const;
    // Editing ends with the view: the tool window lets it go and 'pmod' shows again.
    void EndEditingAsViewGoes();

    // Cleared when the view goes: a decode that ends afterwards touches nothing.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);

private:
    class CListWatch;
    void DrawFilled(QPainter& painter);
    // Wishes for the pictures of the neighbours in the direction of travel.
    void PrefetchNeighbours(TImageFileObject* image, const std::optional<tPrefetchKey>& shown);
    void DrawCropFrame(QPainter& painter, const tPlacement& placement);

    TImageFileObject* fImage = nullptr;
    // The image last asked for; the shown one (fImage) until its picture is ready.
    TImageFileObject* fRequested = nullptr;
    std::unique_ptr<CReviewPrefetch> fPrefetch;
    long fShownPosition = 0;
    int fBlankDraws = 0;
    // The picture as read, before its colour was adjusted; shown itself while the colour is
    // neutral.
    tSharedOffscreen fOriginal;
    TImageFileList* fWatchedList = nullptr;
    std::unique_ptr<CListWatch> fListWatch;
    short fResizeMode = kPreviewFit;
    tCropMarkSettings fMarks;
    QColor fCropMarkColor;
    myImageColorAdjustInfo fColorAdjust;
    long fLastChange = 0;
    bool fEditing = false;
    // The window whose 'pmod' the editing hid (the view may be out of it when it goes).
    CHandlerRef fEditedIn;
    std::string fUnreadableName;
    QRectF fDrawnFrame;
    QImage fFillPicture;
    GWorldPtr fFillMadeFrom = nullptr;
    QSize fFillSize;
    int fFillPicturesMade = 0;
    // Shows the colour under the mouse in the colour values window while that is open.
    std::unique_ptr<QObject> fValuesFollow;
};

// Registers the preview image views' classes; safe to call again.
void registerPreviewImageViewClasses();
