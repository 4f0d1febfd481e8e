#pragma once
// The image view that follows image input ('cpic' of the single-image mode): while no picture
// is shown it says what the input is doing ("Acquiring Image…" while a camera takes a picture,
// "Ready…" for the next subject of a school sitting, the reason of a capture that failed, or the
// input's own text), and a capture that arrives clears the message. The review window decides
// what is shown; this view only keeps its status text.

#include "windows/review/PreviewImageView.h"

#include <memory>
#include <string>

class TPreviewColourWindow;

class TCameraPreviewView : public TPreviewImageView {
public:
    TCameraPreviewView();
    ~TCameraPreviewView() override;

    void DoPostCreate() override;
    // The colour window's sliders follow the new image's colour.
    bool PreviewImage(TImageFileObject* image) override;

    // The colour window bound to this view, shown; made on first use and freed with the view.
    // Null when its resource does not build.
    TPreviewColourWindow* OpenColorAdjustWindow();

    // Whether the status text is drawn while no picture is shown, and the text.
    bool IsShowingMessage() const { return fShowMessage; }
    const std::string& GetMessage() const { return fMessage; }

protected:
    void ListChanged(long change, void* object) override;
    void DrawEmpty(QPainter& painter) override;

private:
    void ShowMessage(std::string message);

    std::unique_ptr<TWindow> fColourWindow;
    bool fShowMessage = true;
    std::string fMessage;
};
