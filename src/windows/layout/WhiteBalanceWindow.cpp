/*
 * Shows a chosen image fitted to a window and reports which pixels of the original lie under a
 * movable rectangle. The picture view reads the file when it is created and makes the fitted copy
 * at the first draw, when it also lays the layout view exactly over that copy. Because both then
 * share one origin and size, MeasuredArea needs just a scale factor to get from the rectangle on
 * screen to image pixels. A static owner holds the window opened from the menu, and a posted
 * command frees it after Close.
 */
#include "windows/layout/WhiteBalanceWindow.h"

#include "imaging/CropGeometry.h"
#include "imaging/ImageFileReading.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Application.h"
#include "platform/framework/Command.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"

#include <QPainter>
#include <QShortcut>
#include <QWidget>

namespace {

constexpr OSType kImageView = fourCC("vw01");
constexpr OSType kTestButton = fourCC("test");
constexpr OSType kCloseButton = fourCC("canc");
constexpr int kHandleSide = 5;

Rect boundsOf(GWorldPtr world) {
    Rect bounds{};
    GetPortBounds(world, &bounds);
    return bounds;
}

// The test window the View menu opened; freed once it is closed.
std::unique_ptr<TWindow>& openedTestWindow() {
    static std::unique_ptr<TWindow> window;
    return keptWindow(window);
}

// Deleting the window inside its own Close would destroy an object whose method is still running,
// so the deletion waits for this command.
class TFreeTestWindowCommand : public TCommand {
public:
    explicit TFreeTestWindowCommand(TWindow* window) : TCommand(0), fWindow(window) {}
    void DoIt() override {
        std::unique_ptr<TWindow>& held = openedTestWindow();
        // The stored pointer is compared, not followed. A window that was replaced or shown again
        // before the command ran is left alone.
        if (held.get() == fWindow && !held->IsShown())
            held.reset();
    }

private:
    TWindow* fWindow;
};

} // namespace

std::unique_ptr<TMyObject> TMyObject::New(const CLongRect_AC& bounds) {
    auto object = std::make_unique<TMyObject>();
    object->initialise(bounds, fourCC("myob"));
    return object;
}

// The file is asked for while the view is being created. If the dialog is cancelled, fImage stays
// null, nothing is fitted and MeasuredArea is empty.
void TChooseImageView::DoPostCreate() {
    TOffscreenPicture::DoPostCreate();
    tOpenFileRequest request;
    request.prompt = fileDialogPrompt(kWhiteBalanceImagePrompt);
    if (const tFileDialogAnswer chosen = chooseFileToOpen(request))
        ReadImage(*chosen);
}

// If no file spec can be made, the earlier image stays. Otherwise the image is replaced and the
// fitted state cleared, so that FitImage builds a new copy at the next draw.
bool TChooseImageView::ReadImage(const std::filesystem::path& file) {
    FSSpec spec;
    if (myMakeFSSpecFromPath(file, &spec) != noErr)
        return false;
    fImage.reset(getGWorldFromFileSpec(spec));
    fFitted = nullptr;
    fFittedRect = QRect();
    Invalidate();
    return fImage != nullptr;
}

// Called from every Draw, but does its work once per image: a set fFitted ends it early. A failed
// attempt leaves fFitted null, so the next draw tries again.
void TChooseImageView::FitImage() {
    QWidget* widget = widgetOf(*this);
    if (!fImage || fFitted || !widget)
        return;
    const Rect image = boundsOf(fImage.get());
    // Rect runs top, left, bottom, right, so a widget 800 wide and 600 high gives {0, 0, 600,
    // 800}.
    const Rect extent{0, 0, SInt16(widget->height()), SInt16(widget->width())};
    const Rect fitted = ResizeToFit(extent, image);
    if (fitted.right <= fitted.left || fitted.bottom <= fitted.top)
        return;
    // The copy has its own origin at (0, 0); where it lies in the view is kept in fFittedRect
    // alone.
    const Rect copyBounds{0, 0, SInt16(fitted.bottom - fitted.top), SInt16(fitted.right - fitted.left)};
    vorn::tOwnedOffscreen copy(myNewGWorld(&copyBounds));
    if (!copy || !myCopyBits(fImage.get(), copy.get(), &image, &copyBounds, srcCopy, nullptr))
        return;
    // The raw pointer must be taken before the move below empties the local owner.
    fFitted = copy.get();
    fFittedRect = QRect(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top);
    SetOffscreen(std::move(copy));
    // The rectangle is drawn over the picture exactly: the layout view is the fitted image.
    if (auto* layout = findSubViewAs<TLayoutView>(*this, kLayoutViewID)) {
        // The size is given as height first, then width.
        layout->SetViewSize({fFittedRect.height(), fFittedRect.width()});
        if (QWidget* layoutWidget = widgetOf(*layout))
            layoutWidget->setGeometry(fFittedRect);
    }
}

void TChooseImageView::Draw(QPainter& painter, const QRect& area) {
    // Fitting comes first, so that the base class already has the copy for this same paint.
    FitImage();
    TOffscreenPicture::Draw(painter, area);
}

void TWhiteBalanceView::DoPostCreate() {
    TLayoutView::DoPostCreate();
    // Without an image the view keeps a size of its own until the picture gives it one.
    SetViewSize({1000, 1000});
    DoMenuCommand(cUnitsInches);
    CLongRect_AC rect{150, 150, 350, 350};
    // Converts the corners in place from view pixels to the layout's units, in which objects keep
    // their bounds.
    Zoom().View2RealRect(rect);
    fTestObject = static_cast<TMyObject*>(AddObject(TMyObject::New(rect)));
    // Selected from the start, so that its handles show and the arrow keys move it at once.
    SelectObject(fTestObject, true);
    // Comes last, so that a change recorded while the rectangle was added and selected is cleared.
    SetChanged(false);
}

void TWhiteBalanceView::Draw(QPainter& painter, const QRect&) {
    // See-through: the picture below is what is measured.
    for (const auto& object : GetLayoutObjects()) {
        const QRect rect = ViewRect(object->Bounds());
        // The wide white line lies under a thin dashed black one, so the outline shows on dark and
        // light images alike.
        painter.setPen(QPen(Qt::white, 3));
        painter.drawRect(rect);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(rect);
        // The handles are centred on the corners: with side 5 the offset is 5 / 2 = 2, so a corner
        // at 100 is covered from 98 to 102.
        if (IsObjectSelected(object.get()))
            for (QPoint corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()})
                painter.fillRect(
                    QRect(corner - QPoint(kHandleSide / 2, kHandleSide / 2), QSize(kHandleSide, kHandleSide)),
                    Qt::black);
    }
}

// Returns an empty rectangle if a view, the test object, the image or the fitted copy is missing.
// The last test also keeps the division below from meeting a zero width.
QRect TWhiteBalanceWindow::MeasuredArea() {
    auto* picture = findSubViewAs<TChooseImageView>(*this, kImageView);
    auto* layout = findSubViewAs<TWhiteBalanceView>(*this, kLayoutViewID);
    TMyObject* object = layout ? layout->GetMyObject() : nullptr;
    GWorldPtr image = picture ? picture->GetOffscreen(true) : nullptr;
    if (!object || !image || picture->FittedRect().isEmpty())
        return {};
    const Rect bounds = boundsOf(image);
    // One factor, taken from the widths, serves both directions. An image 4000 pixels wide shown
    // 800 wide gives 5, so 200 by 200 at (150, 150) on screen becomes 1000 by 1000 at (750, 750).
    // Fractions are cut off.
    const double scale = double(bounds.right - bounds.left) / picture->FittedRect().width();
    const QRect shown = layout->ViewRect(object->Bounds());
    return QRect(int(shown.left() * scale), int(shown.top() * scale), int(shown.width() * scale),
                 int(shown.height() * scale));
}

void TWhiteBalanceWindow::DoPostCreate() {
    TResizeToScreenWindow::DoPostCreate();
    if (QWidget* widget = widgetOf(*this)) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), widget);
        QObject::connect(escape, &QShortcut::activated, widget, [this] { runAsEvent([this] { Close(); }); });
    }
}

// Posts the freeing command just for the window the static owner holds; one made elsewhere stays
// with its own owner.
void TWhiteBalanceWindow::Close() {
    TResizeToScreenWindow::Close();
    if (gApplication && openedTestWindow().get() == this)
        gApplication->PostCommand(std::make_unique<TFreeTestWindowCommand>(this));
}

void TWhiteBalanceWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == kCloseButton) {
        Close();
        return;
    }
    if (!view || view->GetIdentifier() != kTestButton) {
        TResizeToScreenWindow::DoEvent(eventNumber, source);
        return;
    }
    // The area is also empty when the rectangle shrinks to less than one image pixel, and the same
    // message appears then.
    const QRect area = MeasuredArea();
    if (auto* status = findSubViewAs<TStaticText>(*this, fourCC("stat")))
        status->SetText(area.isEmpty() ? "Choose an image first."
                                       : "The rectangle covers " + std::to_string(area.width()) + " × " +
                                             std::to_string(area.height()) + " pixels of the image from (" +
                                             std::to_string(area.left()) + ", " + std::to_string(area.top()) + ").");
}

TWindow* runWhiteBalanceTestWindow() {
    std::unique_ptr<TWindow>& held = openedTestWindow();
    if (held && held->IsShown()) {
        held->Select();
        return held.get();
    }
    // The assignment also destroys a closed window that was still held.
    held = NewTemplateWindow(kWhiteBalanceViewID);
    if (!held)
        return nullptr;
    // Qt applies a change of modality when a window is shown, so this has to come before Show.
    if (QWidget* widget = widgetOf(*held))
        widget->setWindowModality(Qt::ApplicationModal);
    held->Show(true);
    held->Select();
    return held.get();
}
