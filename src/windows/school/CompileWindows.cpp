/*
 * Puts the questions of a compile to the operator: what to compile, from which folder and with
 * which options. Each dialog is built from its view resource, preset, posed modally and read while
 * its window still exists; an empty answer means it could not be built or was given up. The folder
 * dialog has a window class of its own, which keeps the list of sittings so that the popup's
 * chosen item can be turned back into a sitting.
 */
#include "windows/school/CompileWindows.h"

#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <QComboBox>

namespace {

constexpr OSType kFolderPopup = fourCC("fldr");
constexpr OSType kCluster = fourCC("clus");
constexpr OSType kAll = fourCC("all ");
constexpr OSType kChosen = fourCC("sele");
constexpr OSType kAllFiles = fourCC("allf");
constexpr OSType kNewFiles = fourCC("newf");
constexpr OSType kOrdersOnly = fourCC("igno");
constexpr OSType kNoCopies = fourCC("dont");
constexpr short kChooseFolderPrompt = 35;
constexpr const char* kChooseAFolder = "Choose a Folder…";

} // namespace

void TCompileFolderWindow::Setup(const std::vector<std::string>& sittings, bool yearbook) {
    // Kept in the popup's order, because Choice finds the sitting by its position and not by its
    // text.
    fSittings = sittings;
    if (auto* popup = findSubViewAs<TPopup>(*this, kFolderPopup))
        if (auto* combo = widgetOf<QComboBox>(*popup)) {
            // Item 1 is the line for choosing a folder, so the sittings start at item 2. The first
            // sitting is preselected, or item 1 when there are none.
            combo->clear();
            combo->addItem(QString::fromUtf8(kChooseAFolder));
            for (const std::string& sitting : sittings)
                combo->addItem(QString::fromStdString(sitting));
            popup->SetChosenItem(sittings.empty() ? 1 : 2);
        }
    if (auto* cluster = findSubViewAs<TCluster>(*this, kCluster))
        cluster->SetChosen(kChosen);
    // The yearbook is filed by the sitting's name: the whole root has none.
    if (auto* all = findSubViewAs<TControl>(*this, kAll))
        EnableControl(all, !yearbook);
}

// To be called after Setup, while the window still exists. With 'all ' chosen the popup is not
// looked at and the default choice is returned.
tCompileFolder TCompileFolderWindow::Choice() {
    tCompileFolder choice;
    auto* cluster = findSubViewAs<TCluster>(*this, kCluster);
    if (cluster && cluster->GetChosen() == kAll)
        return choice;
    auto* popup = findSubViewAs<TPopup>(*this, kFolderPopup);
    const short item = popup ? popup->GetChosenItem() : 1;
    // With two sittings, item 3 passes as 2 <= 2 and gives fSittings[1]. Item 1, a missing popup
    // or an item past the list all mean choosing a folder.
    if (item >= 2 && size_t(item - 1) <= fSittings.size()) {
        choice.which = tCompileFolder::Which::sitting;
        choice.sitting = fSittings[item - 2];
    } else {
        choice.which = tCompileFolder::Which::chooseAFolder;
    }
    return choice;
}

void TCompileFolderWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    // Using the popup also switches the cluster to 'sele'; otherwise Choice would ignore the
    // sitting picked while 'all ' was still on.
    if (view && view->GetIdentifier() == kFolderPopup)
        if (auto* cluster = findSubViewAs<TCluster>(*this, kCluster))
            cluster->SetChosen(kChosen);
    TWindow::DoEvent(eventNumber, source);
}

std::optional<CompileKind> TCompileQuestionsOnScreen::AskWhatToCompile() {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kCompileKindViewID);
    if (!window)
        return std::nullopt;
    // The result is the identifier of the control that closed the dialog. Only 'canc' gives no
    // answer; any result not listed here counts as the package log.
    switch (PoseModally(*window)) {
    case fourCC("canc"):
        return std::nullopt;
    case fourCC("yrbk"):
        return CompileKind::yearbook;
    case fourCC("mkyb"):
        return CompileKind::markYearbook;
    case fourCC("crin"):
        return CompileKind::customerFiles;
    default:
        return CompileKind::packageLog;
    }
}

std::optional<tCompileFolder> TCompileQuestionsOnScreen::AskFolder(const std::vector<std::string>& sittings,
                                                                   bool yearbook) {
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kCompileFolderViewID);
    // The cast also fails when the view resource builds a window of another class. The pointer is
    // only borrowed: made owns the window until the answer is read.
    auto* window = dynamic_cast<TCompileFolderWindow*>(made.get());
    if (!window)
        return std::nullopt;
    window->Setup(sittings, yearbook);
    // No answer means the operator gave up, which differs from chooseAFolder, a real answer that
    // asks for a folder.
    if (PoseModally(*window) != kOKIdentifier)
        return std::nullopt;
    return window->Choice();
}

std::optional<tCompileChoices> TCompileQuestionsOnScreen::AskCompileOptions() {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kCompileOptionsViewID);
    if (!window)
        return std::nullopt;
    // New files and orders only are preset here; the 'dont' box keeps the state its view resource
    // gives it.
    if (auto* cluster = findSubViewAs<TCluster>(*window, kCluster))
        cluster->SetChosen(kNewFiles);
    if (auto* ordersOnly = findSubViewAs<TCheckBox>(*window, kOrdersOnly))
        ordersOnly->SetOn(true);
    if (PoseModally(*window) != kOKIdentifier)
        return std::nullopt;
    // A control that is missing reads as not chosen, which gives new files only, all images and
    // copies saved.
    tCompileChoices choices;
    auto* cluster = findSubViewAs<TCluster>(*window, kCluster);
    choices.allFiles = cluster && cluster->GetChosen() == kAllFiles;
    auto* ordersOnly = findSubViewAs<TCheckBox>(*window, kOrdersOnly);
    choices.ordersOnly = ordersOnly && ordersOnly->IsOn();
    auto* noCopies = findSubViewAs<TCheckBox>(*window, kNoCopies);
    // The box asks for no copies while the field says to save them, so a ticked box gives false.
    choices.saveCopies = !(noCopies && noCopies->IsOn());
    return choices;
}

// The only question without a view resource of its own; the folder dialog's answer is passed on
// unchanged.
std::optional<std::filesystem::path> TCompileQuestionsOnScreen::ChooseFolder() {
    return chooseFolder(kChooseFolderPrompt, fRoot);
}
