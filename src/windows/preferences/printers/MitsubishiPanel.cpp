/*
 * Shows and stores the settings of one Mitsubishi model at a time, with fPrinterIndex naming both
 * the record and the control group in use. SetSettings carries a record to the controls and
 * GetSettings carries the controls back, both walking kModelPopups and skipping what the group
 * lacks. On a model change the controls must be stored while fPrinterIndex still names the old
 * model; then the new group is placed, filled and enabled. FollowSharpness and FollowColourMode
 * adjust the dependent controls to the popups' current items, so they have to run after the popups
 * are set.
 */
#include "windows/preferences/printers/MitsubishiPanel.h"

#include "platform/framework/Menus.h"
#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "preferences/printers/MitsubishiSettings.h"
#include "windows/preferences/PreferenceControls.h"
#include "windows/preferences/PreferencesWindow.h"
#include "windows/preferences/printers/ColorValueFields.h"
#include "windows/preferences/printers/PrinterModelPopup.h"
#include "windows/preferences/canvas/CanvasValueViews.h"

#include <array>

namespace {

using R = tMitsubishiSettings;

constexpr OSType kPrinterPopup = fourCC("prtr");
constexpr OSType kQuantityField = fourCC("num8");
constexpr OSType kDensityPopup = fourCC("dens");
constexpr OSType kDensityCaption = fourCC("str1");
constexpr OSType kSharpnessPopup = fourCC("shrp");
constexpr OSType kCoefficientPopup = fourCC("coef");
constexpr OSType kOffsetPopup = fourCC("offs");
constexpr OSType kColourModePopup = fourCC("prm0");
constexpr OSType kFinishPopup = fourCC("prm1");
constexpr OSType kMirrorBox = fourCC("mirr");
constexpr OSType kColorSyncButton = fourCC("sett");
constexpr short kGenericModel = 5;
constexpr short kGammaModel = 6; // the 9800 shows its density popup as gamma
constexpr short kCustomSharpness = 4;
constexpr short kColorSyncMode = 1;

// The colour values each model shows: red, green, blue, dark, light and gamma.
constexpr std::array<tValueField, 6> kColourFields{{{fourCC("num1"), 0},
                                                    {fourCC("num2"), 1},
                                                    {fourCC("num3"), 2},
                                                    {fourCC("num4"), 3},
                                                    {fourCC("num5"), 4},
                                                    {fourCC("num6"), 6}}};

// The popups of every group and the word each shows; a group holds those of its models. `shift`
// is what the item adds to the word (the 0-based coefficient and offset: -1).
struct tModelPopup {
    // The control is looked up inside the model's group, not in the whole panel, so the same code
    // can occur in several groups.
    OSType control;
    SInt16 R::*word;
    SInt16 shift;
};
// Several controls share a word, such as 'lam1', 'lami' and 'lam0' for laminateChoice. GetSettings
// goes through the table in order, so if one group held two of them the later entry would decide
// the word.
constexpr std::array<tModelPopup, 16> kModelPopups{{
    {kDensityPopup, &R::densityChoice, 0},
    {kSharpnessPopup, &R::sharpnessChoice, 0},
    {kCoefficientPopup, &R::coefficientChoice, -1},
    {kOffsetPopup, &R::offsetChoice, -1},
    {fourCC("prmo"), &R::printModeChoice, 0},
    {kFinishPopup, &R::printMode2Choice, 0},
    {kColourModePopup, &R::colorModeChoice, 0},
    {fourCC("lam1"), &R::laminateChoice, 0},
    {fourCC("lami"), &R::laminateChoice, 0},
    {fourCC("gamm"), &R::gammaChoice, 0},
    {fourCC("shr0"), &R::sharpnessChoice, 0},
    {fourCC("lam0"), &R::laminateChoice, 0},
    {fourCC("gam0"), &R::gammaChoice, 0},
    {fourCC("shr1"), &R::sharpnessChoice, 0},
    {fourCC("shr2"), &R::sharpnessChoice, 0},
    {fourCC("dpis"), &R::printModeChoice, 0},
}};

// Must list every group that groupOfModel can return: PlaceGroups hides, and ViewsEnable enables
// or dims, only the groups named here.
constexpr std::array<OSType, 5> kGroups{fourCC("9000"), fourCC("3dau"), fourCC("3020"), fourCC("8000"), fourCC("3800")};

// Models 1, 4 and 6 take the default, as would a number outside 1 to 7.
OSType groupOfModel(short model) {
    switch (model) {
    case 2:
        return fourCC("3dau");
    case 3:
        return fourCC("3020");
    case 5:
        return fourCC("8000");
    case 7:
        return fourCC("3800");
    default:
        return fourCC("9000");
    }
}

// Replaces the popup's items with the texts of a menu and then selects the item, which is a
// position in the new list. If the menu is missing the popup is left with no items.
void fillFromMenu(TView& group, OSType identifier, short menuID, SInt16 item) {
    auto* popup = findSubViewAs<TPopup>(group, identifier);
    if (!popup)
        return;
    std::vector<std::string> texts;
    MenuRef menu = GetMenu(menuID);
    for (SInt16 index = 1; menu && index <= CountMenuItems(menu); ++index)
        texts.push_back(Str255(menu->item(index).fText).toUtf8());
    setPopupItems(*popup, texts);
    showPopupChoice(*popup, item);
}

} // namespace

// Null when the view has no such group; callers check this before they look for controls in it.
TView* TMitsubishiPrinterPrefs::ModelGroup() { return FindSubView(groupOfModel(fPrinterIndex)); }

void TMitsubishiPrinterPrefs::PlaceGroups() {
    const OSType shown = groupOfModel(fPrinterIndex);
    for (const OSType group : kGroups)
        if (TView* view = FindSubView(group))
            showView(view, group == shown);
}

// Starts on model 1. The copy is taken before a control can change the record, and it covers this
// model only. FollowSharpness comes last because SetSettings leaves the coefficient and offset
// popups dimmed.
void TMitsubishiPrinterPrefs::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    fPrinterIndex = 1;
    fSavedSettings = std::make_unique<tMitsubishiSettings>(*getMyMitsubishiPrinterPrefs(fPrinterIndex));
    if (auto* printers = findSubViewAs<TPopup>(*this, kPrinterPopup))
        printers->SetChosenItem(fPrinterIndex);
    PlaceGroups();
    SetSettings(*getMyMitsubishiPrinterPrefs(fPrinterIndex));
    FollowSharpness();
}

// Fills the controls from the record without writing to it. The record must fit the model of
// fPrinterIndex, which picks the group, the menus and the caption.
void TMitsubishiPrinterPrefs::SetSettings(const tMitsubishiSettings& record) {
    TView* group = ModelGroup();
    if (!group)
        return;
    // Models 1, 4 and 6 share the '9000' group, so the three popups and the caption are set anew
    // on each call; otherwise the 9800's gamma items would remain after a change to the 9000.
    const bool gamma = fPrinterIndex == kGammaModel;
    fillFromMenu(*group, kDensityPopup, gamma ? 1080 : 1201, record.densityChoice);
    fillFromMenu(*group, kColourModePopup, gamma ? 1079 : 1046, record.colorModeChoice);
    fillFromMenu(*group, kFinishPopup, gamma ? 1086 : 1047, record.printMode2Choice);
    if (auto* caption = findSubViewAs<TStaticText>(*group, kDensityCaption))
        caption->SetText(gamma ? "Gam&ma:" : "De&nsity:");
    // Subtracting the shift turns the word into an item: a coefficient of 0 gives 0 - (-1) = item
    // 1, and GetSettings adds it again, 1 + (-1) = 0.
    for (const tModelPopup& entry : kModelPopups)
        if (auto* popup = findSubViewAs<TPopup>(*group, entry.control))
            showPopupChoice(*popup, SInt16(record.*entry.word - entry.shift));
    if (auto* mirror = findSubViewAs<TCheckBox>(*group, kMirrorBox))
        mirror->SetOn(record.mirror != 0);
    // Dimmed by default; only FollowSharpness enables these two again, once it has looked at the
    // sharpness item and the lock.
    for (const OSType dimmed : {kCoefficientPopup, kOffsetPopup})
        if (auto* popup = findSubViewAs<TPopup>(*group, dimmed))
            popup->SetEnabled(false);
    if (auto* quantity = findSubViewAs<TCheckNumberText>(*this, kQuantityField))
        quantity->SetText(std::to_string(record.quantity));
    showValueFields(*this, record.colorAdjust.values, kColourFields);
    FollowColourMode();
}

// Writes straight into the record of the shown model. Words whose control is not in the group keep
// their values, and without a group only the quantity and the colour values are taken.
void TMitsubishiPrinterPrefs::GetSettings() {
    TView* group = ModelGroup();
    tMitsubishiSettings& record = *getMyMitsubishiPrinterPrefs(fPrinterIndex);
    if (group) {
        for (const tModelPopup& entry : kModelPopups)
            if (auto* popup = findSubViewAs<TPopup>(*group, entry.control))
                record.*entry.word = SInt16(popup->GetChosenItem() + entry.shift);
        if (auto* mirror = findSubViewAs<TCheckBox>(*group, kMirrorBox))
            record.mirror = mirror->IsOn() ? 1 : 0;
    }
    // A quantity that fails its field's validation is not stored, and the record keeps the former
    // one.
    if (auto* quantity = findSubViewAs<TCheckNumberText>(*this, kQuantityField);
        quantity && quantity->GetValidationError() == 0)
        record.quantity = SInt16(quantity->GetValue());
    takeValueFields(*this, record.colorAdjust.values, kColourFields);
}

// The coefficient and offset count only with sharpness item 4, so they are enabled only then and
// only while the panel is unlocked. A group without the sharpness popup leaves them dimmed.
void TMitsubishiPrinterPrefs::FollowSharpness() {
    TView* group = ModelGroup();
    const auto* sharpness = group ? findSubViewAs<TPopup>(*group, kSharpnessPopup) : nullptr;
    const bool custom = sharpness && sharpness->GetChosenItem() == kCustomSharpness && !IsLocked();
    for (const OSType follower : {kCoefficientPopup, kOffsetPopup})
        if (auto* popup = group ? findSubViewAs<TPopup>(*group, follower) : nullptr)
            popup->SetEnabled(custom);
}

// The 'sett' button shows only while the colour mode is item 1. A group that has the button but no
// mode popup hides it.
void TMitsubishiPrinterPrefs::FollowColourMode() {
    TView* group = ModelGroup();
    const auto* mode = group ? findSubViewAs<TPopup>(*group, kColourModePopup) : nullptr;
    if (TView* button = group ? group->FindSubView(kColorSyncButton) : nullptr)
        showView(button, mode && mode->GetChosenItem() == kColorSyncMode);
}

// Does nothing when the panel sits in a window that is not the preferences window.
void TMitsubishiPrinterPrefs::ShowColorSyncPanel() {
    if (auto* window = dynamic_cast<TPreferencesWindow*>(GetWindow()))
        window->ShowPanelSoon(kColorSyncPanel);
}

// An event is handled by one branch at most after the base class has seen it: stepping a value
// field, changing the model, or one of the group's own controls.
void TMitsubishiPrinterPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TPreferencesView::DoEvent(eventNumber, source);
    if (stepValueField(*this, eventNumber, source)) {
        CheckIfChanged();
        return;
    }
    // The three callbacks store the old model, set the new index and show the new model.
    // GetSettings reads fPrinterIndex, so running it after the index changed would write the old
    // model's controls into the new model's record.
    const bool switched = switchPrinterModel(*this, source, kMitsubishiModelCount,
                                             {[this] { GetSettings(); },
                                              [this](short item) {
                                                  fPrinterIndex = item;
                                                  return true;
                                              },
                                              [this] {
                                                  PlaceGroups();
                                                  SetSettings(*getMyMitsubishiPrinterPrefs(fPrinterIndex));
                                                  // Comes after SetSettings, because when enabling it
                                                  // ends in FollowSharpness, which reads the sharpness
                                                  // item just shown.
                                                  ViewsEnable(!IsLocked());
                                              }});
    if (switched)
        return;
    const auto* view = dynamic_cast<TView*>(source);
    const OSType from = view ? view->GetIdentifier() : 0;
    // Only the generic model reacts to a sharpness choice here, for instance enabling the
    // coefficient and offset when item 4 is picked.
    if (from == kSharpnessPopup && fPrinterIndex == kGenericModel) {
        FollowSharpness();
    } else if (from == kColourModePopup) {
        FollowColourMode();
    } else if (from == kColorSyncButton && eventNumber == mButtonHit) {
        ShowColorSyncPanel();
    }
}

// The defaults go into the live record at once, not only when the panel is stored. The controls
// must then be reloaded, or the next GetSettings would write their old values over the defaults.
void TMitsubishiPrinterPrefs::SetFactorySettings() {
    setMyMitsubishiPrinterPrefToFactoryDefaults(getMyMitsubishiPrinterPrefs(fPrinterIndex), fPrinterIndex);
    SetSettings(*getMyMitsubishiPrinterPrefs(fPrinterIndex));
}

void TMitsubishiPrinterPrefs::Revert() {
    if (fSavedSettings)
        SetSettings(*fSavedSettings);
}

// Covers the hidden groups too, not just the one on show.
void TMitsubishiPrinterPrefs::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    for (const OSType group : kGroups)
        if (TView* view = FindSubView(group)) {
            for (const tModelPopup& entry : kModelPopups)
                if (auto* popup = findSubViewAs<TPopup>(*view, entry.control))
                    popup->SetEnabled(enable);
            for (const OSType control : {kMirrorBox, kColorSyncButton})
                if (auto* found = findSubViewAs<TControl>(*view, control))
                    found->SetEnabled(enable);
        }
    EnablePanelControls({fourCC("num1"), fourCC("num2"), fourCC("num3"), fourCC("num4"), fourCC("num5"), fourCC("num6"),
                         kQuantityField, fourCC("arr1"), fourCC("arr2"), fourCC("arr3"), fourCC("arr4"), fourCC("arr5"),
                         fourCC("arr6"), fourCC("arr8")},
                        enable);
    // The loop above has enabled the coefficient and offset popups along with the others, so their
    // dependence on the sharpness item has to be applied again.
    if (enable)
        FollowSharpness();
}
