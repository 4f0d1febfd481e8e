/*
 * Shows images full screen on the extra displays and asks the operator which display gets a new
 * one. TExternalDisplayWindows owns the windows by display number, each window owns its pane, and
 * the view inside only borrows that pane. When the pane changes, its handler invalidates the view,
 * and Draw then renews its Qt image if needed and paints picture and stamps. Display numbers start
 * at 1, while the window list starts at 0.
 */
#include "windows/review/ExternalDisplayWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "windows/printing/BlackScreen.h"
#include "windows/printing/StampDrawing.h"
#include "platform/toolbox/Joined.h"

#include <QPainter>
#include <QWidget>

namespace {

constexpr OSType kPicture = fourCC("vdim");
constexpr OSType kNewImage = fourCC("imgA");
constexpr int kDrawnStamps = 4; // stamp 0 is stored but never drawn on the displays

// 'img1' ... 'img4', 'mon1' ... 'mon5'.
OSType numbered(OSType stem, short number) { return stem + OSType(number); }

} // namespace

void TExternalVideoView::Draw(QPainter& painter, const QRect& area) {
    painter.fillRect(area, Qt::black);
    if (!fPane || !fPane->ShowsImage())
        return;
    // Converting the offscreen on every repaint would be wasted work, so fShown is kept until the
    // pane's generation number differs from the one it was made for.
    if (fShownGeneration != fPane->CopyGeneration()) {
        fShown = offscreenToImage(fPane->GetDrawOffscreen());
        fShownGeneration = fPane->CopyGeneration();
    }
    // The copy was made for the display; the view is the display, so it is one copy more.
    const Rect fitted = fPane->FittedRect();
    painter.drawImage(QRect(fitted.left, fitted.top, fitted.width(), fitted.height()), fShown);
    const tExternalVideoPrefStruct& settings = *getMyExternalVideoPref();
    // Stamps are painted after the picture and therefore lie over it, a later stamp over an
    // earlier one. The settings are read on each draw, so a changed stamp appears with the next
    // repaint.
    for (int index = 1; index <= kDrawnStamps; ++index) {
        const tMonitorStamp& stamp = settings.stamps[index];
        if (stamp.useFlag != 0)
            drawStamp(painter, stamp, fPane->Extent(), fitted, fPane->GetDrawInfo().Caption(stamp.kind));
    }
}

void TExternalVideoWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    makeFramelessBlack(widgetOf(*this));
}

// The pane must not be null: its handler and window rectangle are used without a check. A pane
// held before is freed here, and the view is pointed at the new one straight after.
void TExternalVideoWindow::Show(std::unique_ptr<TExternalDisplayPane> pane) {
    fPane = std::move(pane);
    auto* picture = findSubViewAs<TExternalVideoView>(*this, kPicture);
    if (picture)
        picture->SetPane(fPane.get());
    fPane->SetChangedHandler([picture] {
        if (picture)
            picture->Invalidate();
    });
    SetFrame(fPane->GetWindowRect());
    // The base must be named, because this class's own Show, which takes a pane, hides the one
    // that takes a flag.
    TWindow::Show(true);
}

TExternalDisplayWindows::~TExternalDisplayWindows() = default;

// The number must be 1 or more, as it is used as an index without a check. The returned pane
// belongs to the window, so it lasts until the displays are closed or the same number is opened
// again. Null means no window was made, and the list is unchanged.
TExternalDisplayPane* TExternalDisplayWindows::OpenDisplayWindow(short number, const tDisplayDevice& display) {
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kExternalDisplayViewID);
    auto* window = dynamic_cast<TExternalVideoWindow*>(made.get());
    if (!window)
        return nullptr;
    made.release();
    // Grows the list but does not shrink it: opening display 3 first gives three slots with 1 and
    // 2 null, and opening 1 later keeps all three. A window already in the slot is destroyed by
    // the reset.
    fWindows.resize(std::max<std::size_t>(fWindows.size(), std::size_t(number)));
    fWindows[std::size_t(number - 1)].reset(window);
    window->Show(std::make_unique<TExternalDisplayPane>(display.globalRect));
    return window->Pane();
}

void TExternalDisplayWindows::CloseDisplayWindows() { fWindows.clear(); }

// Also null for a number within the list whose display was not opened.
TExternalVideoWindow* TExternalDisplayWindows::Window(short number) const {
    return number >= 1 && std::size_t(number) <= fWindows.size() ? fWindows[std::size_t(number - 1)].get() : nullptr;
}

std::optional<short> TExternalDisplayWindows::AskForDisplay(const TExternalWindowInfo& image,
                                                            std::span<TExternalDisplayPane* const> panes) {
    std::unique_ptr<TWindow> prompt = NewTemplateWindowOrNull(kDisplayPromptViewID);
    if (!prompt)
        return std::nullopt;
    // The pictures only borrow the images shown.
    if (auto* picture = findSubViewAs<TOffscreenPicture>(*prompt, kNewImage))
        picture->ShowOffscreen(image.fOffscreen);
    const tExternalVideoPrefStruct& settings = *getMyExternalVideoPref();
    // Limits the choice to the displays the settings can hold. With two panes, buttons 1 and 2 get
    // names and images, and 3 to 5 are disabled as not available.
    const short count = short(std::min<std::size_t>(panes.size(), kMaxExternalDisplays));
    for (short number = 1; number <= 5; ++number) {
        auto* button = findSubViewAs<TButton>(*prompt, numbered(fourCC("mon0"), number));
        if (number <= count) {
            if (auto* picture = findSubViewAs<TOffscreenPicture>(*prompt, numbered(fourCC("img0"), number)))
                picture->ShowOffscreen(
                    panes[std::size_t(number - 1)] ? panes[std::size_t(number - 1)]->GetDrawOffscreen() : nullptr);
            if (button)
                button->SetTitle(joined("&", std::to_string(number), " ", settings.displayNames[number].toUtf8()));
        } else {
            if (button) {
                button->SetTitle("Not Available");
                EnableControl(button, false);
            }
            if (auto* picture = findSubViewAs<TOffscreenPicture>(*prompt, numbered(fourCC("img0"), number)))
                EnableControl(picture, false, false);
        }
    }
    // Only identifiers of the displays offered count as a choice; any other way of leaving the
    // prompt gives no display.
    const OSType chosen = PoseModally(*prompt);
    for (short number = 1; number <= count; ++number)
        if (chosen == numbered(fourCC("mon0"), number))
            return number;
    return std::nullopt;
}

void registerExternalDisplayViewClasses() {
    registerViewClass<TExternalVideoWindow>("TExternalVideoWindow");
    registerViewClass<TExternalVideoView>("TExternalVideoView");
}
