/*
 * Asks the operator for a student name and returns it only once it can be used.
 * askStudentNameOnScreen makes the window, puts the proposal in and poses it again until the typed
 * text passes refusalOfTypedStudentName or the operator cancels. CheckName alone derives the count
 * line and the state of OK from the field; it runs as the window is made, on each text change and
 * after the code sets the text itself. The starting-number preference is read into its check box
 * as the window is made and written back only with an accepted name.
 */
#include "windows/school/StudentNameWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "school/StudentNames.h"
#include "utilities/operator/UserMessages.h"

#include <QLineEdit>

namespace {

constexpr OSType kName = fourCC("barc");
constexpr OSType kNote = fourCC("msg1");
constexpr OSType kCount = fourCC("warn");
constexpr OSType kClear = fourCC("clea");
constexpr OSType kOK = fourCC("ok  ");
constexpr OSType kPromptForNumber = fourCC("prom");

} // namespace

void TStudentNameWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    if (auto* note = findSubViewAs<TStaticText>(*this, kNote))
        note->SetText("(Note: " + std::to_string(kLongestName) + " chars max!)");
    if (auto* field = findSubViewAs<TEditText>(*this, kName)) {
        if (auto* edit = widgetOf<QLineEdit>(*field)) {
            edit->setMaxLength(int(kLongestName));
            // The connection keeps a handler reference, not a bare pointer to the window, and
            // looks it up at each change, so a change that finds no window does nothing.
            QObject::connect(edit, &QLineEdit::textChanged, edit, [self = Reference()] {
                runAsEvent([&] {
                    if (auto* window = static_cast<TStudentNameWindow*>(self.get()))
                        window->CheckName();
                });
            });
        }
        field->SelectAll();
    }
    if (auto* prompt = findSubViewAs<TCheckBox>(*this, kPromptForNumber))
        prompt->SetOn(getMyBarcodeAppPrefs()->promptForStartingNumber);
    CheckName();
}

void TStudentNameWindow::CheckName() {
    auto* field = findSubViewAs<TEditText>(*this, kName);
    const std::string text = field ? field->GetText() : std::string();
    if (auto* count = findSubViewAs<TStaticText>(*this, kCount))
        count->SetText(text.size() > kLongestName ? "Too Many Chars" : "Total Chars: " + std::to_string(text.size()));
    // OK depends only on there being text; whether the name can be used is decided after OK, in
    // askStudentNameOnScreen.
    if (auto* ok = findSubViewAs<TControl>(*this, kOK))
        EnableControl(ok, !text.empty());
}

void TStudentNameWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    if (view && view->GetIdentifier() == kClear) {
        if (auto* field = findSubViewAs<TEditText>(*this, kName)) {
            field->SetText("");
            field->SelectAll();
        }
        // Called directly because a field that was already empty signals no text change.
        CheckName();
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

std::optional<std::string> askStudentNameOnScreen(const std::string& proposal) {
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kStudentNameViewID);
    auto* window = dynamic_cast<TStudentNameWindow*>(made.get());
    if (!window)
        return std::nullopt;
    if (auto* field = findSubViewAs<TEditText>(*window, kName); field && !proposal.empty()) {
        field->SetText(proposal);
        field->SelectAll();
        window->CheckName();
    }
    for (;;) {
        // The same window is posed at each turn, so a refused name is still in the field,
        // selected, to be corrected or typed over.
        if (PoseModally(*window) != kOKIdentifier)
            return std::nullopt;
        auto* field = findSubViewAs<TEditText>(*window, kName);
        // The field holds UTF-8; names are kept in the station's one-byte characters.
        const std::string name = field ? Str255::fromUtf8(field->GetText()).toUtf8() : std::string();
        // Judges the name after its passage through one-byte characters, so what is checked is
        // what is returned and not the raw text of the field.
        const std::optional<std::string> refusal = refusalOfTypedStudentName(Str255::fromUtf8(name).text());
        if (!refusal) {
            if (auto* prompt = findSubViewAs<TCheckBox>(*window, kPromptForNumber))
                getMyBarcodeAppPrefs()->promptForStartingNumber = prompt->IsOn();
            return name;
        }
        DisplayFailureMessage(refusal->c_str());
        if (field)
            field->SelectAll();
    }
}
