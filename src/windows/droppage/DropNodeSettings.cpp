/*
 * Moves keying settings between a node, the controls of a tool window and the sitting's other
 * images. bindKeyingTools attaches a window's tools to a node or detaches them;
 * showKeyingRefinements and takeKeyingRefinements are each other's inverse, one filling the
 * controls and the other reading them back. Most of the remaining functions pass a request on to
 * the node or the input handler, and the node's own methods at the end answer the keying tool
 * window through them or through its picture.
 */
#include "windows/droppage/DropNodeSettings.h"

#include "windows/chromakey/ChromaKeyTools.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/ImageFileObject.h"
#include "sittings/SettingsToMany.h"
#include "sittings/VORNFileHandler.h"

#include <algorithm>

namespace {

constexpr OSType kShrinkField = fourCC("shri");
constexpr OSType kInwardBox = fourCC("inwa");
constexpr OSType kDefocusPopup = fourCC("defo");

// Fills `handler` as a side result; it may be set even when no image is returned, so callers use
// it only after testing the image. Position 0 means the node shows no image.
TImageFileObject* imageOf(TDropPreviewImage& node, TVORNFileHandler*& handler) {
    handler = getCurrentInputHandler();
    const short position = node.GetNode().ImagePosition();
    return handler && position > 0 ? handler->GetImage(position) : nullptr;
}

} // namespace

TChromaKeyTools* keyingToolsOf(TWindow& window) { return findSubViewAs<TChromaKeyTools>(window, kKeyViewID); }

bool bindKeyingTools(TWindow& window, TDropPreviewImage* node) {
    TChromaKeyTools* tools = keyingToolsOf(window);
    if (!tools)
        return false;
    // No node gives an empty optional, and a node that is not keyed gives worlds without a
    // manager; both end in the unbinding below.
    const std::optional<tKeyedNodeWorlds> worlds = node ? node->KeyingWorlds() : std::nullopt;
    if (!worlds || !worlds->manager) {
        // Clearing everything keeps the tools from working on with the node they were bound to
        // before.
        tools->SetWorkingEnvironMent(nullptr, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
    tools->SetWorkingEnvironMent(worlds->manager, worlds->foreground, worlds->background, worlds->output, node);
    // The modes are set only after the binding, since they belong to the manager just handed over.
    tools->InitializeModes();
    return true;
}

bool saveAllSettingsToImage(TDropPreviewImage& node) { return node.SaveAllSettingsToImage(); }

void setSettingsAsDefault(TDropPreviewImage& node) { (void)node.SetSettingsAsDefault(); }

void applyShiftZoomToAllImages(TDropPreviewImage& node) {
    TVORNFileHandler* handler = nullptr;
    if (TImageFileObject* image = imageOf(node, handler))
        (void)ApplyShiftZoomSettingsToAllImages(*handler, *image);
}

void applyColourToImages(TDropPreviewImage& node, bool markedOnly) {
    TVORNFileHandler* handler = nullptr;
    if (TImageFileObject* image = imageOf(node, handler))
        (void)ApplyColorAdjustSettingsToAllImages(*handler, *image, markedOnly);
}

// This variant hides the drop tool and all-tools windows and takes the operation mode from the
// keying tool window's key view.
void goToZoomChromaKeyMode(TDropPreviewImage& node) { (void)node.GoToZoomChromaKeyMode2(); }

void takeKeyingRefinements(TDropPreviewImage& node, TWindow& window) {
    // Showing the values taken back in the fields must not take them again.
    static bool taking = false;
    // Setting a control can report a change and lead back here; the inner call returns at once.
    // The guard object clears the flag on every way out, including the early return below.
    if (taking)
        return;
    const struct Taking {
        Taking() { taking = true; }
        ~Taking() { taking = false; }
    } guard;
    SInt16 defocus = 0, inward = 0;
    float shrink = 0;
    // Starting from the node's present values means that a control the window lacks leaves its
    // value unchanged.
    node.GetDefocusValues(&defocus, &inward, &shrink);
    // The shrink is held to 0 through 1 even if the field gives more: 1.7 is taken as 1.0.
    if (const auto* field = findSubViewAs<TFloatText>(window, kShrinkField))
        shrink = float(std::clamp(field->GetValue(), 0.0, 1.0));
    if (const auto* box = findSubViewAs<TCheckBox>(window, kInwardBox))
        inward = box->IsOn() ? 1 : 0;
    // Popup items count from 1 and defocus from 0, so item 3 means 2. With nothing chosen, item 0
    // would give -1, which is raised to 0.
    if (const auto* popup = findSubViewAs<TPopup>(window, kDefocusPopup))
        defocus = SInt16(std::max<short>(0, short(popup->GetChosenItem() - 1)));
    // A keyed node takes them as the defocus dialog's OK gives them: the manager, the node, its
    // record, and the node keyed again, so that the page shows the change.
    if (TChromaKeyTools* tools = keyingToolsOf(window)) {
        // The tools follow their node first, so that the owner and manager tested next are
        // current. Tools that belong to another node must not receive these values, and the node
        // then takes them directly.
        tools->FollowNode();
        if (tools->GetOwnerImage() == &node && tools->GetManager()) {
            tools->ApplyDefocusValues(defocus, inward, shrink);
            return;
        }
    }
    node.SetDefocusValues(defocus, inward, shrink);
}

void showKeyingRefinements(const TDropPreviewImage& node, TWindow& window) {
    SInt16 defocus = 0, inward = 0;
    float shrink = 0;
    node.GetDefocusValues(&defocus, &inward, &shrink);
    if (auto* field = findSubViewAs<TFloatText>(window, kShrinkField)) {
        (void)field->SetFormat("0.00");
        // The limits are set before the value, and are the same ones takeKeyingRefinements clamps
        // to.
        field->SetMin(0.0);
        field->SetMax(1.0);
        (void)field->SetValue(shrink);
    }
    if (auto* box = findSubViewAs<TCheckBox>(window, kInwardBox))
        box->SetOn(inward != 0);
    // The reverse of the step in takeKeyingRefinements: defocus 0 chooses item 1, and 2 chooses
    // item 3.
    if (auto* popup = findSubViewAs<TPopup>(window, kDefocusPopup))
        popup->SetChosenItem(short(defocus + 1));
}

bool saveCKPropertiesWithCKFile(TDropPreviewImage& node, bool ask) { return node.SaveCKPropertiesWithCKFile(ask); }

void saveCKPropertiesToFile(TDropPreviewImage& node) { (void)node.SaveCKPropertiesToFile(); }

// The fixed argument asks for a message when the template has nothing to load.
bool loadCKPropertiesFromTemplateFile(TDropPreviewImage& node) { return node.LoadCKPropertiesFromTemplateFile(true); }

// --- The node as the keying tool window's owner ---

void TDropPreviewImage::ZoomPicture(bool in) { GetPicture().Zoom(in); }

void TDropPreviewImage::ResetPicture() { GetPicture().Reset(); }

void TDropPreviewImage::MakeSettingsDefault() { setSettingsAsDefault(*this); }

void TDropPreviewImage::ApplyShiftAndZoomToAll() { applyShiftZoomToAllImages(*this); }

void TDropPreviewImage::ApplyColourToMany(bool markedOnly) { applyColourToImages(*this, markedOnly); }

// `colour` may be null when only the picture is wanted. The offscreen returned is still the
// picture's own, so the caller must not dispose of it.
GWorldPtr TDropPreviewImage::ColourPicture(myImageColorAdjustInfo* colour) {
    vorn::TDropImagePicture& picture = GetPicture();
    if (!picture.HasPicture())
        return nullptr;
    if (colour)
        picture.GetColorAdjustValues(colour);
    return picture.Preview();
}

// Unlike ColourPicture, this gives up ownership: the caller must dispose of the offscreen.
GWorldPtr TDropPreviewImage::NewUnadjustedPicture() { return GetPicture().GetOriginalPreviewImage().release(); }

void TDropPreviewImage::TakeColour(const myImageColorAdjustInfo& colour) {
    GetPicture().RedrawImageWithNewColorSettings(colour, true);
}
