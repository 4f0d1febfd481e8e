/*
 * Runs the colour balance window for one Kodak picture, with its preview, its live sliders and its
 * helper windows. The camera handler holds the settings: a control's event reaches
 * TClickBalanceWindow::DoEvent, which writes to the handler and has the preview rendered again,
 * and SetSettings reads the handler back into the controls. Helpers share that handler; noise and
 * sharpening are stored on OK, while fine balance and tone act at once and are restored on any
 * other answer. SetHandler must succeed before the window is posed.
 */
#include "windows/capture/kodak/ColourBalanceWindows.h"

#include "capture/kodak/KodakColourBalance.h"
#include "platform/color/ProfileSearch.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/NumberFormats.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/graphics/OffscreenImage.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/KodakProcessingSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Looks count from 1 and match the items of the 'look' popup, so look 1 is item 1 but row 0 of the
// Qt combo box.
constexpr int kLookCount = 19;
constexpr short kNoiseItems = 6;
// Illuminants count from 0 and popup items from 1: illuminants 0 to 3 are items 1 to 4 of 'whbl',
// hence the +1 and -1 where they are exchanged.
constexpr SInt32 kIlluminants = 4;
// What a picture's exposure reads when its camera has no exposure setting.
constexpr float kNoExposure = -99.0f;

// The attributes of the sharpening presets, by their buttons in window 2127.
struct tSharpenPreset {
    OSType button;
    short attribute;
};
constexpr tSharpenPreset kSharpenPresets[] = {
    {fourCC("atca"), 1861}, {fourCC("none"), 1862}, {fourCC("plow"), 1863}, {fourCC("pmed"), 1864},
    {fourCC("phig"), 1865},
};
// The preset entries of the noise windows, by their buttons.
struct tNoisePreset {
    OSType button;
    int entry;
};
constexpr tNoisePreset kNoisePresets[] = {
    {fourCC("low "), 0}, {fourCC("medi"), 1}, {fourCC("high"), 2}, {fourCC("atca"), 3}};
// These identifiers serve twice: in the sharpening window they are the groups that each hold a
// slider and its number, in the colour balance window the texts that show the three values.
constexpr OSType kTripleGroups[3] = {fourCC("sha1"), fourCC("sha2"), fourCC("sha3")};
constexpr OSType kToneSliders[3] = {fourCC("sli1"), fourCC("sli2"), fourCC("sli3")};
// Used for the texts in both the tone window and the colour balance window.
constexpr OSType kToneTexts[3] = {fourCC("ton1"), fourCC("ton2"), fourCC("ton3")};
constexpr OSType kToneMinimums[3] = {fourCC("min1"), fourCC("min2"), fourCC("min3")};
constexpr OSType kToneMaximums[3] = {fourCC("max1"), fourCC("max2"), fourCC("max3")};
constexpr OSType kFineSliders[3] = {fourCC("sli1"), fourCC("sli2"), fourCC("sli3")};
constexpr OSType kFineTexts[3] = {fourCC("str1"), fourCC("str2"), fourCC("str3")};
constexpr OSType kBalanceTexts[3] = {fourCC("red0"), fourCC("gre0"), fourCC("blu0")};
// The noise reduction modes 0 to 3 as radio buttons, beside the popup that also offers the
// stronger ones.
constexpr OSType kNoiseRadios[4] = {fourCC("noi1"), fourCC("noi2"), fourCC("noi3"), fourCC("noi4")};

// Gives 0 for a source that is not a view; the handlers below have no control by that number, so
// such events pass on to the base window.
OSType identifierOf(TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    return view ? view->GetIdentifier() : 0;
}

// "#0.#": one decimal when there is one.
std::string decimalText(double value) {
    // The format is parsed once and kept for later calls. If a value cannot be formatted, the
    // plain std::to_string text is shown.
    static const std::optional<tNumberFormat> format = parseNumberFormat("#0.#");
    return formatNumber(value, *format, systemNumberParts()).value_or(std::to_string(value));
}

void setText(TView& in, OSType identifier, const std::string& text) {
    if (auto* label = findSubViewAs<TStaticText>(in, identifier))
        label->SetText(text);
}

void setNumber(TView& in, OSType identifier, long value) { setText(in, identifier, std::to_string(value)); }

TLiveSlider* sliderIn(TView& in, OSType identifier) { return findSubViewAs<TLiveSlider>(in, identifier); }

void setSlider(TView& in, OSType identifier, long minimum, long maximum, long value) {
    if (TLiveSlider* slider = sliderIn(in, identifier)) {
        // The range goes first: Qt clamps a value to the range in force, so a value set before its
        // range could be cut short.
        slider->SetRange(minimum, maximum);
        slider->SetValue(value);
    }
}

long sliderValue(TView& in, OSType identifier) {
    TLiveSlider* slider = sliderIn(in, identifier);
    return slider ? slider->GetValue() : 0;
}

void showControl(TView& in, OSType identifier, bool shown) {
    if (auto* control = findSubViewAs<TControl>(in, identifier))
        control->Show(shown);
}

void enableControl(TView& in, OSType identifier, bool enabled) {
    if (auto* control = findSubViewAs<TControl>(in, identifier))
        control->SetEnabled(enabled);
}

// A number beside a slider ('numb' and 'nois', 'nmbr' and 'sldr') inside a group or a window.
struct tNumberSlider {
    OSType number;
    OSType slider;
};
constexpr tNumberSlider kStrength = {fourCC("numb"), fourCC("nois")};
constexpr tNumberSlider kRadius = {fourCC("nmbr"), fourCC("sldr")};

// Sets both halves of the pair. TLiveSlider::SetValue sends no event, so the number has to be
// written here.
void showNumberSlider(TView& in, tNumberSlider pair, long value) {
    setNumber(in, pair.number, value);
    if (TLiveSlider* slider = sliderIn(in, pair.slider))
        slider->SetValue(value);
}

// Copies a moved slider into the number beside it; true when `moved` was one of them.
bool followNumberSlider(TView& in, tNumberSlider pair, TView* moved) {
    // The parent is compared as well as the identifier, because several groups in one window use
    // the same inner identifiers: the three sharpening groups each have a 'nois' slider. The
    // slider must therefore lie directly in `in`. The cast below relies on a view with this
    // identifier being a TLiveSlider.
    if (!moved || moved->GetIdentifier() != pair.slider || &in != moved->GetSuperView())
        return false;
    setNumber(in, pair.number, static_cast<TLiveSlider*>(moved)->GetValue());
    return true;
}

} // namespace

// --- The live slider ---

long TLiveSlider::GetValue() const {
    const auto* slider = widgetOf<QSlider>(*this);
    return slider ? slider->value() : 0;
}

void TLiveSlider::SetValue(long value) {
    if (auto* slider = widgetOf<QSlider>(*this)) {
        // With the signals blocked, values set by the program do not come back as events;
        // otherwise filling the controls would write to the camera handler and render the preview
        // again.
        const QSignalBlocker quiet(slider);
        slider->setValue(int(value));
    }
}

void TLiveSlider::SetRange(long minimum, long maximum) {
    if (auto* slider = widgetOf<QSlider>(*this)) {
        // Narrowing a range can move the value, which Qt would report as a change; that is kept
        // quiet too.
        const QSignalBlocker quiet(slider);
        slider->setRange(int(minimum), int(maximum));
    }
}

// Tells drags from settled values, so that the windows can update a number while the slider moves
// and render only at the end. A change with the slider held down is sent as mSliderDragged; one
// made without holding it, such as by keyboard, is settled at once. The release sends a settled
// event of its own, as the last drag change came while the slider was still down.
void TLiveSlider::ConnectWidget() {
    auto* slider = widgetOf<QSlider>(*this);
    if (!slider)
        return;
    QObject::connect(slider, &QSlider::valueChanged, slider, forView(this, [slider](TLiveSlider& alive) {
                         alive.DoEvent(slider->isSliderDown() ? mSliderDragged : mSliderSettled, &alive);
                     }));
    QObject::connect(slider, &QSlider::sliderReleased, slider,
                     forView(this, [](TLiveSlider& alive) { alive.DoEvent(mSliderSettled, &alive); }));
}

// --- The preview ---

bool TClickBalanceView::SetHandler(TBaseKodakProCameraHandler* handler, const FSSpec& file) {
    // Attaches the handler and opens the picture in this order: find the turn, pass it on, render,
    // show, then fill the controls. False means there is no handler or no rendered image, and the
    // caller then does not pose the window.
    fHandler = handler;
    if (!fHandler)
        return false;
    // The picture's own turn, as the sitting shows it.
    TVORNFileHandler* input = getCurrentInputHandler();
    // The input handler's turn is the starting value, replaced by that of the list entry with the
    // same file. Positions run from 1 to GetSize; the loop does not stop at a match, so with
    // duplicates the last one counts.
    fRotation = input ? input->GetRotation() : 0;
    if (TImageFileList* list = input ? input->GetImageList() : nullptr)
        for (long position = 1; position <= list->GetSize(); ++position)
            if (TImageFileObject* image = list->At(position); image && sameFileSpec(image->GetFileSpec(), file))
                fRotation = image->GetRotation();
    fHandler->SetRotation(fRotation);
    if (input)
        input->SetRotationFloat(fRotation);
    GWorldPtr rendered = fHandler->OpenKodak760Image(file, kFamilyThumbnail);
    if (!rendered)
        return false;
    showPreview(rendered);
    fillControls();
    return true;
}

void TClickBalanceView::showPreview(GWorldPtr rendered) {
    TVORNFileHandler* input = getCurrentInputHandler();
    vorn::tOwnedOffscreen shown(input ? input->RotateImage(rendered) : rendered);
    // An image that could not be turned gives an empty QImage, which Draw skips and the mouse
    // methods treat as having no points.
    fShown = shown ? offscreenToImage(shown.get()) : QImage();
    if (QWidget* widget = widgetOf(*this)) {
        // The widget takes the exact size of the picture, which Draw paints at 0,0, so a mouse
        // position in the widget is also a pixel position in fShown.
        widget->setFixedSize(fShown.size());
        widget->update();
    }
}

// Sets up what depends on the camera and the picture: ranges, offered items and enabled controls.
// It runs once the image is open; later changes of the values go through SetSettings.
void TClickBalanceView::fillControls() {
    TWindow* window = GetWindow();
    if (!window)
        return;
    // These limits stand if the handler supplies none. The slider works in whole tenths, so -2 to
    // 2 becomes -20 to 20.
    float minimum = -2, maximum = 2;
    (void)fHandler->GetMinExposure(&minimum);
    (void)fHandler->GetMaxExposure(&maximum);
    if (TLiveSlider* exposure = sliderIn(*window, fourCC("evva")))
        exposure->SetRange(long(minimum * 10), long(maximum * 10));
    setText(*window, fourCC("min "), decimalText(minimum));
    setText(*window, fourCC("max "), decimalText(maximum));
    (void)fHandler->GetMetaData(&fMetaData);
    // Comes after the exposure range is set, as the slider would clamp the value to its old range.
    SetSettings();

    // The presets the camera offers; without three of them there is no custom or automatic one.
    SInt32 ids[10] = {};
    // The count goes in as the room in the array and comes back as the number of entries to read.
    UInt32 count = 10;
    if (fHandler->GetAvailableWhiteBalanceIDs(ids, &count) == kKPDCNoErr) {
        if (auto* presets = findSubViewAs<TPopup>(*window, fourCC("whbl"))) {
            // The items are first disabled, then those the camera offers are enabled: id 2 enables
            // item 3. When the call fails, the popup stays as the resource made it.
            for (short item = 1; item <= kIlluminants; ++item)
                presets->SetItemEnabled(item, false);
            for (UInt32 i = 0; i < count; ++i)
                presets->SetItemEnabled(short(ids[i] + 1), true);
        }
        if (count < 3) {
            enableControl(*window, fourCC("auto"), false);
            enableControl(*window, fourCC("cstm"), false);
        }
    }
    if (auto* cluster = findSubViewAs<TCluster>(*window, fourCC("clus")))
        cluster->SetChosen(kodakBalanceRadio(fHandler->GetBalanceMode()));

    SInt32 modes[10] = {};
    UInt32 modeCount = 10;
    // The popup's items 1 to 4 are left alone; items 5 and 6 are enabled when the camera reports
    // more than four modes.
    const bool manyModes =
        fHandler->GetAvailableNoiseReductionModes(modes, &modeCount) == kKPDCNoErr && modeCount > 4;
    if (auto* noise = findSubViewAs<TPopup>(*window, fourCC("nois")))
        for (short item = 5; item <= kNoiseItems; ++item)
            noise->SetItemEnabled(item, manyModes);

    UInt16 kelvin[3] = {};
    // The flag must be set before SetKelvinSliders is called, as that method returns at once
    // without it. Entry 0 of the answer is the illuminant the kelvin setting belongs to.
    fKelvinEnabled = fHandler->GetKelvinBalanceID(kelvin) == kKPDCNoErr;
    if (fKelvinEnabled)
        SetKelvinSliders(short(kelvin[0]));
    enableControl(*window, fourCC("klvn"), fKelvinEnabled);

    // The looks whose profiles are installed, by their descriptions; the picture's own look
    // always, by the description it carries.
    if (auto* looks = findSubViewAs<TPopup>(*window, fourCC("look"))) {
        auto* combo = widgetOf<QComboBox>(*looks);
        for (short look = 1; look <= kLookCount; ++look) {
            const std::string file = GetImageProfileName(look);
            const std::optional<tColorProfileInfo> profile = findColorProfileByName(file);
            // A built-in profile does not count as installed. The item of an unavailable look is
            // disabled and shows the profile's file name.
            const bool available = profile && !profile->isBuiltIn();
            looks->SetItemEnabled(look, available);
            if (combo && look <= combo->count())
                combo->setItemText(look - 1, QString::fromStdString(available && !profile->description.empty()
                                                                        ? profile->description
                                                                        : file));
        }
        // Done after the loop, so that the picture's own look is enabled even if its profile was
        // found missing above. Looks outside 1 to 19 have no item and are passed over.
        std::string own;
        if (const short look = fHandler->GetLookProfileName(own); look >= 1 && look <= kLookCount) {
            looks->SetItemEnabled(look, true);
            if (combo && !own.empty())
                combo->setItemText(look - 1, QString::fromStdString(own));
        }
    }
    // The tone texts are filled here and after the tone window closes; SetSettings does not touch
    // them.
    float levels[3] = {};
    if (fHandler->GetExposureLevelsID(levels) == kKPDCNoErr)
        for (int i = 0; i < 3; ++i)
            setText(*window, kToneTexts[i], decimalText(levels[i]));
}

// Reads the handler's present settings into the controls and writes nothing back. It is called
// when the picture opens, after the noise mode changes and after the defaults are loaded. The
// results of the reads are ignored, so a value the handler does not supply shows as its starting
// value, 0.
void TClickBalanceView::SetSettings() {
    TWindow* window = GetWindow();
    if (!window || !fHandler)
        return;
    SInt32 illuminant = 0;
    (void)fHandler->GetIlluminant(&illuminant);
    if (auto* presets = findSubViewAs<TPopup>(*window, fourCC("whbl")))
        presets->SetChosenItem(short(illuminant + 1));
    float exposure = 0;
    (void)fHandler->GetExposure(&exposure);
    // Without an exposure setting the slider is disabled and its number is left as it was.
    const bool hasExposure = exposure != kNoExposure;
    if (TLiveSlider* slider = sliderIn(*window, fourCC("evva"))) {
        slider->SetEnabled(hasExposure);
        // The exposure is rounded to whole tenths, so 1.3 sets the slider to 13 even if the float
        // product falls just below it.
        if (hasExposure)
            slider->SetValue(std::lround(exposure * 10));
    }
    if (hasExposure)
        setText(*window, fourCC("evnm"), decimalText(exposure));
    SInt32 sharpness = 0;
    (void)fHandler->GetSharpness(&sharpness);
    if (auto* sharp = findSubViewAs<TPopup>(*window, fourCC("shrp")))
        sharp->SetChosenItem(kodakItemOfSharpness(sharpness));
    if (auto* looks = findSubViewAs<TPopup>(*window, fourCC("look")))
        looks->SetChosenItem(fHandler->GetLook());
    SInt32 mode = 0, value = 0, radius = 0;
    (void)fHandler->GetNoiseReductionMode(&mode);
    (void)fHandler->GetNoiseReductionValue(&value);
    (void)fHandler->GetNoiseRadius(&radius);
    if (auto* noise = findSubViewAs<TPopup>(*window, fourCC("nois")))
        noise->SetChosenItem(short(mode + 1));
    // Modes 0 to 3 have a radio button each, so mode 2 chooses 'noi3'. The stronger modes exist in
    // the popup alone; 0 then leaves no radio chosen.
    if (auto* radios = findSubViewAs<TCluster>(*window, fourCC("nmod")))
        radios->SetChosen(mode >= 0 && mode < 4 ? kNoiseRadios[mode] : 0);
    // The noise controls follow the mode. Up to mode 2 'set ' is offered without the 'thre' group;
    // mode 3 shows both; from mode 4 on the 'radi' group appears too and 'setr', which opens the
    // window with the radius, replaces 'set '.
    showControl(*window, fourCC("thre"), mode > 2);
    showControl(*window, fourCC("radi"), mode > 3);
    showControl(*window, fourCC("set "), mode < 4);
    showControl(*window, fourCC("setr"), mode > 3);
    setNumber(*window, fourCC("thnu"), value);
    setNumber(*window, fourCC("ranu"), radius);
    // The triple too, so that loaded defaults show theirs.
    SInt32 triple[3] = {};
    if (fHandler->GetNewSharpness(triple) == kKPDCNoErr)
        for (int i = 0; i < 3; ++i)
            setNumber(*window, kTripleGroups[i], triple[i]);
    SetColorBalanceSettings();
}

// Kept apart from SetSettings so that the colour balance window can refresh the three numbers
// alone after the fine balance window closes. If the balance cannot be read, the old numbers stay.
void TClickBalanceView::SetColorBalanceSettings() {
    TWindow* window = GetWindow();
    SInt16 rgb[3] = {};
    if (!window || !fHandler || fHandler->GetColorBalance(rgb) != kKPDCNoErr)
        return;
    for (int i = 0; i < 3; ++i)
        setNumber(*window, kBalanceTexts[i], rgb[i]);
}

// Shows the kelvin range of one illuminant, counted from 0. Nothing changes when the camera has no
// kelvin balance, the illuminant is out of range or its settings cannot be read.
void TClickBalanceView::SetKelvinSliders(short illuminant) {
    TWindow* window = GetWindow();
    if (!window || !fKelvinEnabled || illuminant < 0 || illuminant >= kIlluminants)
        return;
    // As used below, entry 0 is the lowest value, entry 1 the one shown when the picture has no
    // setting of its own, and entry 2 the highest.
    UInt16 range[3] = {};
    if (fHandler->GetKelvinSettings(range, short(322 + illuminant)) != kKPDCNoErr)
        return;
    UInt16 setting[3] = {};
    // The picture's own kelvin value counts only for the illuminant it was set with. If it was set
    // for illuminant 1 and the popup moves to 2, the slider shows range[1] of illuminant 2
    // instead.
    const bool own = fHandler->GetKelvinBalanceID(setting) == kKPDCNoErr && setting[0] == UInt16(illuminant);
    const long shown = own ? setting[1] : range[1];
    setSlider(*window, fourCC("klvn"), range[0], range[2], shown);
    setNumber(*window, fourCC("mink"), range[0]);
    setNumber(*window, fourCC("maxk"), range[2]);
    setNumber(*window, fourCC("valk"), shown);
}

void TClickBalanceView::DoBalanceChange(OSType radio) {
    TWindow* window = GetWindow();
    if (!window || !fHandler)
        return;
    // The mode goes to the handler first, then the picture's metadata and the illuminant from the
    // popup, and last the preview is rendered with them. Without the popup, item 1 is assumed,
    // which is illuminant 0.
    fHandler->SetBalanceMode(kodakBalanceModeOfRadio(radio));
    (void)fHandler->SetMetaData(&fMetaData);
    auto* presets = findSubViewAs<TPopup>(*window, fourCC("whbl"));
    (void)fHandler->SetIlluminant(short((presets ? presets->GetChosenItem() : 1) - 1));
    ReloadImage();
}

// Collects the handler's present settings and hands them to SetAsDefault in one call. The preview
// and the controls do not change.
void TClickBalanceView::SetDefaults() {
    if (!fHandler)
        return;
    // The starting values are what gets stored for a setting the handler does not fill in.
    UInt16 balance[3] = {200, 200, 200};
    SInt32 triple[3] = {}, radius = 0, value = 0, mode = 0, sharpness = 0, illuminant = 0;
    float exposure = 0;
    (void)fHandler->GetCurrentWhiteBalance(balance);
    (void)fHandler->GetNewSharpness(triple);
    (void)fHandler->GetNoiseRadius(&radius);
    (void)fHandler->GetNoiseReductionValue(&value);
    (void)fHandler->GetNoiseReductionMode(&mode);
    (void)fHandler->GetExposure(&exposure);
    (void)fHandler->GetSharpness(&sharpness);
    (void)fHandler->GetIlluminant(&illuminant);
    // A camera without an exposure setting reads -99; the pictures to come keep the station's.
    if (exposure == kNoExposure)
        exposure = getMyKodak760Settings()->exposure;
    fHandler->SetAsDefault(illuminant, fHandler->GetLook(), sharpness, exposure, balance, mode, value, radius, triple);
}

void TClickBalanceView::LoadDefaults() {
    if (!fHandler)
        return;
    tKodak760Settings* defaults = getMyKodak760Settings();
    // The stored settings are validated before they are used, as they go straight to the handler
    // below.
    validateMyKodak760Settings(defaults);
    (void)fHandler->SetNewWhiteBalance(defaults->whiteBalance);
    (void)fHandler->SetIlluminant(short(defaults->illuminant));
    (void)fHandler->SetLook(&fMetaData, short(defaults->look));
    (void)fHandler->SetSharpness(defaults->sharpness);
    (void)fHandler->SetExposure(defaults->exposure);
    (void)fHandler->SetNoiseReductionMode(defaults->noiseReductionMode);
    (void)fHandler->SetNoiseReductionValue(defaults->noiseReductionValue);
    (void)fHandler->SetNoiseRadius(defaults->noiseRadius);
    (void)fHandler->SetNewSharpness(defaults->sharpening);
    // The controls are read back from the handler, not from the defaults, so they show what it
    // actually took.
    SetSettings();
    ReloadImage();
}

void TClickBalanceView::ReloadImage() {
    if (!fHandler)
        return;
    // The turn is passed on again before each rendering, because the input handler is shared and
    // may have been given another one meanwhile.
    if (TVORNFileHandler* input = getCurrentInputHandler())
        input->SetRotationFloat(fRotation);
    // If no image comes back, the preview shown before stays.
    if (GWorldPtr rendered = fHandler->GetMyImage())
        showPreview(rendered);
}

// Undoes the turn of the preview for a point on it. The width and height passed are those of the
// picture as shown, after turning.
Point TClickBalanceView::ConvertMousePoint(Point shown) const {
    return kodakUnrotatedPoint(shown, fRotation, SInt16(fShown.width()), SInt16(fShown.height()));
}

void TClickBalanceView::ShowUnderMouse(QPoint where) {
    TWindow* window = GetWindow();
    // Keeps pixelColor to points inside the image; an empty image contains none, so this covers a
    // missing preview too.
    if (!window || !fShown.rect().contains(where))
        return;
    const QColor colour = fShown.pixelColor(where);
    setNumber(*window, fourCC("red "), colour.red());
    setNumber(*window, fourCC("gree"), colour.green());
    setNumber(*window, fourCC("blue"), colour.blue());
    setNumber(*window, fourCC("horz"), where.x());
    setNumber(*window, fourCC("vert"), where.y());
    // The place in the full-size picture, as the input handler scales the preview.
    const Point inPicture = ConvertMousePoint(Point{SInt16(where.y()), SInt16(where.x())});
    TVORNFileHandler* input = getCurrentInputHandler();
    // The factor is at least 1, so a handler without a scale cannot turn the place into 0. With a
    // factor of 4, column 50 of the unturned preview is shown as 200.
    const long scale = input ? std::max<short>(1, input->GetScalingFactor()) : 1;
    setNumber(*window, fourCC("xloc"), inPicture.h * scale);
    setNumber(*window, fourCC("yloc"), inPicture.v * scale);
}

void TClickBalanceView::Draw(QPainter& painter, const QRect& area) {
    painter.fillRect(area, Qt::white);
    if (!fShown.isNull())
        painter.drawImage(QPoint(0, 0), fShown);
}

// A click on the preview takes the white balance from that point. Clicks outside the picture are
// ignored.
void TClickBalanceView::DoMouseCommand(const tMouseDown& mouse) {
    TWindow* window = GetWindow();
    if (!fHandler || !window || !fShown.rect().contains(mouse.where))
        return;
    // A Point lists the vertical value first, so y comes before x here and height before width
    // below.
    const Point point = ConvertMousePoint(Point{SInt16(mouse.where.y()), SInt16(mouse.where.x())});
    if (auto* cluster = findSubViewAs<TCluster>(*window, fourCC("clus")))
        cluster->SetChosen(fourCC("clck"));
    // The mode is switched to click balance before the sample is taken. If the sample fails, the
    // old preview stays, but the mode and the radio remain changed.
    fHandler->SetBalanceMode(kBalanceClick);
    // The sample scales the point by the picture's size turned as shown over the shown preview.
    const Point view{SInt16(fShown.height()), SInt16(fShown.width())};
    if (fHandler->DoClickBalance(point, view) == kKPDCNoErr)
        ReloadImage();
}

namespace {

// Shows what is under the mouse as it moves over the preview, pressed or not.
class CMouseFollower : public QObject {
public:
    // The filter belongs to the Qt widget and the view is reached through a reference, so a move
    // that arrives after the view has gone finds null.
    CMouseFollower(QObject* parent, TClickBalanceView* view) : QObject(parent), fView(view->Reference()) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove)
            if (auto* view = static_cast<TClickBalanceView*>(fView.get()))
                view->ShowUnderMouse(static_cast<QMouseEvent*>(event)->position().toPoint());
        // The base filter lets the event through, so the widget still handles its own mouse moves.
        return QObject::eventFilter(watched, event);
    }

private:
    CHandlerRef fView;
};

} // namespace

void TClickBalanceView::ConnectWidget() {
    TDrawnView::ConnectWidget();
    if (QWidget* widget = widgetOf(*this)) {
        // Without tracking Qt reports moves only while a button is pressed, and the colour readout
        // would stand still otherwise.
        widget->setMouseTracking(true);
        // The widget is the filter's parent and deletes it.
        widget->installEventFilter(new CMouseFollower(widget, this));
    }
}

// --- The colour balance window ---

TClickBalanceView* TClickBalanceWindow::BalanceView() { return findSubViewAs<TClickBalanceView>(*this, fourCC("pict")); }

// Sends each control's event to the handler setting it stands for, then renders the preview. Until
// the view has a handler, events go to the base window, as there is nothing to change.
void TClickBalanceWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TClickBalanceView* view = BalanceView();
    TBaseKodakProCameraHandler* handler = view ? view->GetHandler() : nullptr;
    if (!handler) {
        TWindow::DoEvent(eventNumber, source);
        return;
    }
    const OSType id = identifierOf(source);
    // A popup missing from the resource counts as item 1.
    auto chosen = [&](OSType popup) {
        auto* control = findSubViewAs<TPopup>(*this, popup);
        return control ? control->GetChosenItem() : short(1);
    };
    switch (id) {
    case fourCC("whbl"):
        // The preview is rendered only if the camera took the illuminant; the kelvin slider moves
        // to the chosen illuminant's range in either case.
        if (handler->SetIlluminant(short(chosen(id) - 1)) == kKPDCNoErr)
            view->ReloadImage();
        view->SetKelvinSliders(short(chosen(id) - 1));
        return;
    case fourCC("clus"):
        // An event from the radio cluster carries the identifier of the chosen radio as its
        // number.
        view->DoBalanceChange(OSType(eventNumber));
        return;
    case fourCC("klvn"):
        // Drags are ignored here; the kelvin value is applied once the slider settles. The balance
        // mode is switched to preset first, with its radio, because the kelvin value belongs to
        // the illuminant chosen in the popup.
        if (eventNumber == mSliderSettled) {
            if (auto* cluster = findSubViewAs<TCluster>(*this, fourCC("clus")))
                cluster->SetChosen(fourCC("prst"));
            handler->SetBalanceMode(kBalancePreset);
            const long kelvin = sliderValue(*this, id);
            (void)handler->SetKelvinSettings(UInt16(kelvin), short(chosen(fourCC("whbl")) - 1));
            setNumber(*this, fourCC("valk"), kelvin);
            view->ReloadImage();
        }
        return;
    case fourCC("evva"): {
        // The number follows the drag, while the camera setting and the preview wait for the
        // settled value. A slider at 13 is shown and set as 1.3.
        const long tenths = sliderValue(*this, id);
        setText(*this, fourCC("evnm"), decimalText(double(tenths) / 10.0));
        if (eventNumber == mSliderSettled && handler->SetExposure(float(tenths) / 10.0f) == kKPDCNoErr)
            view->ReloadImage();
        return;
    }
    case fourCC("shrp"):
        (void)handler->SetSharpness(kodakSharpnessOfItem(chosen(id)));
        view->ReloadImage();
        return;
    case fourCC("look"): {
        tMetaData record;
        (void)handler->GetMetaData(&record);
        (void)handler->SetLook(&record, chosen(id));
        view->ReloadImage();
        return;
    }
    case fourCC("nois"):
        (void)handler->SetNoiseReductionMode(chosen(id) - 1);
        // The mode is shown by both a popup and radio buttons and decides which noise controls are
        // visible, so the controls are read again. Popup item 5 sets mode 4, for which no radio is
        // chosen.
        view->SetSettings();
        view->ReloadImage();
        return;
    case fourCC("nmod"): {
        // The place in the table is the mode: 'noi3' stands at index 2 and sets mode 2. An event
        // that names none of the four radios is dropped.
        const auto radio = std::find(std::begin(kNoiseRadios), std::end(kNoiseRadios), OSType(eventNumber));
        if (radio == std::end(kNoiseRadios))
            return;
        (void)handler->SetNoiseReductionMode(SInt32(radio - std::begin(kNoiseRadios)));
        view->SetSettings();
        view->ReloadImage();
        return;
    }
    case fourCC("defa"):
        // The defaults are stored only when the alert's button 1 is chosen.
        if (Alert(kSetAsDefaultAlert) == 1)
            view->SetDefaults();
        return;
    case fourCC("load"):
        view->LoadDefaults();
        return;
    case fourCC("set "):
        runHelper(kNoiseThresholdViewID);
        return;
    case fourCC("setr"):
        runHelper(kNoiseRadiusViewID);
        return;
    case fourCC("sets"):
        runHelper(kSharpeningViewID);
        return;
    case fourCC("setc"):
        runHelper(kFineBalanceViewID);
        return;
    case fourCC("seto"):
        runHelper(kToneViewID);
        return;
    default:
        TWindow::DoEvent(eventNumber, source);
    }
}

// Poses one helper window over the colour balance window and takes over its result. What the
// answer means depends on the helper's class, which is why the casts below decide what is stored,
// restored or shown again.
void TClickBalanceWindow::runHelper(short viewID) {
    TClickBalanceView* view = BalanceView();
    std::unique_ptr<TWindow> made = NewTemplateWindow(viewID);
    // A view that cannot be made, or is not a helper window, ends in a beep with no setting
    // changed.
    auto* helper = dynamic_cast<TKodakHelperWindow*>(made.get());
    if (!helper || !view) {
        SysBeep(1);
        return;
    }
    // Has to come before the pose, as it also fills the helper's controls from the handler.
    helper->SetHandler(view->GetHandler(), view);
    const OSType answer = PoseModally(*helper);
    TBaseKodakProCameraHandler* handler = view->GetHandler();
    if (auto* noise = dynamic_cast<TNoiseThresholdWindow*>(helper); noise && answer == fourCC("ok  ")) {
        // Noise and sharpening reach the handler only here, on OK. The numbers are then read back
        // from the handler, so the window shows what it accepted.
        noise->Store();
        SInt32 value = 0, radius = 0;
        (void)handler->GetNoiseReductionValue(&value);
        (void)handler->GetNoiseRadius(&radius);
        setNumber(*this, fourCC("thnu"), value);
        setNumber(*this, fourCC("ranu"), radius);
    } else if (auto* sharpening = dynamic_cast<TSharpeningWindow*>(helper); sharpening && answer == fourCC("ok  ")) {
        sharpening->Store();
        SInt32 triple[3] = {};
        (void)handler->GetNewSharpness(triple);
        for (int i = 0; i < 3; ++i)
            setNumber(*this, kTripleGroups[i], triple[i]);
    } else if (auto* fine = dynamic_cast<TFineBalanceWindow*>(helper)) {
        // The fine balance window has already written its changes to the handler while it was
        // open, so any answer but OK puts the opening values back. The numbers and the preview are
        // refreshed either way.
        if (answer != fourCC("ok  "))
            fine->Restore();
        view->SetColorBalanceSettings();
    } else if (auto* tone = dynamic_cast<TToneSliderWindow*>(helper)) {
        // As with fine balance, the tone changes are already in force and have to be undone unless
        // the answer is OK.
        if (answer != fourCC("ok  "))
            tone->Restore();
        float levels[3] = {};
        if (handler->GetExposureLevelsID(levels) == kKPDCNoErr)
            for (int i = 0; i < 3; ++i)
                setText(*this, kToneTexts[i], decimalText(levels[i]));
    } else if (answer != fourCC("ok  ")) {
        // Reached when noise or sharpening was not confirmed: the handler is unchanged, so no new
        // rendering is needed.
        return;
    }
    view->ReloadImage();
}

// --- The helpers ---

void TKodakHelperWindow::SetHandler(TBaseKodakProCameraHandler* handler, TClickBalanceView* balance) {
    // The handler and the view are stored before Fill, which reads from the handler. With a null
    // handler the controls stay as the resource made them.
    fHandler = handler;
    fBalance = balance;
    if (fHandler)
        Fill();
}

// One class serves two windows. In 'nora' the strength and radius sliders sit in the groups 'stre'
// and 'radi'; in the other the strength slider lies directly in the window, so the window itself
// stands for the group.
bool TNoiseThresholdWindow::HasRadius() { return GetIdentifier() == fourCC("nora"); }

void TNoiseThresholdWindow::Fill() {
    SInt32 value = 0, radius = 0;
    (void)fHandler->GetNoiseReductionValue(&value);
    TView* strength = HasRadius() ? FindSubView(fourCC("stre")) : this;
    if (strength)
        showNumberSlider(*strength, kStrength, value);
    if (HasRadius()) {
        (void)fHandler->GetNoiseRadius(&radius);
        if (TView* group = FindSubView(fourCC("radi")))
            showNumberSlider(*group, kRadius, radius);
    }
}

// Slider moves and preset buttons change only what this window shows. The handler gets the values
// from Store, after the window has closed with OK.
void TNoiseThresholdWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* moved = dynamic_cast<TView*>(source);
    TView* strength = HasRadius() ? FindSubView(fourCC("stre")) : this;
    TView* radius = HasRadius() ? FindSubView(fourCC("radi")) : nullptr;
    if ((strength && followNumberSlider(*strength, kStrength, moved)) ||
        (radius && followNumberSlider(*radius, kRadius, moved)))
        return;
    const OSType id = identifierOf(source);
    for (const tNoisePreset& preset : kNoisePresets) {
        if (preset.button != id)
            continue;
        // The camera gives its default strengths as a list, and the preset's entry picks one:
        // 'medi' takes values[1], provided more than one came back. If the list is too short, the
        // slider stays.
        SInt32 values[16] = {};
        UInt32 count = 16;
        if (strength && fHandler->GetDefaultNoiseStrengthSettings(values, &count) == kKPDCNoErr &&
            UInt32(preset.entry) < count)
            showNumberSlider(*strength, kStrength, values[preset.entry]);
        if (HasRadius()) {
            // The first call may have changed the count to its number of entries, so the room in
            // the array is stated again before the second.
            count = 16;
            if (!radius)
                SysBeep(1);
            else if (fHandler->GetDefaultRadiusSettings(values, &count) == kKPDCNoErr && UInt32(preset.entry) < count)
                showNumberSlider(*radius, kRadius, values[preset.entry]);
        }
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

// Reads the values from the sliders, so the window must still exist: runHelper calls this after
// the pose but before it frees the window.
void TNoiseThresholdWindow::Store() {
    TView* strength = HasRadius() ? FindSubView(fourCC("stre")) : this;
    if (strength)
        (void)fHandler->SetNoiseReductionValue(SInt32(sliderValue(*strength, kStrength.slider)));
    if (TView* radius = HasRadius() ? FindSubView(fourCC("radi")) : nullptr)
        (void)fHandler->SetNoiseRadius(SInt32(sliderValue(*radius, kRadius.slider)));
}

void TSharpeningWindow::showTriple(const SInt32* triple) {
    // The three groups are alike inside, each with a 'numb' text and a 'nois' slider, so one pair
    // of identifiers fits them if it is looked up within the group.
    for (int i = 0; i < 3; ++i)
        if (TView* group = FindSubView(kTripleGroups[i]))
            showNumberSlider(*group, kStrength, triple[i]);
}

void TSharpeningWindow::Fill() {
    SInt32 triple[3] = {};
    (void)fHandler->GetNewSharpness(triple);
    showTriple(triple);
}

void TSharpeningWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* moved = dynamic_cast<TView*>(source);
    // Each group is asked in turn whether the moved slider is its own; the first that says yes has
    // updated its number, and the event is done.
    for (OSType group : kTripleGroups)
        if (TView* in = FindSubView(group); in && followNumberSlider(*in, kStrength, moved))
            return;
    const OSType id = identifierOf(source);
    for (const tSharpenPreset& preset : kSharpenPresets)
        if (preset.button == id) {
            SInt32 triple[3] = {};
            // The preset's attribute tells the handler which triple to look up. It is shown on the
            // sliders but not applied; if the lookup fails, they keep their values.
            if (fHandler->GetDefaultSharpenSettings(preset.attribute, triple) == kKPDCNoErr)
                showTriple(triple);
            return;
        }
    TWindow::DoEvent(eventNumber, source);
}

void TSharpeningWindow::Store() {
    SInt32 triple[3] = {};
    for (int i = 0; i < 3; ++i)
        if (TView* group = FindSubView(kTripleGroups[i]))
            triple[i] = SInt32(sliderValue(*group, kStrength.slider));
    (void)fHandler->SetNewSharpness(triple);
}

// Keeps the balance found on opening in fOpened, both as the sliders' first positions and as the
// value Restore goes back to.
void TFineBalanceWindow::Fill() {
    (void)fHandler->GetColorBalance(fOpened);
    for (int i = 0; i < 3; ++i) {
        setSlider(*this, kFineSliders[i], -100, 100, fOpened[i]);
        setNumber(*this, kFineTexts[i], fOpened[i]);
    }
}

void TFineBalanceWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const OSType id = identifierOf(source);
    for (int i = 0; i < 3; ++i) {
        if (id != kFineSliders[i])
            continue;
        // The number follows every event of the slider, while the handler is given the balance
        // only once the slider settles.
        setNumber(*this, kFineTexts[i], sliderValue(*this, id));
        if (eventNumber == mSliderSettled) {
            SInt16 rgb[3];
            // The handler takes the three colours together, so the two sliders that did not move
            // are read as well.
            for (int c = 0; c < 3; ++c)
                rgb[c] = SInt16(sliderValue(*this, kFineSliders[c]));
            if (fHandler->SetColorBalance(rgb) == kKPDCNoErr && fBalance)
                fBalance->ReloadImage();
        }
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

// Puts the handler back only; the caller, runHelper, then refreshes the numbers and the preview.
void TFineBalanceWindow::Restore() { (void)fHandler->SetColorBalance(fOpened); }

// Remembers the levels on opening for Restore before the sliders can change them.
void TToneSliderWindow::Fill() {
    (void)fHandler->GetExposureLevelsID(fOpened);
    SetSliders();
}

// Works out the three sliders from the camera's limits, the gap and the present levels together.
// It is therefore run again after each change, as moving one level can shift the range of the
// others. If the limits or the levels cannot be read, the sliders stay as they are.
void TToneSliderWindow::SetSliders() {
    float limits[3] = {-10, 0, 6}, gap = 0, levels[3] = {};
    if (fHandler->GetMaxMinMidToneValues(limits, &gap) != kKPDCNoErr ||
        fHandler->GetExposureLevelsID(levels) != kKPDCNoErr)
        return;
    // Only the first and last limits are used, as the lowest and highest tone. Each slider gets
    // its range and value in slider units, while `low` and `high` are the texts at its ends.
    const std::array<tToneSlider, 3> sliders = kodakToneSliders(levels, limits[0], limits[2], gap);
    for (int i = 0; i < 3; ++i) {
        setSlider(*this, kToneSliders[i], sliders[i].minimum, sliders[i].maximum, sliders[i].value);
        setText(*this, kToneMinimums[i], decimalText(sliders[i].low));
        setText(*this, kToneMaximums[i], decimalText(sliders[i].high));
        setText(*this, kToneTexts[i], decimalText(levels[i]));
    }
}

void TToneSliderWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const OSType id = identifierOf(source);
    for (int i = 0; i < 3; ++i) {
        if (id != kToneSliders[i])
            continue;
        if (eventNumber == mSliderSettled) {
            float levels[3] = {};
            // The levels are read afresh and one is replaced, so the other two go back as the
            // handler holds them. Sliders count in tenths: -25 sets a level of -2.5.
            if (fHandler->GetExposureLevelsID(levels) == kKPDCNoErr) {
                levels[i] = float(sliderValue(*this, id)) / 10.0f;
                setText(*this, kToneTexts[i], decimalText(levels[i]));
                (void)fHandler->SetExposureLevelsID(levels);
                // Reads the levels back after the change, so the sliders and texts show what the
                // handler kept, with the ranges that now apply.
                SetSliders();
                if (fBalance)
                    fBalance->ReloadImage();
            }
        }
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

// Writes back the levels found on opening; runHelper then shows them in the colour balance window
// and renders the preview.
void TToneSliderWindow::Restore() { (void)fHandler->SetExposureLevelsID(fOpened); }

// --- The session's window ---

OSType runKodakClickBalanceWindow(TBaseKodakProCameraHandler& handler, const FSSpec& file) {
    // The window lives for this one call and is freed on return, whatever the answer.
    std::unique_ptr<TWindow> made = NewTemplateWindow(kClickBalanceViewID);
    auto* window = dynamic_cast<TClickBalanceWindow*>(made.get());
    TClickBalanceView* view = window ? window->BalanceView() : nullptr;
    if (!view) {
        // A missing window or preview view is answered like a cancel, after a beep.
        SysBeep(1);
        return fourCC("canc");
    }
    // If the picture cannot be rendered, the window is never posed and the session is told it was
    // cancelled.
    if (!view->SetHandler(&handler, file))
        return fourCC("canc");
    return PoseModally(*window);
}

// Must run before the colour balance window is made from its resource, as the resource finds its
// classes by these names. The last line hands the window's function to the capture code, which can
// then run it without knowing these classes.
void registerColourBalanceViewClasses() {
    registerViewClass<TClickBalanceWindow>("TClickBalanceWindow");
    registerViewClass<TClickBalanceView>("TClickBalanceView");
    registerViewClass<TLiveSlider>("TLiveSlider");
    registerViewClass<TNoiseThresholdWindow>("TNoiseThresholdWindow");
    registerViewClass<TSharpeningWindow>("TSharpeningWindow");
    registerViewClass<TFineBalanceWindow>("TFineBalanceWindow");
    registerViewClass<TToneSliderWindow>("TToneSliderWindow");
    setKodakBalanceWindow(runKodakClickBalanceWindow);
}
