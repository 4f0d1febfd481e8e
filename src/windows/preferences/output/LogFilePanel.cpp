/*
 * Shows the print-log settings and a preview of today's log file name. TypedLocation reads the
 * location field for the preview, for IsChanged and for StoreSettings, so all three work on the
 * same text. The location reaches the record in StoreSettings, while a folder is chosen straight
 * into it from DoEvent.
 */
#include "windows/preferences/output/LogFilePanel.h"

#include "platform/toolbox/FourCharCode.h"
#include "windows/framework/Widgets.h"
#include "windows/preferences/printers/FolderChoiceViews.h"

#include <QLineEdit>

#include <array>

namespace {
using R = tLogFilePrefs;
constexpr OSType kLocationField = fourCC("lcnm");
constexpr OSType kChooseButton = fourCC("chng");
// Not 40, the save dialog's "Save the file as:": this chooser names a folder.
constexpr short kLogFolderPrompt = 44;
constexpr EventNumber kFieldLeft = 500; // the view resource's event of a field left
constexpr std::array<tSwitchWord<R>, 1> kSwitches{{{fourCC("enlo"), &R::keepPrintLog}}};
} // namespace

std::span<const tSwitchWord<R>> TLogFilePrefs::Switches() const { return kSwitches; }

void TLogFilePrefs::DoPostCreate() {
    TSwitchPanel::DoPostCreate();
    ShowFolders();
    // Today's file follows each key typed, not only the field left.
    if (auto* field = findSubViewAs<TEditText>(*this, kLocationField))
        if (auto* edit = widgetOf<QLineEdit>(*field))
            QObject::connect(edit, &QLineEdit::textEdited, edit,
                             forView(this, [](TLogFilePrefs& panel) { panel.ShowFileName(); }));
}

// Passes the text through Str31, the type StoreSettings assigns to the record, so the comparison
// with fOpening is between like values. Without the field it answers with the record's own
// location, which StoreSettings then writes back unchanged.
Str31 TLogFilePrefs::TypedLocation() {
    const auto* field = findSubViewAs<TEditText>(*this, kLocationField);
    return field ? Str31(Str255::fromUtf8(field->GetText()).text()) : Str31(Record().locationName.text());
}

// Builds the name from the typed text, not the stored one, and from the clock at the time of the
// call.
void TLogFilePrefs::ShowFileName() {
    if (auto* name = findSubViewAs<TStaticText>(*this, fourCC("name"))) {
        const Str31 location = TypedLocation();
        DateTimeRec today;
        GetTime(&today);
        name->SetText(getLogFileName(location.bytes, today).toUtf8());
    }
}

void TLogFilePrefs::ShowFolders() { showFolderChoiceLabels(*this, Record().logFolder); }

void TLogFilePrefs::SetSettings(const tLogFilePrefs& record) {
    TSwitchPanel::SetSettings(record);
    if (auto* field = findSubViewAs<TEditText>(*this, kLocationField))
        field->SetText(record.locationName.toUtf8());
    // Runs after the field is filled, because ShowFileName reads the location from the field.
    ShowFileName();
}

bool TLogFilePrefs::IsChanged() { return TSwitchPanel::IsChanged() || !(TypedLocation() == fOpening.locationName); }

void TLogFilePrefs::StoreSettings() {
    TSwitchPanel::StoreSettings();
    Record().locationName = TypedLocation();
}

void TLogFilePrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == kChooseButton) {
        // The chooser works on the live record's folder, so the labels are redrawn from the record
        // when it reports a choice.
        if (chooseFolderChoice(kLogFolderPrompt, Record().logFolder))
            ShowFolders();
    } else if (eventNumber == kFieldLeft) {
        ShowFileName();
    }
    TSwitchPanel::DoEvent(eventNumber, source);
}

void TLogFilePrefs::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    EnablePanelControls({kChooseButton, fourCC("defa"), kLocationField}, enable);
}
