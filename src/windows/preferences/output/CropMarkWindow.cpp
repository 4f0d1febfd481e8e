#include "windows/preferences/output/CropMarkWindow.h"

#include "windows/framework/ColorPicker.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/output/OutputPanelViewClasses.h"

#include <QString>
#include <QWidget>

#include <array>

namespace {

constexpr OSType kModeCluster = fourCC("prim");
constexpr OSType kOtherChoice = fourCC("othr");
constexpr OSType kRatioGroup = fourCC("clu2");
constexpr OSType kColorButton = fourCC("clor");
constexpr OSType kColorSample = fourCC("swat");
constexpr OSType kOK = fourCC("ok  ");

struct tModeChoice {
    OSType choice;
    SInt16 mode;
};
constexpr std::array<tModeChoice, 4> kModes{{
    {fourCC("off "), 1},
    {fourCC("8x10"), 2},
    {fourCC("5x7 "), 4},
    {kOtherChoice, 6},
}};

struct tDropPageSwitch {
    OSType box;
    SInt16 tPreviewPrefStruct::*word;
};
constexpr std::array<tDropPageSwitch, 3> kDropPageSwitches{{
    {fourCC("enps"), &tPreviewPrefStruct::dropPageAutoFill},
    {fourCC("femb"), &tPreviewPrefStruct::dropPageFillEmptyOnly},
    {fourCC("clte"), &tPreviewPrefStruct::dropPageClearAfterPrint},
}};

} // namespace

void TCroppingMarkWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    SetCropMarkColor(getMyPreviewPrefs()->cropMarkColor);
}

void TCroppingMarkWindow::SetCropMarkColor(const RGBColor& color) {
    fCropMarkColor = color;
    if (auto* sample = findSubViewAs<TControl>(*this, kColorSample))
        if (QWidget* widget = widgetOf(*sample))
            widget->setStyleSheet(QString::fromStdString(colorSampleStyle(color)));
}

void TCroppingMarkWindow::ShowRatioGroup() {
    const auto* cluster = findSubViewAs<TCluster>(*this, kModeCluster);
    if (auto* group = findSubViewAs<TControl>(*this, kRatioGroup))
        group->Show(cluster && cluster->GetChosen() == kOtherChoice);
}

void TCroppingMarkWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == kColorButton) {
        RGBColor picked = fCropMarkColor;
        if (pickColor(picked))
            SetCropMarkColor(picked);
    } else if (view && view->GetIdentifier() == kModeCluster) {
        ShowRatioGroup();
    }
    TWindow::DoEvent(eventNumber, source);
}

std::unique_ptr<TWindow> NewCropMarkWindow(const tPreviewPrefStruct& record) {
    registerOutputPanelViewClasses();
    std::unique_ptr<TWindow> window = NewTemplateWindow(kCropMarkViewID);
    auto* cropWindow = dynamic_cast<TCroppingMarkWindow*>(window.get());
    if (!cropWindow)
        return window;
    cropWindow->SetCropMarkColor(record.cropMarkColor);
    if (auto* cluster = findSubViewAs<TCluster>(*window, kModeCluster))
        for (const tModeChoice& mode : kModes)
            if (mode.mode == record.cropMarkMode)
                cluster->SetChosen(mode.choice);
    if (auto* width = findSubViewAs<TFloatText>(*window, fourCC("rat1")))
        width->SetValue(record.cropRatioWidth);
    if (auto* height = findSubViewAs<TFloatText>(*window, fourCC("rat2")))
        height->SetValue(record.cropRatioHeight);
    if (auto* position = findSubViewAs<TPopup>(*window, fourCC("crwh")))
        position->SetChosenItem(record.cropPosition);
    cropWindow->DoEvent(0, findSubViewAs<TCluster>(*window, kModeCluster));
    return window;
}

bool takeCropMarkAnswer(TWindow& window, OSType dismisser, tPreviewPrefStruct& record) {
    if (dismisser != kOK)
        return false;
    if (const auto* width = findSubViewAs<TFloatText>(window, fourCC("rat1")))
        record.cropRatioWidth = width->GetValue();
    if (const auto* height = findSubViewAs<TFloatText>(window, fourCC("rat2")))
        record.cropRatioHeight = height->GetValue();
    if (const auto* cluster = findSubViewAs<TCluster>(window, kModeCluster))
        for (const tModeChoice& mode : kModes)
            if (mode.choice == cluster->GetChosen())
                record.cropMarkMode = mode.mode;
    if (const auto* cropWindow = dynamic_cast<const TCroppingMarkWindow*>(&window))
        record.cropMarkColor = cropWindow->GetCropMarkColor();
    if (const auto* position = findSubViewAs<TPopup>(window, fourCC("crwh")))
        record.cropPosition = position->GetChosenItem();
    return true;
}

std::unique_ptr<TWindow> NewDropPageSettingsWindow(const tPreviewPrefStruct& record) {
    registerOutputPanelViewClasses();
    std::unique_ptr<TWindow> window = NewTemplateWindow(kDropPageSettingsViewID);
    for (const tDropPageSwitch& entry : kDropPageSwitches)
        if (auto* box = findSubViewAs<TCheckBox>(*window, entry.box))
            box->SetOn(record.*entry.word != 0);
    return window;
}

bool takeDropPageSettingsAnswer(TWindow& window, OSType dismisser, tPreviewPrefStruct& record) {
    if (dismisser != kOK)
        return false;
    for (const tDropPageSwitch& entry : kDropPageSwitches)
        if (const auto* box = findSubViewAs<TCheckBox>(window, entry.box))
            record.*entry.word = box->IsOn() ? 1 : 0;
    return true;
}
