/*
 * Ties the controls of the database panel to the database record. Switches, the canvas popup and
 * the naming radios are listed in tables that TSwitchPanel gets through Switches, Popups and
 * Choices. The delimiter, the field popups and their texts are in no table, so SetSettings,
 * IsChanged, ViewsEnable and StoreSettings each call the base and then handle these themselves; a
 * further control of that kind needs a place in all four. FollowNaming and FollowUse then hide or
 * dim the parts that depend on a switch.
 */
#include "windows/preferences/general/DatabasePanel.h"

#include "windows/framework/PopupCommands.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/general/CanvasSlotPopup.h"
#include "settings/PredefinedTexts.h"
#include "settings/PrinterTypes.h"

#include <QWidget>

#include <array>

namespace {

using R = tDatabasePrefs;
constexpr OSType kDelimiter = fourCC("dlmt");
constexpr OSType kUseDatabase = fourCC("usdb");
constexpr OSType kLookUp = fourCC("clus");
constexpr OSType kCanvas = fourCC("size");
constexpr OSType kFromFields = fourCC("spec");
constexpr OSType kNamingPart = fourCC("view");
// The position in this array and in kTexts is the name part: part 0 has 'fld1' and 'txt1'.
constexpr std::array<OSType, kDatabaseNamePartCount> kFieldPopups{fourCC("fld1"), fourCC("fld2"), fourCC("fld3"),
                                                                  fourCC("fld4")};
constexpr std::array<OSType, kDatabaseNamePartCount> kTexts{fourCC("txt1"), fourCC("txt2"), fourCC("txt3"),
                                                            fourCC("txt4")};
constexpr short kTabItem = 1;
constexpr short kCommaItem = 2;

constexpr std::array<tSwitchWord<R>, 3> kSwitches{{
    {fourCC("conf"), &R::confirmStudent},
    {fourCC("exct"), &R::exactMatch},
    {kUseDatabase, &R::useDatabase},
}};
constexpr std::array<tPopupWord<R>, 1> kPopups{{{kCanvas, &R::yearbookCanvas}}};
constexpr std::array<tChoiceWord<R>, 1> kChoices{
    {{fourCC("fvue"), &R::nameFromFields, {fourCC("imnm"), kFromFields}, 0}}};

} // namespace

std::span<const tSwitchWord<R>> TDatabasePreferences::Switches() const { return kSwitches; }
std::span<const tPopupWord<R>> TDatabasePreferences::Popups() const { return kPopups; }
std::span<const tChoiceWord<R>> TDatabasePreferences::Choices() const { return kChoices; }

void TDatabasePreferences::DoPostCreate() {
    // The menus first, so that showing the record finds their items.
    if (TPopup* canvas = Popup(kCanvas))
        fillCanvasSlotPopup(*canvas, kPrintToFilePrinterType);
    InitializeLabelPopups();
    TSwitchPanel::DoPostCreate();
}

void TDatabasePreferences::InitializeLabelPopups() {
    // "Leave Empty" takes item 1, so predefined string n is item n + 1. The record keeps the item
    // number and not the string's number: a name field of 3 means the second predefined string.
    std::vector<std::string> labels{"Leave Empty"};
    for (short entry = 1; entry <= kNumberOfPredefinedStrings; ++entry) {
        Str255 label;
        getPredefinedLabel(entry, label);
        labels.push_back(label.toUtf8());
    }
    for (OSType identifier : kFieldPopups)
        if (TPopup* popup = Popup(identifier))
            setPopupItems(*popup, labels);
}

short TDatabasePreferences::DelimiterItem() {
    const TPopup* delimiter = Popup(kDelimiter);
    // 0 means that there is no popup or nothing is chosen; StoreSettings then keeps the delimiter
    // of the record.
    return delimiter ? delimiter->GetChosenItem() : 0;
}

void TDatabasePreferences::SetSettings(const tDatabasePrefs& record) {
    TSwitchPanel::SetSettings(record);
    if (TPopup* delimiter = Popup(kDelimiter)) {
        // A delimiter that is neither tab nor comma leaves the popup on the item it had.
        if (record.fieldDelimiter == kDatabaseDelimiterTab)
            delimiter->SetChosenItem(kTabItem);
        else if (record.fieldDelimiter == kDatabaseDelimiterComma)
            delimiter->SetChosenItem(kCommaItem);
    }
    for (size_t part = 0; part < kDatabaseNamePartCount; ++part) {
        if (TPopup* field = Popup(kFieldPopups[part]))
            field->SetChosenItem(record.nameFields[part]);
        if (auto* text = findSubViewAs<TEditText>(*this, kTexts[part]))
            text->SetText(record.nameTexts[part].text.toUtf8());
    }
    // Both come last, because they read the naming radio and the database box that the base has
    // just set.
    FollowNaming();
    FollowUse();
}

void TDatabasePreferences::FollowNaming() {
    const TRadio* fromFields = findSubViewAs<TRadio>(*this, kFromFields);
    // Without the 'spec' radio the part is hidden, as it is when the radio is off.
    if (TView* part = FindSubView(kNamingPart))
        if (QWidget* widget = widgetOf(*part))
            widget->setVisible(fromFields && fromFields->IsOn());
}

void TDatabasePreferences::FollowUse() {
    const TCheckBox* use = Box(kUseDatabase);
    if (TView* lookUp = FindSubView(kLookUp))
        if (QWidget* widget = widgetOf(*lookUp))
            widget->setEnabled(use && use->IsOn() && !IsLocked());
}

void TDatabasePreferences::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    if (identifier == kUseDatabase) {
        // Taken at once: the database commands follow it while the window is open.
        Record().useDatabase = Box(kUseDatabase)->IsOn() ? 1 : 0;
        // Only the switch has been written to the record, so the field popups and texts go back to
        // the values stored there. This call also dims or lights the look-up part through
        // FollowUse.
        SetSettings(Record());
    } else if (dynamic_cast<const TCluster*>(view)) {
        // The naming radios report through their cluster, so the field part appears or disappears
        // as soon as one is chosen.
        FollowNaming();
    }
    TSwitchPanel::DoEvent(eventNumber, source);
}

bool TDatabasePreferences::IsChanged() {
    if (TSwitchPanel::IsChanged())
        return true;
    // Every opening delimiter other than the comma counts as tab here.
    const short delimiterItem = fOpening.fieldDelimiter == kDatabaseDelimiterComma ? kCommaItem : kTabItem;
    if (DelimiterItem() != delimiterItem)
        return true;
    for (size_t part = 0; part < kDatabaseNamePartCount; ++part) {
        if (const TPopup* field = Popup(kFieldPopups[part]);
            field && field->GetChosenItem() != fOpening.nameFields[part])
            return true;
        if (const auto* text = findSubViewAs<TEditText>(*this, kTexts[part]);
            text && text->GetText() != fOpening.nameTexts[part].text.toUtf8())
            return true;
    }
    return false;
}

void TDatabasePreferences::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    std::vector<OSType> own{kDelimiter};
    own.insert(own.end(), kFieldPopups.begin(), kFieldPopups.end());
    own.insert(own.end(), kTexts.begin(), kTexts.end());
    for (OSType identifier : own)
        if (auto* control = findSubViewAs<TControl>(*this, identifier))
            control->SetEnabled(enable);
    // Comes after the enabling, so that the look-up part stays dimmed while the database is not
    // used, even in an enabled panel.
    FollowUse();
}

void TDatabasePreferences::StoreSettings() {
    TSwitchPanel::StoreSettings();
    tDatabasePrefs& record = Record();
    // Item 0 skips the assignment; any item other than the tab's is stored as comma.
    if (const short item = DelimiterItem())
        record.fieldDelimiter = item == kTabItem ? kDatabaseDelimiterTab : kDatabaseDelimiterComma;
    for (size_t part = 0; part < kDatabaseNamePartCount; ++part) {
        // An unchosen popup reports no item above 0, and the record then keeps its earlier field.
        if (const TPopup* field = Popup(kFieldPopups[part]); field && field->GetChosenItem() > 0)
            record.nameFields[part] = field->GetChosenItem();
        // Eight characters fit.
        if (const auto* text = findSubViewAs<TEditText>(*this, kTexts[part]))
            record.nameTexts[part].text = Str8::fromUtf8(text->GetText());
    }
}
