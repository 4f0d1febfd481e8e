/*
 * Poses the windows that wait for a memory card or let the operator choose among several. The
 * waiting window runs the caller's look on a timer; a look that succeeds presses the hidden 'foun'
 * button, which ends the pose with that answer. The chooser shows one numbered button per volume
 * name. Both answer 'canc' when their window cannot be made.
 */
#include "windows/capture/CardSearchWindows.h"

#include "windows/framework/Controls.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/StartSittingSettings.h"
#include "platform/toolbox/Joined.h"

#include <QTimer>

namespace {

constexpr short kMaxCardButtons = 5;

// Made from its resource, or null (the failure is the caller's answer: cancelled).
template <class Window> std::unique_ptr<Window> makeWindow(short viewResourceID) {
    std::unique_ptr<TWindow> made = NewTemplateWindow(viewResourceID);
    auto* window = dynamic_cast<Window*>(made.get());
    if (!window)
        return nullptr;
    // The cast succeeded, so ownership moves from the base pointer to the typed one; without the
    // release both would delete the window.
    made.release();
    return std::unique_ptr<Window>(window);
}

// A look of the window as one event, unless the window is gone.
auto lookAgain(TCardSearchWindow& window) {
    // The timer's call holds a reference instead of the bare window, so a look that comes after
    // the window's end finds null and does nothing.
    return [ref = window.Reference()] {
        runAsEvent([&] {
            if (auto* alive = static_cast<TCardSearchWindow*>(ref.get()))
                alive->LookNow();
        });
    };
}

// The number is added to the last character of the code: button 3 is 'but3'.
OSType cardButton(short number) { return fourCC("but0") + OSType(number); }

} // namespace

TCardSearchWindow::TCardSearchWindow() : fTimer(std::make_unique<QTimer>()) {
    fTimer->setInterval(500);
    QObject::connect(fTimer.get(), &QTimer::timeout, lookAgain(*this));
}

TCardSearchWindow::~TCardSearchWindow() = default;

void TCardSearchWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    // The search by name says which card it waits for.
    if (auto* name = findSubViewAs<TStaticText>(*this, fourCC("name")))
        name->SetText("\u201C" + pascalToUtf8(getMyStartSittingPrefs()->cardVolumeName) + "\u201D");
}

void TCardSearchWindow::SetLookInterval(int milliseconds) { fTimer->setInterval(milliseconds); }

bool TCardSearchWindow::LookNow() {
    // Outside a pose there is nothing for the found button to close, so the look is put off until
    // the window poses. The search itself comes last, and does not run when either earlier test
    // fails.
    if (!fLookForCard || !isPosingModally(*this) || !fLookForCard())
        return false;
    // Stopped before the press, so that no further look starts while the window closes.
    fTimer->stop();
    if (auto* found = findSubViewAs<TButton>(*this, kCardFoundCommand))
        found->Press();
    return true;
}

void TCardSearchWindow::StartLooking() {
    fTimer->start();
    // The memory card's windows call their arrows 'carw', the flash drive's 'prog'.
    for (const OSType arrowsID : {fourCC("carw"), fourCC("prog")})
        if (auto* arrows = findSubViewAs<TChasingArrows>(*this, arrowsID))
            arrows->Start();
    // A card that is there already is found at once, not an interval later.
    QTimer::singleShot(0, fTimer.get(), lookAgain(*this));
}

bool TCardSearchWindow::IsLooking() const { return fTimer->isActive(); }

OSType TCardSearchWindows::PoseSearchWindow(short windowID, const std::function<bool()>& lookForCard) {
    std::unique_ptr<TCardSearchWindow> window = makeWindow<TCardSearchWindow>(windowID);
    if (!window)
        return kCancelIdentifier;
    window->SetLookForCard(lookForCard);
    // The function and the interval are set before the looking starts, as the first look is queued
    // at once.
    window->SetLookInterval(fInterval);
    window->StartLooking();
    return PoseModally(*window);
}

OSType TCardSearchWindows::ChooseCard(const std::vector<Str255>& volumeNames) {
    std::unique_ptr<TWindow> window = makeWindow<TWindow>(kChooseCardWindow);
    if (!window)
        return kCancelIdentifier;
    // With two names, buttons 1 and 2 get titles such as "&1  CARD" and buttons 3 to 5 are hidden;
    // names past the fifth get no button.
    for (short number = 1; number <= kMaxCardButtons; ++number) {
        auto* button = findSubViewAs<TButton>(*window, cardButton(number));
        if (!button)
            continue;
        const bool listed = size_t(number) <= volumeNames.size();
        if (listed)
            button->SetTitle(joined("&", std::to_string(number), "  ", pascalToUtf8(volumeNames[size_t(number - 1)])));
        button->Show(listed);
    }
    return PoseModally(*window);
}
