/*
 * Loads an image slot's settings into the window's controls and turns the edited controls into one
 * change of the slot that can be taken back. FillControls reads the slot and Apply reads the
 * controls, so the item numbers the two use must stay exact opposites. Apply takes a snapshot of
 * the slot before and after, and hands ChangeObject two functions that hold those snapshots by
 * value, so neither depends on the window's controls later. The sample picture takes another path:
 * it is read from disk, reduced when large and set on the slot directly, with no ChangeObject.
 * Slot is asked anew in each action, and without an image slot nothing is changed.
 */
#include "windows/layout/ImageSettingsWindow.h"

#include "imaging/CropGeometry.h"
#include "imaging/ImageFileReading.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Resampling.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/objects/ImageObject.h"
#include "windows/layout/LayoutView.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/EventThread.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/ColorPicker.h"
#include "windows/framework/Controls.h"
#include "windows/framework/FieldValidation.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/UserMessages.h"

#include <QWidget>

#include <array>
#include <string>

namespace {

constexpr short kLayoutMessages = 4600;
constexpr short kRotationRefused = 6;
// This item follows the four right angles, so items 1 to 4 index kItemAngles and item 5 does not.
constexpr short kFreeAngleItem = 5;
constexpr OSType kColourButton = fourCC("clor");
constexpr OSType kSampleButton = fourCC("slfi");
// Samples are shown at screen sizes: a larger picture is kept reduced to this many pixels a side.
constexpr short kLargestSampleSide = 2048;
constexpr std::array<float, 4> kItemAngles{0, 90, 180, 270};

// What the window edits of a slot, with the bounds a rotation turns.
struct tSlotSettings {
    // settingsOf fills this struct by position, so the fields must keep the order used there. A
    // new field has to be added here, in settingsOf and in setFields, or Apply and its undo will
    // lose it.
    SInt16 resizeMode;
    float rotation;
    CLongRect_AC bounds;
    SInt16 freeAngle;
    SInt16 imageSize;
    bool composite;
    SInt16 angleDirection;
    SInt16 angle;
    SInt16 border;
    SInt16 borderWidth;
    RGBColor borderColor;
    UInt8 orientationFlag;
    SInt16 orientation;
};

tSlotSettings settingsOf(const TImageObject& slot) {
    return {slot.fResizeMode,  slot.fRotation,        slot.Bounds(),    slot.fFreeAngle, slot.fImageSize,
            slot.fComposite,   slot.fAngleDirection,  slot.fAngle,      slot.fBorder,    slot.fBorderWidth,
            slot.fBorderColor, slot.fOrientationFlag, slot.fOrientation};
}

// Everything but the rotation, which turns the bounds when it is applied.
void setFields(TImageObject& slot, const tSlotSettings& s) {
    slot.fResizeMode = s.resizeMode;
    slot.fFreeAngle = s.freeAngle;
    slot.fImageSize = s.imageSize;
    slot.fComposite = s.composite;
    slot.fAngleDirection = s.angleDirection;
    slot.fAngle = s.angle;
    slot.fBorder = s.border;
    slot.fBorderWidth = s.borderWidth;
    slot.fBorderColor = s.borderColor;
    slot.fOrientationFlag = s.orientationFlag;
    slot.fOrientation = s.orientation;
}

// The picture of the file for a sample, reduced when large; null when it is no readable picture.
GWorldPtr readSamplePicture(const std::filesystem::path& file) {
    // The result is released from its owner on each successful path, so the caller receives a bare
    // pointer and has to pass it on.
    FSSpec spec;
    if (myMakeFSSpecFromPath(file, &spec) != noErr)
        return nullptr;
    short resolution = 72;
    vorn::tOwnedOffscreen picture(getGWorldFromFileSpec(spec, resolution));
    if (!picture)
        return nullptr;
    const Rect whole = boundsAtOrigin(picture.get());
    if (whole.width() <= kLargestSampleSide && whole.height() <= kLargestSampleSide)
        return picture.release();
    // The fit is centred in the square: the reduced picture's pixels start at (0, 0), as the slot's
    // drawing places every picture.
    Rect reduced = CalculateMaximumRect(Rect{0, 0, kLargestSampleSide, kLargestSampleSide}, whole, true);
    // A picture of 4096 by 3072 fits as 2048 by 1536 with its top at 256; moving it by -256 puts
    // the top at 0 before the offscreen is made from the rectangle.
    OffsetRect(reduced, SInt16(-reduced.left), SInt16(-reduced.top));
    vorn::tOwnedOffscreen smaller(myNewGWorld(&reduced));
    // When memory for the reduced copy is lacking or the resampling fails, the full-size picture
    // is still good for a sample and is returned instead.
    if (!smaller || !betterResizeGworldToGworld(picture.get(), whole, smaller.get(), reduced, 2, false))
        return picture.release();
    return smaller.release();
}

} // namespace

// Null both when the window has no object and when its object is of another kind, so one test in
// the callers covers both.
TImageObject* TImageSettingsWindow::Slot() const { return dynamic_cast<TImageObject*>(GetObject()); }

void TImageSettingsWindow::FillControls() {
    const TImageObject* slot = Slot();
    if (!slot)
        return;
    // The resize mode is remembered only when the slot differs from the last one seen. A refill
    // for the same slot, after an Apply for instance, must not replace the value Revert goes back
    // to.
    if (fSavedFor != slot) {
        fSavedFor = slot;
        fSavedResizeMode = slot->fResizeMode;
    }
    fBorderColor = slot->fBorderColor;
    ShowBorderColor();
    // A number field the view resource lacks is passed over.
    const auto number = [this](OSType id, long value) {
        if (auto* control = findSubViewAs<TEditText>(*this, id))
            control->SetText(std::to_string(value));
    };
    ShowItem(fourCC("rsze"), slot->fResizeMode == 1 ? 1 : 2);
    fRotationItem = rotationItemOf(int(slot->fRotation));
    ShowItem(fourCC("rota"), slot->fFreeAngle ? kFreeAngleItem : fRotationItem);
    // Codes 1 and 2 are shown as items 2 and 3, and every other code as item 1; Apply maps item 3
    // back to 2, item 2 to 1 and the rest to 0.
    ShowItem(fourCC("size"), slot->fImageSize == 1 ? 2 : slot->fImageSize == 2 ? 3 : 1);
    ShowOn(fourCC("comp"), slot->fComposite);
    ShowOn(fourCC("brdr"), slot->fBorder != 0);
    number(fourCC("bdsz"), slot->fBorderWidth);
    ShowOn(fourCC("foor"), slot->fOrientationFlag != 0);
    // The items run against the codes here: code 2 is item 1, and anything else is item 2. Apply
    // writes 2 for item 1 and 1 otherwise.
    ShowItem(fourCC("foro"), slot->fOrientation == 2 ? 1 : 2);
    ShowItem(fourCC("rotn"), slot->fAngleDirection == 2 ? 2 : 1);
    number(fourCC("angl"), slot->fAngle);
    ShowFreeAngle(slot->fFreeAngle != 0);
}

void TImageSettingsWindow::ShowBorderColor() {
    if (TView* swatch = FindSubView(kColourButton))
        showColorSwatch(*swatch, fBorderColor);
}

void TImageSettingsWindow::ShowFreeAngle(bool show) {
    if (TView* group = FindSubView(fourCC("myvw")))
        if (QWidget* widget = widgetOf(*group))
            widget->setVisible(show);
    // The window takes the height of what it shows.
    if (QWidget* top = widgetOf(*this))
        top->adjustSize();
}

// Tests the chosen rotation against the page's real size while the popup already shows it, and
// puts the popup back on the last accepted item when the slot cannot turn that way. The slot
// itself is not touched.
void TImageSettingsWindow::ChooseRotation(short item) {
    auto* rota = findSubViewAs<TPopup>(*this, fourCC("rota"));
    const TImageObject* slot = Slot();
    TLayoutView* owner = GetOwnerView();
    if (!rota || !slot || !owner)
        return;
    // Item 3 reads index 2, which is 180 degrees. The free angle item lies outside the table and
    // is tested as 0 degrees, since the slot's own rotation is then 0, as in Apply.
    const float degrees = item >= 1 && item <= 4 ? kItemAngles[size_t(item - 1)] : 0;
    if (!slot->CanRotate(degrees, owner->GetRealSize())) {
        DisplayFailureMessage(kLayoutMessages, kRotationRefused);
        rota->SetChosenItem(fRotationItem);
    } else {
        fRotationItem = item;
    }
    // The popup is asked again instead of using item, because a refusal has just changed what it
    // shows.
    ShowFreeAngle(rota->GetChosenItem() >= kFreeAngleItem);
}

void TImageSettingsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    // Only a popup hit is taken here; other events from the rotation popup go on to the base
    // class.
    if (view && view->GetIdentifier() == fourCC("rota") && eventNumber == mPopupHit) {
        ChooseRotation(static_cast<const TPopup*>(view)->GetChosenItem());
        return;
    }
    if (view && view->GetIdentifier() == kSampleButton) {
        ChooseSamplePicture();
        return;
    }
    if (view && view->GetIdentifier() == kColourButton && Slot()) {
        // The slot takes the colour on Apply.
        if (pickColor(fBorderColor))
            ShowBorderColor();
        return;
    }
    TSettingsWindow::DoEvent(eventNumber, source);
}

void TImageSettingsWindow::ChooseSamplePicture() {
    TImageObject* slot = Slot();
    TLayoutView* owner = GetOwnerView();
    // The slot is used only while the layout view still holds it.
    if (!slot || !owner || !owner->HoldsObject(slot))
        return;
    tOpenFileRequest request;
    request.prompt = fileDialogPrompt(kSamplePicturePrompt);
    std::filesystem::path testImages;
    // Without a test images folder, or when its path cannot be found, the request keeps no start
    // folder.
    if (!isUnsetFolderSpec(gTestImagesFSSpec) && pathForFolder(gTestImagesFSSpec.vRefNum, gTestImagesFSSpec.parID, &testImages) == noErr)
        request.startFolder = testImages;
    const tFileDialogAnswer chosen = chooseFileToOpen(request);
    if (!chosen)
        return;
    GWorldPtr picture = nullptr;
    // The function writes to the local picture by reference, and the next line reads it, so this
    // relies on the call returning only after the reading has ended.
    vorn::runOffEventThread([&] { picture = readSamplePicture(*chosen); });
    if (!picture) {
        DisplayFailureMessage(kUnreadablePictureList, kUnreadablePictureEntry);
        return;
    }
    // Set only once the picture was read, so an unreadable file leaves the earlier sample and its
    // file name in place.
    fSampleFile = *chosen;
    slot->SetImage(picture);
    // Only the page's look changes: the template has nothing new to save.
    owner->PageChanged();
}

void TImageSettingsWindow::Apply() {
    TImageObject* slot = Slot();
    // Fields that fail validation stop the whole Apply before anything is read from the controls.
    if (!slot || !validateWindowFields(*this))
        return;
    // A missing popup answers 0, which matches no item, so each setting below falls to its last
    // alternative. A missing check box counts as off, and a missing number field keeps the slot's
    // value.
    const auto item = [this](OSType id) {
        const auto* control = findSubViewAs<TPopup>(*this, id);
        return control ? control->GetChosenItem() : short(0);
    };
    const auto on = [this](OSType id) {
        const auto* control = findSubViewAs<TCheckBox>(*this, id);
        return control && control->IsOn();
    };
    const auto number = [this](OSType id, SInt16 otherwise) {
        const auto* control = findSubViewAs<TCheckNumberText>(*this, id);
        return control ? SInt16(control->GetValue()) : otherwise;
    };
    const tSlotSettings before = settingsOf(*slot);
    // Starting from a copy leaves the old bounds in after. They are not applied: SetImageRotation
    // works out the turned bounds when the change is made.
    tSlotSettings after = before;
    // Item 2 fits the picture; a slot that already fitted it keeps its own code for that.
    after.resizeMode = item(fourCC("rsze")) == 1 ? 1 : before.resizeMode == 1 ? 2 : before.resizeMode;
    const short rota = item(fourCC("rota"));
    // The free angle and the right angles exclude each other: item 5 gives freeAngle 1 with
    // rotation 0, item 2 gives freeAngle 0 with rotation 90.
    after.freeAngle = rota == kFreeAngleItem ? 1 : 0;
    after.rotation = rota >= 1 && rota <= 4 ? kItemAngles[size_t(rota - 1)] : 0;
    after.imageSize = SInt16(item(fourCC("size")) == 2 ? 1 : item(fourCC("size")) == 3 ? 2 : 0);
    after.composite = on(fourCC("comp"));
    after.angleDirection = item(fourCC("rotn")) == 2 ? 2 : 1;
    after.angle = number(fourCC("angl"), before.angle);
    after.border = on(fourCC("brdr")) ? 1 : 0;
    after.borderWidth = number(fourCC("bdsz"), before.borderWidth);
    after.borderColor = fBorderColor;
    after.orientationFlag = on(fourCC("foor")) ? 1 : 0;
    after.orientation = item(fourCC("foro")) == 1 ? 2 : 1;
    ChangeObject(
        [after](TLayoutObject& object) {
            // The cast is unchecked; it holds because Slot has already found the window's object
            // to be an image slot.
            auto& changed = static_cast<TImageObject&>(object);
            changed.SetImageRotation(after.rotation);
            setFields(changed, after);
        },
        [before](TLayoutObject& object) {
            auto& restored = static_cast<TImageObject&>(object);
            // The rotation is written to the field directly and the saved bounds are put back,
            // instead of turning the slot again, so the old rectangle returns exactly.
            restored.fRotation = before.rotation;
            restored.SetBounds(before.bounds);
            setFields(restored, before);
        });
}

void TImageSettingsWindow::Revert() {
    const TImageObject* slot = Slot();
    if (!slot)
        return;
    // Both modes are copied into the functions, so going back and forth does not depend on what
    // the window holds by then.
    const SInt16 saved = fSavedResizeMode;
    const SInt16 now = slot->fResizeMode;
    ChangeObject([saved](TLayoutObject& object) { static_cast<TImageObject&>(object).fResizeMode = saved; },
                 [now](TLayoutObject& object) { static_cast<TImageObject&>(object).fResizeMode = now; });
}

void TImageSettingsWindow::Close() {
    TLayoutView* owner = GetOwnerView();
    // Works on the object whatever its kind, and before the base class closes the window.
    if (owner && GetObject())
        owner->SelectObject(GetObject(), false);
    TSettingsWindow::Close();
}
