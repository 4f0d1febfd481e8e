/*
 * Asks for file type, crop flag and size in a modal window and writes the answers back into the
 * caller's variables. AskSaveOptions builds the window with the current values, poses it, and then
 * reads it while it still exists. Nothing is written unless OK closed it, and a control that is
 * missing leaves its value alone.
 */
#include "windows/preferences/output/SaveOptionsWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/output/OutputPanelViewClasses.h"

#include <string>

namespace {
constexpr OSType kTypePopup = fourCC("type");
constexpr OSType kCropBox = fourCC("crop");
constexpr OSType kOK = fourCC("ok  ");
} // namespace

void showSaveSize(TView& view, const Point& size) {
    if (auto* width = findSubViewAs<TEditText>(view, kSaveWidthField))
        width->SetText(std::to_string(size.h));
    if (auto* height = findSubViewAs<TEditText>(view, kSaveHeightField))
        height->SetText(std::to_string(size.v));
}

void takeSaveSize(TView& view, Point& size) {
    // An empty field keeps the old coordinate: with 800 by 600 and the width cleared, h stays 800
    // and only v is read again.
    if (const auto* width = findSubViewAs<TCheckNumberText>(view, kSaveWidthField); width && !width->GetText().empty())
        size.h = SInt16(width->GetValue());
    if (const auto* height = findSubViewAs<TCheckNumberText>(view, kSaveHeightField);
        height && !height->GetText().empty())
        size.v = SInt16(height->GetValue());
}

std::unique_ptr<TWindow> NewSaveOptionsWindow(short type, const Point& size, bool crop) {
    // The view classes are registered before the template that may use them is built.
    registerOutputPanelViewClasses();
    std::unique_ptr<TWindow> window = NewTemplateWindow(kSaveOptionsViewID);
    if (auto* popup = findSubViewAs<TPopup>(*window, kTypePopup))
        popup->SetChosenItem(type);
    if (auto* box = findSubViewAs<TCheckBox>(*window, kCropBox))
        box->SetOn(crop);
    showSaveSize(*window, size);
    return window;
}

bool takeSaveOptionsAnswer(TWindow& window, OSType dismisser, short& type, Point& size, bool& crop) {
    // This check comes before all reading, so any other dismisser leaves the three arguments as
    // the caller passed them.
    if (dismisser != kOK)
        return false;
    if (const auto* box = findSubViewAs<TCheckBox>(window, kCropBox))
        crop = box->IsOn();
    if (const auto* popup = findSubViewAs<TPopup>(window, kTypePopup))
        type = popup->GetChosenItem();
    takeSaveSize(window, size);
    return true;
}

bool TSaveOptionsWindows::AskSaveOptions(short& type, Point& size, bool& crop) {
    std::unique_ptr<TWindow> window = NewSaveOptionsWindow(type, size, crop);
    const OSType dismisser = PoseModally(*window);
    return takeSaveOptionsAnswer(*window, dismisser, type, size, crop);
}
