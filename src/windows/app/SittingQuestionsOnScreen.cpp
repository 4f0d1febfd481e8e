/*
 * Puts the sitting's questions to the operator in modal windows made from view templates. Each
 * question follows one path: make the window, fill its panes with the caller's Mac Roman texts
 * turned to UTF-8, pose it, and read the answer back after OK. The folder dialog, the sitting
 * folder's name and the base name are handed on to their own windows. A window that can't be made
 * counts as a cancelled question.
 */
#include "windows/app/SittingQuestionsOnScreen.h"

#include "windows/framework/Controls.h"
#include "windows/framework/SmallWindows.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/input/BaseNameWindows.h"
#include "sittings/MainImagesFolder.h"
#include "windows/sittings/ImageQuestionsOnScreen.h"
#include "utilities/operator/UserMessages.h"

#include <QLineEdit>

#include <memory>
#include <string>

namespace {

constexpr OSType kFirstSetButton = fourCC("com1");
constexpr OSType kSecondSetButton = fourCC("com2");
constexpr OSType kPromptText = fourCC("txt1");
constexpr OSType kNoteText = fourCC("txt2");
constexpr OSType kIDField = fourCC("num1");
constexpr OSType kInFolderText = fourCC("fold");
constexpr OSType kFolderNameField = fourCC("ctnm");

// A window without that pane is left as it is, so a template may lack a label and the question can
// still be asked.
void setLabel(TView& window, OSType identifier, const Str255& macRoman) {
    if (auto* label = findSubViewAs<TStaticText>(window, identifier))
        label->SetText(macRoman.toUtf8());
}

void setButtonTitle(TView& window, OSType identifier, const Str255& macRoman) {
    if (auto* button = findSubViewAs<TButton>(window, identifier))
        button->SetTitle(macRoman.toUtf8());
}

// Ten to the power of the digits, less one: 3 digits give 1000 - 1 = 999, and 0 digits give 0.
long largestWithDigits(short digits) {
    long largest = 1;
    for (short n = 0; n < digits; ++n)
        largest *= 10;
    return largest - 1;
}

} // namespace

std::optional<FSSpec> TSittingQuestionsOnScreen::ChooseFolder(short prompt, const FSSpec& start) {
    return chooseFolderSpec(prompt, start);
}

tFolderNameAnswer TSittingQuestionsOnScreen::AskFolderName(Str255& name) { return askSittingFolderNameOnScreen(name); }

short TSittingQuestionsOnScreen::ChooseSettingsSet(const Str255& title1, const Str255& title2) {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kSettingsSetViewID);
    if (!window)
        return 0;
    setButtonTitle(*window, kFirstSetButton, title1);
    setButtonTitle(*window, kSecondSetButton, title2);
    // The modal answer is the identifier of the button that ended it. 'com1' gives 1 and 'com2'
    // gives 2; another answer gives 0, the same as a window that could not be made.
    const OSType answer = PoseModally(*window);
    return answer == kFirstSetButton ? 1 : answer == kSecondSetButton ? 2 : 0;
}

bool TSittingQuestionsOnScreen::AskID(const Str255& prompt, const Str255& note, short maxDigits, short* id) {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kSittingIDViewID);
    auto* field = window ? findSubViewAs<TCheckNumberText>(*window, kIDField) : nullptr;
    // The field is null when the window is, so this one test covers both, and nothing is shown
    // without a place for the answer.
    if (!field || !id)
        return false;
    setLabel(*window, kPromptText, prompt);
    setLabel(*window, kNoteText, note);
    // The field takes no more digits than the ID may have, so a longer number cannot be typed.
    field->SetMin(0);
    field->SetMax(largestWithDigits(maxDigits));
    if (auto* edit = widgetOf<QLineEdit>(*field))
        edit->setMaxLength(maxDigits);
    field->SelectAll();
    if (PoseModally(*window) != kOKIdentifier)
        return false;
    *id = short(field->GetValue());
    return true;
}

bool TSittingQuestionsOnScreen::AskBaseName(Str255& baseName, long& startNumber) {
    return askBaseNameOnScreen(baseName, startNumber);
}

std::optional<FSSpec> TSittingQuestionsOnScreen::ChooseBackupFolder(const Str255& title, const FSSpec& folder) {
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kDestinationFolderViewID);
    // The cast only looks at the window; made goes on owning it until the method returns.
    auto* window = dynamic_cast<TDestinationFolderWindow*>(made.get());
    if (!window)
        return std::nullopt;
    window->SetTitle(title.toUtf8());
    window->SetDirectory(folderFormPath(folder));
    if (PoseModally(*window) != kOKIdentifier)
        return std::nullopt;
    // An empty result reaches the caller just as a cancel does; the message is what tells the
    // operator the difference.
    const std::optional<FSSpec> chosen = specOfChosen(window->GetDirectory());
    // Confirmed on a folder that is not there (the kept one was gone, nothing else was chosen).
    if (!chosen)
        DisplayFailureMessage("Invalid Directory!");
    return chosen;
}

bool TSittingQuestionsOnScreen::AskNewFolderName(const Str255& inFolder, Str255& name) {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kNewBackupFolderViewID);
    auto* field = window ? findSubViewAs<TEditText>(*window, kFolderNameField) : nullptr;
    if (!field)
        return false;
    setLabel(*window, kInFolderText, inFolder);
    field->SetText(name.toUtf8());
    field->SelectAll();
    if (PoseModally(*window) != kOKIdentifier)
        return false;
    // Written after OK only, so a cancel leaves the caller's proposed name untouched.
    name = Str255::fromUtf8(field->GetText());
    return true;
}
