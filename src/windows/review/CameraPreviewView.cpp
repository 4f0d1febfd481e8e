/*
 * Keeps a status text in step with image input and draws it where the picture would be. Change
 * codes arrive in ListChanged, which sets or clears the text and may drop the picture; DrawEmpty
 * then draws the text from fShowMessage and fMessage. The input preference showNewImages decides
 * whether a capture touches the display at all.
 */
#include "windows/review/CameraPreviewView.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "preferences/general/InputSettings.h"
#include "windows/review/PreviewColourWindow.h"
#include "sittings/ChangeCodes.h"
#include "sittings/VORNFileHandler.h"

#include <QPainter>

namespace {

constexpr const char* kAcquiring = "Acquiring Image\xE2\x80\xA6";
constexpr const char* kReady = "Ready\xE2\x80\xA6";

// Empty when there is no current input handler; DrawEmpty then falls back to the base view.
std::string inputsMessage() {
    Str255 text;
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        handler->GetPreviewMessageString(text);
    return text.toUtf8();
}

bool showsEachCapture() { return getMyInputPrefs()->showNewImages == 1; }

} // namespace

TCameraPreviewView::TCameraPreviewView() = default;

TCameraPreviewView::~TCameraPreviewView() = default;

TPreviewColourWindow* TCameraPreviewView::OpenColorAdjustWindow() {
    // A window that could not be built is tried again on the next call, while one already made is
    // reused with its state.
    if (!fColourWindow)
        fColourWindow = NewTemplateWindowOrNull(kPreviewColourViewID);
    auto* window = dynamic_cast<TPreviewColourWindow*>(fColourWindow.get());
    if (!window)
        return nullptr;
    window->SetPreviewView(this);
    window->Show(true);
    return window;
}

bool TCameraPreviewView::PreviewImage(TImageFileObject* image) {
    if (!TPreviewImageView::PreviewImage(image))
        return false;
    if (auto* window = dynamic_cast<TPreviewColourWindow*>(fColourWindow.get()))
        window->ShowViewsColour();
    return true;
}

void TCameraPreviewView::DoPostCreate() {
    TPreviewImageView::DoPostCreate();
    fShowMessage = true;
    fMessage = inputsMessage();
}

void TCameraPreviewView::ShowMessage(std::string message) {
    fShowMessage = true;
    fMessage = std::move(message);
    Invalidate();
}

void TCameraPreviewView::ListChanged(long change, void* object) {
    switch (change) {
    case cImageAdded:
        // When new captures are not shown, one that arrives leaves the text standing.
        if (showsEachCapture())
            fShowMessage = false;
        break;
    case cAcquiringImage:
        // The picture of the last capture gives way to the message until the new one comes.
        if (showsEachCapture()) {
            (void)PreviewImage(nullptr);
            // No file is shown until the capture arrives.
            if (TStaticText* label = FindFileLabel())
                label->SetText("---");
            ShowMessage(kAcquiring);
        }
        break;
    case cImageSelectedForDisplay:
        fShowMessage = false;
        break;
    case cInputReady:
        ShowMessage(inputsMessage());
        break;
    case cReadyForNextSubject:
        ShowMessage(kReady);
        break;
    case cCaptureFailed:
        // The reason stands where "Ready…" would, until the next capture or input state.
        if (object) {
            if (showsEachCapture())
                (void)PreviewImage(nullptr);
            // The cast is unchecked, so whoever sends cCaptureFailed must pass a std::string or
            // null; null leaves the present text.
            ShowMessage(*static_cast<const std::string*>(object));
        }
        break;
    default:
        break;
    }
    // The base class comes last, so it handles the change with the message state already up to
    // date.
    TPreviewImageView::ListChanged(change, object);
}

void TCameraPreviewView::DrawEmpty(QPainter& painter) {
    if (!GetUnreadableName().empty() || !fShowMessage || fMessage.empty()) {
        TPreviewImageView::DrawEmpty(painter);
        return;
    }
    // Large, centred, somewhat below the middle, clear of the sides.
    QRect area = GetExtent().adjusted(20, 100, -20, 100);
    // The area keeps its height but moves down 100 pixels: in a view of 800 by 600 it runs from
    // 100 to 700, so the text centres at 400 instead of 300.
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(32);
    painter.setFont(font);
    painter.setPen(QColor(235, 235, 235));
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, QString::fromStdString(fMessage));
    painter.restore();
}
