#include "spooler/drawing/SpoolerImageKeying.h"

#include "imaging/ImageCache.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/ChromaKeyPreview.h"
#include "layout/objects/ImageObject.h"
#include "spooler/drawing/SpoolerImageFilter.h"
#include "spooler/drawing/SpoolerImageJobSettings.h"
#include "spooler/drawing/SpoolerImagePicture.h"
#include "spooler/drawing/SpoolerKeying.h"
#include "spooler/drawing/SpoolerObjectDrawing.h"
#include "spooler/view/BGPrintView.h"

using vorn::tOwnedOffscreen;

namespace {

bool isEmptyMask(const tJunkMaskStructure& m) { return Rect{m.top, m.left, m.bottom, m.right}.isEmpty(); }

bool keysAPicture(const TImageObject& slot) {
    const std::string_view name = slot.fImageFSSpec.name.text();
    return slot.fComposite && !name.empty() && name != kNoFileImageName;
}

const TImageObject* firstKeyedSlot(const tJobObjectList& list) {
    for (const tJobObject& entry : list) {
        if (auto* slot = dynamic_cast<const TImageObject*>(entry.object.get()); slot && keysAPicture(*slot))
            return slot;
        if (const TImageObject* inNode = firstKeyedSlot(entry.nodeObjects))
            return inNode;
    }
    return nullptr;
}

// The page's alpha is cleared by its first keyed slot only, so that later slots add their
// mattes to the earlier ones. A slot outside the job's lists counts as first.
bool clearsPageAlpha(const TImageObject& slot, const TBGPrintView& view) {
    const tSpoolerJob* job = view.Job();
    if (!job)
        return true;
    const TImageObject* first = firstKeyedSlot(view.IsDrawingSubJob() ? job->file.subJobObjects : job->file.objects);
    return !first || first == &slot;
}

} // namespace

bool spoolerKeySlotOverPage(TImageObject& slot, const TBGPrintView& view, GWorldPtr src, GWorldPtr page,
                            const Rect& srcRect, const Rect& destRect, short filter, bool cancelable,
                            const tSpoolerMaskPlacement& mask) {
    tChromaKeySettings settings;
    if (!spoolerSlotKeyingSettings(slot, &settings))
        return spoolerDrawFailed(fourCC("imag"), "it is keyed without readable chroma-key settings");
    const Rect keyRect{0, 0, SInt16(destRect.height()), SInt16(destRect.width())};
    tOwnedOffscreen foreground(myNewGWorld(&keyRect));
    tOwnedOffscreen background(myNewGWorld(&keyRect));
    tOwnedOffscreen output(myNewGWorld(&keyRect));
    if (!foreground || !background || !output)
        return spoolerDrawFailed(fourCC("imag"), "not enough memory for its chroma-key offscreens");
    if (!spoolerDrawWithFilter(src, srcRect, foreground.get(), keyRect, filter, cancelable))
        return false;
    if (!myCopyBits(page, background.get(), &destRect, &keyRect, srcCopy, nullptr))
        return false;

    const bool alphaSwitch = spoolerAlphaSwitch(view);
    if (alphaSwitch && clearsPageAlpha(slot, view) && !mySetGworldAlphaChannelToByteValue(page, 0))
        return false;
    const bool selection = !isEmptyMask(settings.selectionMasks[1]);
    GWorldPtr fg = foreground.release();
    GWorldPtr bg = background.release();
    const bool keyed = doNewChromaKeyingEx(fg, bg, output.get(), &settings, alphaSwitch, selection, mask.source,
                                           mask.sourceRect, keyRect, mask.angle);
    // What the keying did not take over is ours to release.
    myDisposeGWorld(fg);
    myDisposeGWorld(bg);
    DisposeCurrentImageGWorldPtr();
    if (!keyed)
        return false;
    // The copy replaces the page's alpha under the slot: earlier mattes are first taken into
    // the output's, so that the page keeps them.
    if (alphaSwitch && !orAlphaChannel(page, destRect, output.get(), keyRect))
        return false;
    return myCopyBits(output.get(), page, &keyRect, &destRect, srcCopy, nullptr);
}

bool spoolerKeySlotAtFreeAngle(TImageObject& slot, const TBGPrintView& view, GWorldPtr picture, GWorldPtr page,
                               const Rect& srcRect, const Rect& destRect, short filter) {
    tChromaKeySettings settings;
    if (!spoolerSlotKeyingSettings(slot, &settings))
        return spoolerDrawFailed(fourCC("imag"), "it is keyed without readable chroma-key settings");
    tOwnedOffscreen angled(myNewColoredGWorld(&destRect, keyColourOf(settings.parameters)));
    if (!angled || !slot.DrawImageWithAngle(picture, angled.get(), srcRect, destRect))
        return spoolerDrawFailed(fourCC("imag"), "not enough memory for its free-angle chroma-key offscreen");
    const tSpoolerMaskPlacement mask{picture, srcRect, slot.FreeAngleTurn()};
    return spoolerKeySlotOverPage(slot, view, angled.get(), page, destRect, destRect, filter, false, mask);
}
