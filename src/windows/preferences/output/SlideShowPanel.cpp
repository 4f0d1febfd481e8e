/*
 * Links the slide-show record to its panel by tables, converts delay and image size between words
 * and popup items, and ties the configure button to the kind chosen. FollowKind sets that button;
 * it runs after the base class has set the panel, handled an event or enabled the views, since the
 * button depends on both the chosen kind and the lock.
 */
#include "windows/preferences/output/SlideShowPanel.h"

#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/slideshow/SlideShowWindows.h"

#include <array>

namespace {

using R = tSlideShowPrefStruct;
constexpr OSType kConfigureButton = fourCC("conf");
constexpr OSType kExpertChoice = fourCC("rad2");
constexpr SInt16 kTicksPerSecond = 60;

// The delay in whole seconds; the remainder of a stored delay is dropped.
short delayItem(SInt16 ticks) { return short(ticks / kTicksPerSecond); }
// Item 5 gives 300 ticks. A stored 150 shows item 2, which converts back to 120. Item 546 gives
// 32760, the last that fits in 16 bits.
SInt16 delayOfItem(short item, SInt16) { return SInt16(item * kTicksPerSecond); }
// Item 1 full size (0), 2 previews (1), 3 thumbnails (2); an unknown size shows full size.
short sizeItem(SInt16 size) { return size == 1 ? 2 : size == 2 ? 3 : 1; }
// Any item but 2 and 3 gives 0, full size.
SInt16 sizeOfItem(short item, SInt16) { return item == 2 ? 1 : item == 3 ? 2 : 0; }

constexpr std::array<tSwitchWord<R>, 3> kSwitches{{
    {fourCC("shsl"), &R::startWithReviewWindow},
    {fourCC("amss"), &R::markedImagesOnly},
    {fourCC("ausl"), &R::autoStart},
}};
constexpr std::array<tNumberWord<R>, 1> kNumbers{{{fourCC("diss"), &R::autoStartDelay}}};
constexpr std::array<tPopupWord<R>, 2> kPopups{{
    {fourCC("dlay"), &R::slideDelay, delayItem, delayOfItem},
    {fourCC("size"), &R::slideImageSize, sizeItem, sizeOfItem},
}};
constexpr std::array<tChoiceWord<R>, 1> kChoices{{
    {fourCC("clus"), &R::expertMode, {fourCC("rad1"), kExpertChoice, 0, 0, 0, 0}, 0},
}};

} // namespace

std::span<const tSwitchWord<R>> TSlideShowPrefs::Switches() const { return kSwitches; }
std::span<const tNumberWord<R>> TSlideShowPrefs::Numbers() const { return kNumbers; }
std::span<const tPopupWord<R>> TSlideShowPrefs::Popups() const { return kPopups; }
std::span<const tChoiceWord<R>> TSlideShowPrefs::Choices() const { return kChoices; }

void TSlideShowPrefs::SetSettings(const R& record) {
    TSwitchPanel::SetSettings(record);
    FollowKind();
}

void TSlideShowPrefs::FollowKind() {
    const TCluster* kind = Cluster(fourCC("clus"));
    // Without a cluster the button is off; otherwise it needs the expert choice and an unlocked
    // panel.
    EnablePanelControls({kConfigureButton}, kind && kind->GetChosen() == kExpertChoice && !IsLocked());
}

void TSlideShowPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TSwitchPanel::DoEvent(eventNumber, source);
    if (const auto* view = dynamic_cast<TView*>(source); view && view->GetIdentifier() == kConfigureButton)
        configureSlideShow(Record());
    FollowKind();
}

void TSlideShowPrefs::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    FollowKind();
}
