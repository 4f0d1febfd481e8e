#pragma once
// The large preview of a chroma-key template ('mdpv', view resource 2207), posed modally from a
// cell of the chroma-key order window: the template on a drop page 'view' (inside the frame
// 'cont' of the container '3vue') with one image of the sitting in every image node, and the
// tools 'imtl' that shift, zoom, reset and colour the last node filled. OK saves every node's
// chroma-key settings into the image file; Cancel leaves the file as it was.

#include "windows/droppage/ColorAdjustView.h"
#include "platform/framework/EventHandler.h"
#include "platform/framework/Views.h"
#include "platform/files/FileTypes.h"

class TDropPreviewImage;
class TDropView;
namespace vorn {
class MDropSitting;
class MDropPictureSource;
} // namespace vorn

inline constexpr short kCKTemplatePreviewViewID = 2207;

// The tools of the preview: nudges 'left', 'righ', 'up  ', 'down' (3 pixels), zoom 'zmin' and
// 'zmot', reset 'rshz', the readouts 'hshi', 'vshi', 'zmvl' and the colour panel; all act on the
// node bound and do nothing without one.
class TMyImageToolsView : public TView {
public:
    TMyImageToolsView() = default;

    // Binds the tools to the node (not owned; a node that goes leaves them unbound) and shows
    // its colour, shift and zoom.
    void SetPreviewImage(TDropPreviewImage* preview);
    TDropPreviewImage* GetPreviewImage() const;

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

private:
    void ShowShiftAndZoom();
    void ShowValues(long horizontal, long vertical, long zoom);

    CHandlerRef fPreview;
};

// The colour panel of the tools: it colours the tools' node.
class TMyCKColorAdjustView : public TDropPictureColorAdjustView {
protected:
    vorn::TDropImagePicture* TargetPicture() override;
};

class TModalPreviewImageWindow : public TWindow {
public:
    TModalPreviewImageWindow() = default;
    // The nodes let their images go without saving: only OK (SaveChanges) writes the files.
    ~TModalPreviewImageWindow() override;

    // The sitting and pictures the page fills from: the current sitting's unless given.
    void SetSources(vorn::MDropSitting& sitting, vorn::MDropPictureSource& pictures);
    // Builds the page of the template and puts image `imageNumber` of the sitting into every
    // image node (none when the sitting has fewer images), binding the tools to the last.
    void SetNewCKTemplate(const FSSpec& ckTemplate, short imageNumber);
    // Every image node saves its chroma-key settings into its image file.
    void SaveChanges();

    TDropView* GetDropView();
    // The page's image nodes, in page order.
    std::vector<TDropPreviewImage*> ImageNodes();
};

void registerChromaKeyTemplatePreviewClasses();
