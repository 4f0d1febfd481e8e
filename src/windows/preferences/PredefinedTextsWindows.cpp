/*
 * Edits the predefined texts or labels in a window and decides when they are stored. The window
 * works on its own copy of a sheet: fields are filled from it, read back into it, and passed to
 * the handler on OK. The handler then saves when it is destroyed or, inside a preferences session,
 * stages its changes instead. Making, posing and taking the answer are separate steps that
 * editPredefinedTexts joins.
 */
#include "windows/preferences/PredefinedTextsWindows.h"

#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/PreferencesSession.h"
#include "settings/PredefinedTexts.h"
#include "settings/SettingsExchange.h"

namespace {

constexpr OSType kSaveID = fourCC("save");
constexpr OSType kLoadID = fourCC("load");
constexpr OSType kEditTextsID = fourCC("edst");
constexpr OSType kEditLabelsID = fourCC("edlb");

// The first byte holds the length, so the characters begin at bytes + 1. The view points into the
// string and is valid just as long as that string lives.
std::string_view macRomanOf(const Str255& text) {
    return {reinterpret_cast<const char*>(text.bytes + 1), text.length()};
}

// The entries of a session: read when first edited, never saved on their own.
struct tSessionTexts {
    // Turns off saving on destruction, so that dropping the session's entries writes nothing;
    // their changes go out through StageChanges.
    tSessionTexts() { handler.SetSaveOnDelete(false); }
    TPredefinedStringHandler handler;
};

} // namespace

void TEditPredefinedTextsWindow::SetSheet(const CPredefinedTextsSheet& sheet) {
    // The copy must be in place before ShowFields, which reads fSheet without testing it.
    fSheet = sheet;
    SetTitle(std::string(sheet.windowTitle()));
    ShowFields();
}

// Entries count from 1. A field or caption that the window lacks is skipped.
void TEditPredefinedTextsWindow::ShowFields() {
    for (short entry = 1; entry <= kNumberOfPredefinedStrings; ++entry) {
        if (auto* field = findSubViewAs<TEditText>(*this, predefinedFieldIdentifier(entry)))
            field->SetText(fSheet->field(entry).toUtf8());
        if (auto* caption = findSubViewAs<TStaticText>(*this, predefinedCaptionIdentifier(entry)))
            caption->SetText(fSheet->caption(entry).toUtf8());
    }
}

// Needs a sheet set before. An entry without a field keeps the value the sheet had. The result
// refers to the window's own sheet, so it must not outlive the window.
CPredefinedTextsSheet& TEditPredefinedTextsWindow::ReadSheet() {
    for (short entry = 1; entry <= kNumberOfPredefinedStrings; ++entry)
        if (auto* field = findSubViewAs<TEditText>(*this, predefinedFieldIdentifier(entry)))
            fSheet->setField(entry, macRomanOf(Str255::fromUtf8(field->GetText())));
    return *fSheet;
}

void TEditPredefinedTextsWindow::SaveToFile() {
    tSaveFileRequest request;
    request.title = "Save";
    request.startFolder = defaultPreferencesFolder();
    request.proposedName = "Untitled";
    // The fields are read once a file has been chosen, so the file gets what is typed at that
    // moment; a cancelled dialog leaves the sheet as it was.
    if (const tFileDialogAnswer file = chooseWhereToSave(request))
        (void)ReadSheet().saveFieldsToFile(*file);
}

void TEditPredefinedTextsWindow::LoadFromFile() {
    tOpenFileRequest request;
    request.startFolder = defaultPreferencesFolder();
    request.fileTypes = {fSheet->fileType()};
    request.prompt = fileDialogPrompt(4);
    // The fields are shown again after a successful load only. After a failure or a cancelled
    // dialog the typed text stays on screen.
    if (const tFileDialogAnswer file = chooseFileToOpen(request);
        file && ReadSheet().loadFieldsFromFile(*file) == noErr)
        ShowFields();
}

void TEditPredefinedTextsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    // Until SetSheet has run, both buttons fall through to the base class, because saving and
    // loading need the sheet.
    if (fSheet && identifier == kSaveID)
        SaveToFile();
    else if (fSheet && identifier == kLoadID)
        LoadFromFile();
    else
        TWindow::DoEvent(eventNumber, source);
}

std::unique_ptr<TEditPredefinedTextsWindow> NewPredefinedTextsWindow(PredefinedSheetKind kind,
                                                                     const TPredefinedStringHandler& handler) {
    registerPreferenceViewClasses();
    const CPredefinedTextsSheet sheet(kind, handler);
    std::unique_ptr<TWindow> made = NewTemplateWindow(sheet.windowID());
    // The first owner keeps the window until its class is proved, so a window of another class is
    // freed on the early return. Afterwards ownership passes to the typed pointer with nothing
    // between that could throw.
    auto* window = dynamic_cast<TEditPredefinedTextsWindow*>(made.get());
    if (!window)
        return nullptr;
    made.release();
    std::unique_ptr<TEditPredefinedTextsWindow> result(window);
    result->SetSheet(sheet);
    return result;
}

// Any dismissal but OK leaves the handler untouched, since the edits so far live in the window's
// sheet and fields.
bool takePredefinedTextsAnswer(TEditPredefinedTextsWindow& window, OSType dismisser,
                               TPredefinedStringHandler& handler) {
    if (dismisser != kOKIdentifier)
        return false;
    window.ReadSheet().confirm(handler);
    return true;
}

bool editPredefinedTexts(PredefinedSheetKind kind, TPredefinedStringHandler& handler) {
    std::unique_ptr<TEditPredefinedTextsWindow> window;
    try {
        window = NewPredefinedTextsWindow(kind, handler);
    } catch (const TFailure&) {
        return false; // reported by the maker
    }
    if (!window)
        return false;
    // The window stays alive past the pose because its fields are read afterwards.
    const OSType dismisser = PoseModally(*window);
    return takePredefinedTextsAnswer(*window, dismisser, handler);
}

bool editStoredPredefinedTexts(PredefinedSheetKind kind) {
    // The handler stores the confirmed texts as it goes.
    TPredefinedStringHandler handler;
    const bool confirmed = editPredefinedTexts(kind, handler);
    // Has to be set before the handler goes out of scope, as its destruction does the saving.
    // After a cancel it is turned off and nothing is written.
    handler.SetSaveOnDelete(confirmed);
    return confirmed;
}

// --- The panel ---

void TPredefinedTextPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    if (identifier == kEditTextsID || identifier == kEditLabelsID) {
        const PredefinedSheetKind kind =
            identifier == kEditTextsID ? PredefinedSheetKind::texts : PredefinedSheetKind::labels;
        // Both buttons use the same session key and so share one handler: labels edited after
        // texts join the same pending changes.
        if (CPreferencesSession* session = currentPreferencesSession()) {
            editPredefinedTexts(
                kind, session
                          ->KeepUntilOK<tSessionTexts>("predefined texts",
                                                       [](tSessionTexts& texts) { texts.handler.StageChanges(); })
                          .handler);
        } else {
            TPredefinedStringHandler handler; // saves what changed when it goes
            editPredefinedTexts(kind, handler);
        }
        // Runs after a cancelled window too, as the results above are not looked at.
        CheckIfChanged();
        return;
    }
    TPreferencesView::DoEvent(eventNumber, source);
}

// The panel's two buttons are switched here in addition to what the base class does.
void TPredefinedTextPrefs::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    EnablePanelControls({kEditTextsID, kEditLabelsID}, enable);
}
