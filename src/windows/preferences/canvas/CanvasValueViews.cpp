/*
 * Moves a canvas's print values between its record and the views under whatever root view the
 * caller passes. showCanvasPrintValues and takeCanvasPrintValues are counterparts, so a value
 * added to one normally needs the other too. Views are found by identifier and may be missing from
 * a window. The template reference travels separately, as a file spec.
 */
#include "windows/preferences/canvas/CanvasValueViews.h"

#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "settings/CanvasToning.h"
#include "utilities/files/FileExistence.h"

#include <algorithm>

namespace {

// Pages offered at least; a template with more pages still shows its own.
constexpr SInt16 kOfferedPages = 10;

void setChecked(TView& root, OSType identifier, bool on) {
    if (auto* box = findSubViewAs<TCheckBox>(root, identifier))
        box->SetOn(on);
}

// Callers pass the canvas's present value as `whenMissing` where a window without the box should
// leave that value alone.
bool isChecked(TView& root, OSType identifier, bool whenMissing) {
    auto* box = findSubViewAs<TCheckBox>(root, identifier);
    return box ? box->IsOn() : whenMissing;
}

void setNumber(TView& root, OSType identifier, SInt16 value) {
    if (auto* field = findSubViewAs<TCheckNumberText>(root, identifier))
        field->SetText(std::to_string(value));
}

// The field's number when it holds a valid one, else `keep`.
SInt16 takeNumber(TView& root, OSType identifier, SInt16 keep) {
    auto* field = findSubViewAs<TCheckNumberText>(root, identifier);
    if (!field || field->GetValidationError() != 0)
        return keep;
    // Clamped before narrowing, so 40000 becomes 32767 instead of wrapping to a negative number.
    return SInt16(std::clamp<long>(field->GetValue(), -32768, 32767));
}

// Page index 3 gives the usual ten items, index 12 gives thirteen. The texts depend on the count
// alone, so a popup that already has the right count is left as it is.
void fillPagePopup(TPopup& pages, SInt16 pageIndex) {
    const SInt16 count = std::max<SInt16>(kOfferedPages, SInt16(pageIndex + 1));
    if (pages.CountItems() == count)
        return;
    std::vector<std::string> items;
    for (SInt16 page = 1; page <= count; ++page)
        items.push_back("Page " + std::to_string(page));
    setPopupItems(pages, items);
}

} // namespace

// Accepts null, so the result of FindSubView can be passed without a check.
void showView(TView* view, bool shown) {
    if (QWidget* widget = view ? widgetOf(*view) : nullptr)
        widget->setVisible(shown);
}

// A source that is neither of the two hides both views.
void showImageSourceViews(TView& root, SInt16 imageSource) {
    showView(root.FindSubView(kMarkedImagesGroup), imageSource == kMarkedImagesSource);
    showView(root.FindSubView(kWrapAroundView), imageSource == kAllImagesSource);
}

void showCanvasPrintValues(TView& root, const tNewCanvasSizesVersion14& canvas) {
    setNumber(root, kResolutionView, canvas.resolution);
    if (auto* source = findSubViewAs<TPopup>(root, kImageSourceView))
        source->SetChosenItem(canvas.imageSource);
    if (auto* pages = findSubViewAs<TPopup>(root, kPageView)) {
        // Filled first so that the item to choose exists. The index counts from 0 and items from
        // 1, so index 0 chooses item 1; a negative index is raised to 0 for the filling only.
        fillPagePopup(*pages, std::max<SInt16>(canvas.pageIndex, 0));
        pages->SetChosenItem(SInt16(canvas.pageIndex + 1));
    }
    setChecked(root, kWrapAroundView, canvas.wrapAround != 0);
    setChecked(root, kMirrorView, canvas.mirror != 0);
    // The box means greys, the inverse of the colour flag: it is on when color is 0.
    setChecked(root, kGreysView, canvas.color == 0);
    setNumber(root, kMinimumMarkedView, canvas.minimumMarkedImages);
    showImageSourceViews(root, canvas.imageSource);
    setChecked(root, kSepiaView, isSepiaToned(canvas.layoutCode));
    setChecked(root, kOldTimeView, isOldTimeToned(canvas.layoutCode));
}

void takeCanvasPrintValues(TView& root, tNewCanvasSizesVersion14& canvas) {
    canvas.resolution = takeNumber(root, kResolutionView, canvas.resolution);
    auto* source = findSubViewAs<TPopup>(root, kImageSourceView);
    // An item below 1 means nothing is chosen, and the canvas keeps its source.
    if (source && source->GetChosenItem() >= 1) {
        canvas.imageSource = source->GetChosenItem();
        // Tests the source just taken. Under any other source the marked-images group is hidden,
        // so the stored minimum is kept and its field is not read.
        if (canvas.imageSource == kMarkedImagesSource)
            canvas.minimumMarkedImages = takeNumber(root, kMinimumMarkedView, canvas.minimumMarkedImages);
    }
    if (auto* pages = findSubViewAs<TPopup>(root, kPageView); pages && pages->GetChosenItem() >= 1)
        canvas.pageIndex = SInt16(pages->GetChosenItem() - 1);
    canvas.wrapAround = isChecked(root, kWrapAroundView, canvas.wrapAround != 0) ? 1 : 0;
    canvas.mirror = isChecked(root, kMirrorView, canvas.mirror != 0) ? 1 : 0;
    // Inverted twice: without the box, color 0 gives true and is stored as 0 again, and any other
    // value is stored as 1.
    canvas.color = isChecked(root, kGreysView, canvas.color == 0) ? 0 : 1;
    // A missing toning box counts as off here; it does not fall back to the canvas's present
    // toning as the boxes above do.
    canvas.layoutCode = layoutCodeWithToning(canvas.layoutCode, isChecked(root, kSepiaView, false),
                                             isChecked(root, kOldTimeView, false));
}

FSSpec canvasTemplateSpec(const tNewCanvasSizesVersion14& canvas) {
    FSSpec spec;
    spec.vRefNum = canvas.templateVolume;
    spec.parID = canvas.templateFolderID;
    spec.name = canvas.templateFileName;
    return spec;
}

void setCanvasTemplateSpec(tNewCanvasSizesVersion14& canvas, const FSSpec& templateFile) {
    canvas.templateVolume = templateFile.vRefNum;
    canvas.templateFolderID = templateFile.parID;
    canvas.templateFileName = templateFile.name;
}

// The lookup runs before the name is read, so the line shows the name as the lookup leaves it in
// the caller's spec.
std::string templateLineText(FSSpec& templateFile) {
    return IsExistingTemplateFile(&templateFile) ? templateFile.name.toUtf8() : kNoTemplateLinkedText;
}

void showTemplateLine(TView& root, FSSpec& templateFile) {
    if (auto* line = findSubViewAs<TStaticText>(root, kTemplateLineView))
        line->SetText(templateLineText(templateFile));
}
