/*
 * Shows the external-display record and reads it back, partly through tables and partly by hand.
 * kSwitches and kPopups hand the plain switches and popups to the base class; names, stamp
 * switches and the background colour go through SetSettings and ShownValues, which IsChanged runs
 * on a copy and StoreSettings on the live record. fColor holds the colour between those calls.
 * Stamp edits bypass this path and work on the live record at once.
 */
#include "windows/preferences/output/ExternalDisplayPanel.h"

#include "windows/framework/ColorPicker.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/slideshow/SlideShowWindows.h"

#include <QString>
#include <QWidget>

#include <array>

namespace {

using R = tExternalVideoPrefStruct;
constexpr OSType kUseBox = fourCC("useA");
constexpr OSType kColorButton = fourCC("clor");
// The controls FollowUse opens only while the use box is on and the panel is not locked.
constexpr std::array<OSType, 3> kFollowUse{fourCC("clsA"), fourCC("cls1"), fourCC("cls2")};
constexpr std::array<OSType, 4> kStampBoxes{fourCC("use1"), fourCC("use2"), fourCC("use3"), fourCC("use4")};
constexpr std::array<OSType, 4> kStampButtons{fourCC("stp1"), fourCC("stp2"), fourCC("stp3"), fourCC("stp4")};
constexpr std::array<OSType, 4> kNameFields{fourCC("lab1"), fourCC("lab2"), fourCC("lab3"), fourCC("lab4")};

// Item 1 90 degrees (code 2), 2 270 (code 1), 3 not turned (code 3 and any other).
short turnItem(SInt16 code) { return code == 2 ? 1 : code == 1 ? 2 : 3; }
// Undoes turnItem: code 2 shows item 1 and comes back as 2, code 1 shows item 2 and comes back as
// 1. A code such as 7 shows item 3 and comes back as 3.
SInt16 turnOfItem(short item, SInt16) { return item == 1 ? 2 : item == 2 ? 1 : 3; }
// A direction outside 1 to 3 shows the first.
short directionItem(SInt16 direction) { return direction >= 1 && direction <= 3 ? direction : 1; }

constexpr std::array<tSwitchWord<R>, 3> kSwitches{{
    {kUseBox, &R::use},
    {fourCC("useB"), &R::matchOrientation},
    {fourCC("prex"), &R::previewOnDisplays},
}};
constexpr std::array<tPopupWord<R>, 2> kPopups{{
    {fourCC("rota"), &R::orientationRotation, turnItem, turnOfItem},
    {fourCC("mode"), &R::shiftDirection, directionItem},
}};

RGBColor backgroundOf(const R& record) { return {record.backgroundRed, record.backgroundGreen, record.backgroundBlue}; }

} // namespace

std::span<const tSwitchWord<R>> TExternalVideoPrefs::Switches() const { return kSwitches; }
std::span<const tPopupWord<R>> TExternalVideoPrefs::Popups() const { return kPopups; }

void TExternalVideoPrefs::SetSettings(const R& record) {
    TSwitchPanel::SetSettings(record);
    for (size_t i = 0; i < kStampBoxes.size(); ++i)
        if (TCheckBox* box = Box(kStampBoxes[i])) {
            // The record's stamps and displayNames are used from index 1, the tables here from 0,
            // so box 'use1' at index 0 belongs to stamps[1].
            const tMonitorStamp& stamp = record.stamps[i + 1];
            box->SetOn(stamp.useFlag != 0);
            // A kind below 1 is titled with the caption of kind 3; the record's kind is not
            // changed.
            box->SetTitle(GetStampString(stamp.kind < 1 ? 3 : stamp.kind));
        }
    for (size_t i = 0; i < kNameFields.size(); ++i)
        if (auto* field = findSubViewAs<TEditText>(*this, kNameFields[i]))
            field->SetText(record.displayNames[i + 1].toUtf8());
    fColor = backgroundOf(record);
    FollowUse();
    ShowColor();
}

// The names, stamp switches and colour shown, which the tables do not name.
void TExternalVideoPrefs::ShownValues(R& record) {
    for (size_t i = 0; i < kNameFields.size(); ++i)
        if (const auto* field = findSubViewAs<TEditText>(*this, kNameFields[i]))
            record.displayNames[i + 1] = Str255::fromUtf8(field->GetText());
    for (size_t i = 0; i < kStampBoxes.size(); ++i)
        if (const TCheckBox* box = Box(kStampBoxes[i]))
            record.stamps[i + 1].useFlag = box->IsOn() ? 1 : 0;
    record.backgroundRed = fColor.red;
    record.backgroundGreen = fColor.green;
    record.backgroundBlue = fColor.blue;
}

bool TExternalVideoPrefs::IsChanged() {
    if (TSwitchPanel::IsChanged())
        return true;
    // Reading into a copy of fOpening keeps the live record untouched, and a control that is not
    // found keeps its opening value and so counts as unchanged.
    R shown = fOpening;
    ShownValues(shown);
    for (size_t i = 1; i <= kNameFields.size(); ++i)
        if (!(shown.displayNames[i] == fOpening.displayNames[i]) ||
            shown.stamps[i].useFlag != fOpening.stamps[i].useFlag)
            return true;
    return backgroundOf(shown) != backgroundOf(fOpening);
}

void TExternalVideoPrefs::StoreSettings() {
    TSwitchPanel::StoreSettings();
    ShownValues(Record());
}

void TExternalVideoPrefs::FollowUse() {
    // A missing use box counts as off, so the groups are closed.
    const TCheckBox* use = Box(kUseBox);
    for (OSType group : kFollowUse)
        EnablePanelControls({group}, use && use->IsOn() && !IsLocked());
}

void TExternalVideoPrefs::ShowColor() {
    if (auto* sample = findSubViewAs<TControl>(*this, fourCC("swat")))
        if (QWidget* widget = widgetOf(*sample))
            widget->setStyleSheet(QString::fromStdString(colorSampleStyle(fColor)));
}

void TExternalVideoPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TSwitchPanel::DoEvent(eventNumber, source);
    const auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == kUseBox) {
        FollowUse();
    } else if (view && view->GetIdentifier() == kColorButton) {
        // The new colour stays in fColor and on the sample until StoreSettings writes it to the
        // record.
        if (pickColor(fColor))
            ShowColor();
    } else if (view) {
        // A stamp is edited straight into the record; the preferences window's Cancel gives it back.
        for (size_t i = 0; i < kStampButtons.size(); ++i)
            if (view->GetIdentifier() == kStampButtons[i])
                if (TCheckBox* box = Box(kStampBoxes[i]))
                    editMonitorStampOfBox(Record().stamps[i + 1], *box);
    }
}

void TExternalVideoPrefs::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    EnablePanelControls({kColorButton}, enable);
    for (size_t i = 0; i < kStampBoxes.size(); ++i)
        EnablePanelControls({kStampBoxes[i], kStampButtons[i]}, enable);
    // Enabling goes through FollowUse so that the groups stay closed while 'useA' is off;
    // disabling closes them whatever the box says.
    if (enable)
        FollowUse();
    else
        for (OSType group : kFollowUse)
            EnablePanelControls({group}, false);
}
