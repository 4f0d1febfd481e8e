// The image handler's questions that end a sitting, sort the images, save one image and sum up a
// folder tree added; the rest of TImageHandlerQuestionsOnScreen is in ImageQuestionsOnScreen.cpp.

#include "windows/sittings/ImageQuestionsOnScreen.h"

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/MacNames.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacRoman.h"
#include "settings/PredefinedTexts.h"
#include "sittings/MainImagesFolder.h"
#include "utilities/operator/UserMessages.h"
#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

// The first image's path is cut at its end to the width the window gives it.
constexpr int kPathWidth = 680;

// A layout without the label is passed over, so one missing text does not keep a question from
// being asked.
void setText(TWindow& window, OSType id, const std::string& text) {
    if (auto* shown = findSubViewAs<TStaticText>(window, id))
        shown->SetText(text);
}

// A text wider than `width` pixels in the label's own font ends in an ellipsis, and the tooltip
// keeps the whole of it; a shorter text is unchanged. A view that has no QLabel behind it gets the
// text uncut.
void setTextCutToWidth(TWindow& window, OSType id, const std::string& text, int width) {
    auto* shown = findSubViewAs<TStaticText>(window, id);
    if (!shown)
        return;
    auto* label = widgetOf<QLabel>(*shown);
    if (!label) {
        shown->SetText(text);
        return;
    }
    const QString cut = QFontMetrics(label->font()).elidedText(QString::fromStdString(text), Qt::ElideRight, width);
    label->setText(cut);
    label->setToolTip(QString::fromStdString(text));
    // The window widens to show the whole of what is shown, up to that width.
    label->setMinimumWidth(QFontMetrics(label->font()).horizontalAdvance(cut));
    if (QWidget* top = label->window())
        top->adjustSize();
}

// Entries count from 1, so entry n lands at index n - 1. Empty labels are kept as well: leaving
// one out would move the later ones up, and an item's position would no longer match its entry.
std::vector<std::string> predefinedLabels() {
    const TPredefinedStringHandler strings;
    std::vector<std::string> labels;
    for (short entry = 1; entry <= kNumberOfPredefinedStrings; ++entry) {
        Str255 label;
        strings.GetLabel(entry, label);
        labels.push_back(pascalToUtf8(label.bytes));
    }
    return labels;
}

} // namespace

// The path is split in two: the parent must be an existing directory, which gives the volume and
// directory ID, and the last part must convert to a Mac name. A path ending in a separator has an
// empty last part and is refused.
std::optional<FSSpec> specOfFileToSave(const std::filesystem::path& path) {
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    if (path.filename().empty() || directoryIdForPath(path.parent_path(), &vRefNum, &dirID) != noErr)
        return std::nullopt;
    const std::optional<std::string> name = macNameFromPosixName(path.filename().string());
    // The name must fit whole into the Pascal string; a shortened one would name a different file.
    if (!name || name->size() > Str255::kCapacity)
        return std::nullopt;
    FSSpec spec{};
    const OSErr error = FSMakeFSSpec(vRefNum, dirID, Str255(*name), &spec);
    // fnfErr is the usual answer for a file still to be made, and the spec is filled in all the
    // same. noErr means that the file exists already, which is accepted too; other errors mean no
    // usable spec.
    if (error != noErr && error != fnfErr)
        return std::nullopt;
    return spec;
}

// Both pointers work in two directions: they bring the items to preselect and take the new choice,
// and are written only after OK, so a cancelled question leaves the caller's values alone.
bool TImageHandlerQuestionsOnScreen::AskSortFields(short* firstItem, short* secondItem) {
    std::unique_ptr<TWindow> dialog = NewTemplateWindowOrNull(kSortFieldsViewID);
    auto* first = dialog ? findSubViewAs<TPopup>(*dialog, fourCC("fld1")) : nullptr;
    auto* second = dialog ? findSubViewAs<TPopup>(*dialog, fourCC("fld2")) : nullptr;
    // Without a dialog both popups are null, so this one test covers a missing window, a missing
    // popup and a null argument.
    if (!first || !second || !firstItem || !secondItem)
        return false;
    const std::vector<std::string> labels = predefinedLabels();
    // The items go in before the chosen ones are set, since the choice is made among them.
    setPopupItems(*first, labels);
    setPopupItems(*second, labels);
    first->SetChosenItem(*firstItem);
    second->SetChosenItem(*secondItem);
    if (PoseModally(*dialog) != kOKIdentifier)
        return false;
    *firstItem = first->GetChosenItem();
    *secondItem = second->GetChosenItem();
    return true;
}

OSType TImageHandlerQuestionsOnScreen::AskEndOfSitting(const Str255& firstImagePath) {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kEndOfSittingViewID);
    if (!window)
        return kAnswerMain;
    setTextCutToWidth(*window, fourCC("fldr"), pascalToUtf8(firstImagePath.bytes), kPathWidth);
    // The beep has to come before PoseModally, which returns only with the operator's answer.
    SysBeep(1);
    const OSType answer = PoseModally(*window);
    // Only Stay and Delete pass through as they are. Other answers, a plain OK or Cancel among
    // them, become Keep, so images are not deleted by closing the window.
    return answer == kAnswerStop || answer == kAnswerDelete ? answer : kAnswerMain;
}

OSType TImageHandlerQuestionsOnScreen::ConfirmDeleteAll(short windowID, const Str255& volumeText,
                                                        const Str255& folderText, long imageCount) {
    // A number other than the two confirmations would open a window that does not ask this
    // question, and its OK would then count as consent to delete. Such a number, and a window that
    // cannot be made, keep the images.
    if (windowID != kConfirmDeleteAllViewID && windowID != kConfirmDeleteAllAgainViewID)
        return kAnswerMain;
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(windowID);
    if (!window)
        return kAnswerMain;
    setText(*window, fourCC("volu"), pascalToUtf8(volumeText.bytes));
    setText(*window, fourCC("fold"), pascalToUtf8(folderText.bytes));
    setText(*window, fourCC("totf"), std::to_string(imageCount));
    SysBeep(1);
    return PoseModally(*window) == kOKIdentifier ? kAnswerOK : kAnswerMain;
}

// Nothing comes back in two cases: the operator cancelled, which passes silently, or the chosen
// path has no usable spec, which is explained on screen first. The dialog is not opened again
// here, so another try is up to the caller.
std::optional<FSSpec> TImageHandlerQuestionsOnScreen::ChooseSaveFile(short prompt, const FSSpec& start,
                                                                     const Str255& proposedName) {
    tSaveFileRequest request;
    request.title = "Save As";
    request.prompt = fileDialogPrompt(prompt);
    request.startFolder = folderFormPath(start);
    request.proposedName = pascalToUtf8(proposedName.bytes);
    const tFileDialogAnswer chosen = chooseWhereToSave(request);
    if (!chosen)
        return std::nullopt;
    std::optional<FSSpec> file = specOfFileToSave(*chosen);
    if (!file)
        DisplayFailureMessage("The image cannot be saved under that name there. Please choose a shorter name or "
                              "another folder.");
    return file;
}

void TImageHandlerQuestionsOnScreen::ShowAddSummary(long inList, long added, long before) {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kAddSummaryViewID);
    if (!window)
        return;
    setText(*window, fourCC("num1"), std::to_string(inList));
    setText(*window, fourCC("num2"), std::to_string(added));
    setText(*window, fourCC("num3"), std::to_string(before));
    (void)PoseModally(*window); // only shown: every answer closes it
}
