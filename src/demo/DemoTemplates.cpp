#include "demo/DemoTemplates.h"

#include "demo/DemoFiles.h"
#include "layout/files/LayoutVersions.h"
#include "layout/files/TemplateSaving.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/LayoutGeometry.h"
#include "platform/toolbox/ResultCodes.h"

tTemplateLayout demoTemplateLayout(const tDemoCanvas& canvas) {
    tTemplateLayout layout;
    layout.layoutType = kTemplateFileType;
    layout.pageWidth = canvas.pageWidth;
    layout.pageHeight = canvas.pageHeight;
    layout.inchWidth = float(canvas.pageWidth / 72.0);
    layout.inchHeight = float(canvas.pageHeight / 72.0);
    layout.resolution = kDemoResolution;
    for (const tDemoSlot& slot : canvas.imageSlots)
        layout.objects.push_back(TImageObject::New(CLongRect_AC{IntToFixed(slot.top), IntToFixed(slot.left),
                                                                IntToFixed(slot.bottom), IntToFixed(slot.right)}));
    return layout;
}

OSErr writeDemoTemplateIfMissing(const tDemoCanvas& canvas, const std::filesystem::path& templatesFolder) {
    FSSpec file;
    const OSErr found = specInFolder(templatesFolder, canvas.templateName, &file);
    if (found == noErr)
        return noErr;
    if (found != fnfErr)
        return found;
    tTemplateLayout layout = demoTemplateLayout(canvas);
    // Titled, so that the save does not offer the output canvases panel: the settings file
    // carries the canvases already.
    layout.untitled = false;
    layout.version = kNewLayoutVersion;
    bool changed = true;
    return doSave(layout, changed, file, nullptr);
}
