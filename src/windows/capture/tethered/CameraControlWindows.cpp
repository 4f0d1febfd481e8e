/*
 * Ties the popups and sliders of the Nikon and Canon control windows to a CCameraControls, which
 * holds each setting's state, texts and current choice. Attach creates it, fills the controls and
 * starts a timer; a tick whose Poll reports a change runs the virtual ShowSettings again. The
 * operator's choices go the other way, from DoEvent or followSlider to the camera controls.
 * SetAsDefault stores what the controls show. The fine-tune window borrows the Nikon window's
 * controls and record while it is posed.
 */
#include "windows/capture/tethered/CameraControlWindows.h"

#include "capture/tethered/BrandHandlers.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Joined.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace vorn::tethered;

namespace {

// How often an open window takes the camera's answers.
constexpr int kPollMilliseconds = 50;
constexpr const char* kAskingItem = "Asking the camera\xE2\x80\xA6";

// Null when the window has no such view. Callers may hand the result straight to setSlider and
// followSlider, which both accept null.
QSlider* sliderOf(TView& window, OSType identifier) {
    TView* view = window.FindSubView(identifier);
    return view ? widgetOf<QSlider>(*view) : nullptr;
}

void setSlider(QSlider* slider, int minimum, int maximum, int value) {
    if (!slider)
        return;
    // Signals stay blocked until the function returns, because setRange and setValue can both
    // change the value. Otherwise a value set by code would reach followSlider's handler as if the
    // operator had moved the thumb, and be sent back to the camera.
    const QSignalBlocker quiet(slider);
    slider->setRange(minimum, maximum);
    slider->setValue(value);
}

// Calls `moved(value, settled)` as the operator moves the slider: settled once the mouse is up
// (a key press or a click on the track settles at once).
template <class View, class Moved> void followSlider(View* window, QSlider* slider, Moved moved) {
    if (!slider)
        return;
    QObject::connect(slider, &QSlider::valueChanged, slider,
                     [call = forView(window, [slider, moved](View& alive) {
                                  moved(alive, slider->value(), !slider->isSliderDown());
                              })](int) { call(); });
    // Letting go of the thumb does not change the value, so valueChanged alone would leave a drag
    // unsettled. Dragging from 4 to 6 reports 5 and 6 as unsettled, then this signal reports 6
    // once more as settled. Handlers must therefore expect the same value twice.
    QObject::connect(slider, &QSlider::sliderReleased, slider,
                     [call = forView(window, [slider, moved](View& alive) {
                                  moved(alive, slider->value(), true);
                              })] { call(); });
}

void setText(TView& window, OSType identifier, const std::string& text) {
    if (auto* label = findSubViewAs<TStaticText>(window, identifier))
        label->SetText(text);
}

std::string evText(int position) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f EV", double(exposureEV(position)));
    return text;
}

// Gives 3 as "+3", 0 as "0" and -2 as "-2"; to_string supplies the minus sign itself.
std::string fineTuneText(int value) { return value > 0 ? joined("+", std::to_string(value)) : std::to_string(value); }

// The fine-tune sliders and their texts, in the order the stored settings keep the presets.
struct tFineTuneView {
    OSType slider;
    OSType text;
    // Both the index into the record's fineTune values and the preset named to the camera.
    tFineTunePreset preset;
};
// The size is fixed by kFineTunePresetCount, so a missing row would still compile, filled with
// zeros. Rows are addressed by position: TFineTuneWindow passes the row number to moved().
constexpr tFineTuneView kFineTuneViews[kFineTunePresetCount] = {
    {fourCC("disu"), fourCC("rsl1"), tFineTunePreset::sunlight},
    {fourCC("shad"), fourCC("rsl2"), tFineTunePreset::shade},
    {fourCC("clou"), fourCC("rsl3"), tFineTunePreset::cloudy},
    {fourCC("inca"), fourCC("rsl4"), tFineTunePreset::incandescent},
    {fourCC("fluo"), fourCC("rsl5"), tFineTunePreset::fluorescent},
    {fourCC("flas"), fourCC("rsl6"), tFineTunePreset::flash},
};

// Poses the window of the resource, made ready by `attach`; two beeps when it cannot be made.
template <class Window, class Attach> void poseWindow(short viewResourceID, Attach attach) {
    std::unique_ptr<TWindow> made = NewTemplateWindow(viewResourceID);
    // The cast gives null for a window that was not made and also for one of another class, so the
    // test below covers both. `made` keeps the ownership and destroys the window when the function
    // returns.
    auto* window = dynamic_cast<Window*>(made.get());
    if (!window) {
        SysBeep(1);
        SysBeep(1);
        return;
    }
    // Runs before the window is posed, so the operator first sees it with its controls filled.
    attach(*window);
    PoseModally(*window);
}

} // namespace

// --- Shared ---

TCameraControlsWindow::~TCameraControlsWindow() {
    // The timer is a child of the widget, so it is stopped here, not deleted. No further tick then
    // calls into a window that is going away.
    if (fTimer)
        fTimer->stop();
}

void TCameraControlsWindow::Attach(TTetheredCameraHandler& handler) {
    std::vector<tCameraSetting> settings;
    for (const tPopupSetting& shown : Popups())
        settings.push_back(shown.setting);
    // The Nikon window's Popups() has no row for compensation, so it has to be added to the list
    // by hand; its ShowSettings and sendCompensation both look the setting up.
    if (By() == CCameraControls::tBy::choice)
        settings.push_back(tCameraSetting::exposureCompensation); // the slider
    // Must exist before ShowSettings, which uses fControls without testing it.
    fControls = std::make_unique<CCameraControls>(handler, By(), settings);
    ShowSettings();
    if (QWidget* widget = widgetOf(*this)) {
        // The widget owns the timer. A window without a widget gets no timer, and its settings
        // stay as first shown.
        fTimer = new QTimer(widget);
        QObject::connect(fTimer, &QTimer::timeout, fTimer,
                         [call = forView(this, [](TCameraControlsWindow& alive) { alive.Poll(); })] { call(); });
        fTimer->start(kPollMilliseconds);
    }
}

// The controls are filled again only when Poll reports a change, so the popups are not rebuilt on
// every tick.
void TCameraControlsWindow::Poll() {
    if (fControls && fControls->Poll())
        ShowSettings();
}

void TCameraControlsWindow::ShowSettings() {
    for (const tPopupSetting& shown : Popups()) {
        auto* popup = findSubViewAs<TPopup>(*this, shown.popup);
        if (!popup)
            continue;
        const tControlSetting& setting = fControls->Setting(shown.setting);
        if (setting.state == tSettingState::ready) {
            setPopupItems(*popup, setting.texts);
            // Popup items count from 1 and choices from 0: current 4 chooses item 5. A negative
            // current is raised to 0 and so shows item 1.
            popup->SetChosenItem(short(std::max(setting.current, 0) + 1));
            popup->SetEnabled(true);
            continue;
        }
        setPopupItems(*popup, {setting.state == tSettingState::waiting ? kAskingItem : kUnavailableItem});
        // The one item is only a message, so it is disabled to keep the operator from picking it
        // as a value.
        popup->SetItemEnabled(1, false);
        popup->SetChosenItem(1);
    }
}

// The zero-based choice shown for a setting, or -1 when it has no popup here or is not ready. The
// test for ready matters: the message item is item 1 and would otherwise come back as choice 0 and
// be stored as a default.
int TCameraControlsWindow::ChosenIndex(tCameraSetting setting) {
    for (const tPopupSetting& shown : Popups())
        if (shown.setting == setting)
            if (auto* popup = findSubViewAs<TPopup>(*this, shown.popup);
                popup && fControls->Setting(setting).state == tSettingState::ready)
                return popup->GetChosenItem() - 1;
    return -1;
}

void TCameraControlsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    // A source that is not a view gets 0, which matches none of the codes below, so its event goes
    // on to TWindow.
    const OSType identifier = view ? view->GetIdentifier() : 0;
    if (fControls && identifier == fourCC("defa")) {
        SetAsDefault();
        return;
    }
    for (const tPopupSetting& shown : Popups())
        if (fControls && identifier == shown.popup && eventNumber == mPopupHit) {
            // The choice is handed over before Chosen is called, so that a subclass can read again
            // whatever depends on the new value.
            fControls->Choose(shown.setting, ChosenIndex(shown.setting));
            Chosen(shown.setting);
            return;
        }
    TWindow::DoEvent(eventNumber, source);
}

// --- Nikon ---

std::vector<TCameraControlsWindow::tPopupSetting> TNikonCameraControlWindow::Popups() const {
    // Attach, ShowSettings, ChosenIndex and DoEvent all go by this list, so a popup without a row
    // here is neither filled nor listened to.
    return {{fourCC("type"), tCameraSetting::fileType},     {fourCC("whba"), tCameraSetting::whiteBalance},
            {fourCC("expo"), tCameraSetting::exposureMode}, {fourCC("imsz"), tCameraSetting::imageSize},
            {fourCC("shsp"), tCameraSetting::shutterSpeed}, {fourCC("aper"), tCameraSetting::aperture},
            {fourCC("isos"), tCameraSetting::iso}};
}

void TNikonCameraControlWindow::DoPostCreate() {
    TCameraControlsWindow::DoPostCreate();
    fRecord = readNikonCameraSettings();
    QSlider* slider = sliderOf(*this, fourCC("exco"));
    // The slider rests at the place for 0 EV until ShowSettings has a value from the camera.
    setSlider(slider, 0, kExposurePositions - 1, exposurePosition(0));
    showEV(exposurePosition(0));
    // The text follows every move, but the camera gets only settled positions, so one drag sends
    // one value however many steps it crosses.
    followSlider(this, slider, [](TNikonCameraControlWindow& window, int position, bool settled) {
        window.showEV(position);
        if (settled)
            window.sendCompensation(position);
    });
}

void TNikonCameraControlWindow::ShowSettings() {
    TCameraControlsWindow::ShowSettings();
    const tControlSetting& compensation = Controls()->Setting(tCameraSetting::exposureCompensation);
    QSlider* slider = sliderOf(*this, fourCC("exco"));
    // A setting can be ready while its current value is none of the choices. The slider is then
    // enabled, but thumb and text stay where they were.
    const bool known = compensation.state == tSettingState::ready && compensation.current >= 0;
    if (slider)
        slider->setEnabled(compensation.state == tSettingState::ready);
    if (!known)
        return;
    // strtof reads the number at the start of the text and ignores what follows it: "-1.0 EV"
    // would give -1. A text that starts with no number gives 0.
    const float ev = std::strtof(compensation.texts[std::size_t(compensation.current)].c_str(), nullptr);
    const int position = exposurePosition(ev);
    setSlider(slider, 0, kExposurePositions - 1, position);
    showEV(position);
}

void TNikonCameraControlWindow::showEV(int position) { setText(*this, fourCC("rslt"), evText(position)); }

void TNikonCameraControlWindow::sendCompensation(int position) {
    const tControlSetting& compensation = Controls()->Setting(tCameraSetting::exposureCompensation);
    if (compensation.state != tSettingState::ready)
        return;
    // The slider has its own steps and the camera its own list, so the position is turned into an
    // EV and matched to the list. The result is an index into texts, negative when nothing
    // matches.
    const int choice = nearestCompensationChoice(compensation.texts, exposureEV(position));
    if (choice >= 0)
        Controls()->Choose(tCameraSetting::exposureCompensation, choice);
    else
        Controls()->Reread(tCameraSetting::exposureCompensation); // the camera has no such value: show its own
}

void TNikonCameraControlWindow::Chosen(tCameraSetting setting) {
    // The image sizes a camera offers follow its file type.
    if (setting == tCameraSetting::fileType)
        Controls()->Reread(tCameraSetting::imageSize);
}

void TNikonCameraControlWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    // Controls() is tested because goToFineTune dereferences it; before Attach the event goes to
    // the base class.
    if (view && view->GetIdentifier() == fourCC("fine") && Controls()) {
        goToFineTune();
        return;
    }
    TCameraControlsWindow::DoEvent(eventNumber, source);
}

void TNikonCameraControlWindow::SetAsDefault() {
    // Each setting is paired with its field so that one loop stores them all. The record keeps
    // popup item numbers, counted from 1: choice 2 is stored as 3.
    const std::pair<tCameraSetting, std::int16_t*> fields[] = {{tCameraSetting::fileType, &fRecord.fileType},
                                                               {tCameraSetting::whiteBalance, &fRecord.whiteBalance},
                                                               {tCameraSetting::exposureMode, &fRecord.exposureMode},
                                                               {tCameraSetting::imageSize, &fRecord.imageSize},
                                                               {tCameraSetting::shutterSpeed, &fRecord.shutterSpeed},
                                                               {tCameraSetting::aperture, &fRecord.aperture},
                                                               {tCameraSetting::iso, &fRecord.ISO}};
    // A setting the camera did not answer keeps what was stored.
    for (const auto& [setting, field] : fields)
        if (const int chosen = ChosenIndex(setting); chosen >= 0)
            *field = std::int16_t(chosen + 1);
    // ShowSettings enables the slider only while compensation is ready, so a disabled slider
    // leaves the stored EV alone.
    if (QSlider* slider = sliderOf(*this, fourCC("exco")); slider && slider->isEnabled())
        fRecord.EVValue = exposureEV(slider->value());
    // Writes the whole record, including fine-tune values changed since it was read.
    writeNikonCameraSettings(fRecord);
}

void TNikonCameraControlWindow::goToFineTune() {
    // The fine-tune window gets references, not copies. poseWindow returns only after that window
    // is gone, so this window's controls and record outlast it.
    poseWindow<TFineTuneWindow>(kFineTuneViewID, [this](TFineTuneWindow& fine) { fine.Attach(*Controls(), fRecord); });
}

// --- Fine tune ---

void TFineTuneWindow::Attach(CCameraControls& controls, tNikonCameraSettings& record) {
    fControls = &controls;
    fRecord = &record;
    for (int n = 0; n < kFineTunePresetCount; ++n) {
        const tFineTuneView& shown = kFineTuneViews[n];
        // A stored value beyond the limit is shown at the limit. The record itself changes only
        // when the operator moves the slider.
        const int value = std::clamp<int>(record.fineTune[std::size_t(shown.preset)], -kFineTuneLimit, kFineTuneLimit);
        QSlider* slider = sliderOf(*this, shown.slider);
        setSlider(slider, -kFineTuneLimit, kFineTuneLimit, value);
        setText(*this, shown.text, fineTuneText(value));
        // n is captured by value, because the loop is long over when the slider moves. The settled
        // flag is ignored: each new value goes to the camera, even during a drag.
        followSlider(this, slider, [n](TFineTuneWindow& window, int moved, bool) { window.moved(n, moved); });
    }
}

void TFineTuneWindow::moved(int index, int value) {
    const tFineTuneView& shown = kFineTuneViews[index];
    setText(*this, shown.text, fineTuneText(value));
    // Letting go of the thumb reports the last value again; this test stops it from being sent a
    // second time.
    if (fRecord->fineTune[std::size_t(shown.preset)] == value)
        return;
    // Kept at once; stored with the next Set as Default.
    fRecord->fineTune[std::size_t(shown.preset)] = std::int16_t(value);
    fControls->FineTune(shown.preset, value);
}

// --- Canon ---

std::vector<TCameraControlsWindow::tPopupSetting> TMyCanonCameraControlWindow::Popups() const {
    // Compensation is an ordinary popup here, so no slider code is needed, and the popup 'size'
    // carries the file type.
    return {{fourCC("whbl"), tCameraSetting::whiteBalance}, {fourCC("size"), tCameraSetting::fileType},
            {fourCC("aper"), tCameraSetting::aperture},     {fourCC("shut"), tCameraSetting::shutterSpeed},
            {fourCC("isos"), tCameraSetting::iso},          {fourCC("expo"), tCameraSetting::exposureCompensation}};
}

void TMyCanonCameraControlWindow::SetAsDefault() {
    tCanonCameraSettings record = readCanonCameraSettings();
    // Unlike the Nikon record, this one keeps the camera's code for the choice: with choice 2 the
    // field gets codes[2], not 3.
    const std::pair<tCameraSetting, std::int32_t*> fields[] = {{tCameraSetting::fileType, &record.fileType},
                                                               {tCameraSetting::whiteBalance, &record.whiteBalance},
                                                               {tCameraSetting::exposureCompensation, &record.EVValue},
                                                               {tCameraSetting::shutterSpeed, &record.shutterSpeed},
                                                               {tCameraSetting::aperture, &record.aperture},
                                                               {tCameraSetting::iso, &record.ISO}};
    // A setting the camera did not answer keeps what was stored.
    for (const auto& [setting, field] : fields)
        if (const int chosen = ChosenIndex(setting); chosen >= 0)
            *field = Controls()->Setting(setting).codes[std::size_t(chosen)];
    // Set on every store, to 0 as well, so a mark left by an earlier camera does not stay beside
    // the new codes.
    record.legacyMark = Controls()->IsLegacyCamera() ? kCanonLegacyMark : 0;
    writeCanonCameraSettings(record);
}

// --- Opening ---

void registerTetheredViewClasses() {
    registerViewClass<TNikonCameraControlWindow>("TNikonCameraControlWindow");
    registerViewClass<TFineTuneWindow>("TFineTuneWindow");
    registerViewClass<TMyCanonCameraControlWindow>("TMyCanonCameraControlWindow");
}

void openTetheredCameraControls(TTetheredCameraHandler& handler) {
    // Any handler that is not a Nikon one gets the Canon window.
    const short id = dynamic_cast<TNikonCameraHandler*>(&handler) ? kNikonControlsViewID : kCanonControlsViewID;
    // Asking for the base class lets one call serve both brands: the template decides which window
    // is made, and Attach reaches its Popups and ShowSettings through virtual calls.
    poseWindow<TCameraControlsWindow>(id, [&handler](TCameraControlsWindow& window) { window.Attach(handler); });
}
