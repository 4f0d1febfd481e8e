/*
 * Builds template layouts in memory from the demo canvases and from one fixed chroma-key design,
 * and saves a layout only where its folder has no file of that name yet. Both writers hand a
 * folder, a name and a layout-building function to a shared helper, which looks the name up first
 * and builds the layout only when it is about to save. Page and slot geometry is given in points,
 * 72 to the inch, and goes into the layout objects as Fixed values.
 */
#include "demo/DemoTemplates.h"

#include "demo/DemoFiles.h"
#include "layout/files/LayoutVersions.h"
#include "layout/files/TemplateSaving.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/LayoutGeometry.h"
#include "layout/objects/PageObjects.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "platform/toolbox/ResultCodes.h"

#include <functional>
#include <string_view>

tTemplateLayout demoTemplateLayout(const tDemoCanvas& canvas) {
    tTemplateLayout layout;
    layout.layoutType = kTemplateFileType;
    layout.pageWidth = canvas.pageWidth;
    layout.pageHeight = canvas.pageHeight;
    // 72 points make an inch, so a page 288 points wide gives 4.0 here.
    layout.inchWidth = float(canvas.pageWidth / 72.0);
    layout.inchHeight = float(canvas.pageHeight / 72.0);
    layout.resolution = kDemoResolution;
    for (const tDemoSlot& slot : canvas.imageSlots)
        layout.objects.push_back(TImageObject::New(CLongRect_AC{IntToFixed(slot.top), IntToFixed(slot.left),
                                                                IntToFixed(slot.bottom), IntToFixed(slot.right)}));
    return layout;
}

namespace {

// The slot fills its place, cropping the picture's sides.
constexpr SInt16 kDemoCropToFill = 1;

CLongRect_AC pointsRect(SInt32 top, SInt32 left, SInt32 bottom, SInt32 right) {
    return CLongRect_AC{IntToFixed(top), IntToFixed(left), IntToFixed(bottom), IntToFixed(right)};
}

// Saves only when the lookup answers fnfErr. A file already there counts as success and is not
// touched, and any other code goes back to the caller before `made` is called.
OSErr writeLayoutIfMissing(const std::filesystem::path& folder, std::string_view name,
                           const std::function<tTemplateLayout()>& made) {
    FSSpec file;
    const OSErr found = specInFolder(folder, name, &file);
    if (found == noErr)
        return noErr;
    if (found != fnfErr)
        return found;
    tTemplateLayout layout = made();
    // Titled, so that the save does not offer the output canvases panel: the settings file
    // carries the canvases already.
    layout.untitled = false;
    layout.version = kNewLayoutVersion;
    bool changed = true;
    return doSave(layout, changed, file, nullptr);
}

} // namespace

OSErr writeDemoTemplateIfMissing(const tDemoCanvas& canvas, const std::filesystem::path& templatesFolder) {
    // Capturing the canvas by reference is enough, because the helper calls the function before it
    // returns and does not keep it.
    return writeLayoutIfMissing(templatesFolder, canvas.templateName, [&canvas] { return demoTemplateLayout(canvas); });
}

tTemplateLayout demoChromaKeyTemplateLayout() {
    tTemplateLayout layout;
    layout.layoutType = kChromaKeyTemplateFileType;
    layout.pageWidth = kDemoChromaKeyPageWidth;
    layout.pageHeight = kDemoChromaKeyPageHeight;
    layout.inchWidth = float(kDemoChromaKeyPageWidth / 72.0);
    layout.inchHeight = float(kDemoChromaKeyPageHeight / 72.0);
    layout.resolution = kDemoResolution;
    // The backdrop first, the floor over its lower third, the keyed slot over both.
    auto backdrop = TBackColorObject::New(pointsRect(0, 0, kDemoChromaKeyPageHeight, kDemoChromaKeyPageWidth));
    backdrop->fColor = kDemoChromaKeyBackdrop;
    layout.objects.push_back(std::move(backdrop));
    // 432 * 2 / 3 is 288, so the floor covers the rows from 288 to 432 over the full width.
    auto floor = TBackColorObject::New(
        pointsRect(kDemoChromaKeyPageHeight * 2 / 3, 0, kDemoChromaKeyPageHeight, kDemoChromaKeyPageWidth));
    floor->fColor = kDemoChromaKeyFloor;
    layout.objects.push_back(std::move(floor));
    const tDemoSlot& slot = kDemoChromaKeySlot;
    auto keyed = TImageObject::New(pointsRect(slot.top, slot.left, slot.bottom, slot.right));
    keyed->fComposite = true;
    keyed->fResizeMode = kDemoCropToFill;
    layout.objects.push_back(std::move(keyed));
    return layout;
}

// The category folder has to exist before the shared helper looks the name up and saves in it, so
// a failure to make it ends the call.
OSErr writeDemoChromaKeyTemplateIfMissing(const std::filesystem::path& chromaKeyTemplatesFolder) {
    const std::filesystem::path category = chromaKeyTemplatesFolder / kDefaultChromaKeyFolderName;
    if (const OSErr made = makeFolderIfMissing(category); made != noErr)
        return made;
    return writeLayoutIfMissing(category, kDefaultChromaKeyTemplateName, demoChromaKeyTemplateLayout);
}
