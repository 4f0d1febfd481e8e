#pragma once
// What the keying tool windows ask of the node they edit beyond its shift, zoom, colour and
// angle: keeping its settings with its image and with the chroma-key template, giving them to
// the other images, its keying refinements and the full-size keying. One place, so that the
// windows stay thin and the node's keying answers every one of these calls.

#include "platform/framework/Views.h"

class TDropPreviewImage;

class TChromaKeyTools;

// The keying tools 'tool' of a tool window, when it has them.
TChromaKeyTools* keyingToolsOf(TWindow& window);
// Binds the window's keying tools to a keyed node (its manager and offscreens) and sets their
// modes afresh; a node that is not keyed, or none, leaves them unbound. False when the window
// has no keying tools or they were unbound.
bool bindKeyingTools(TWindow& window, TDropPreviewImage* node);

// The node's shift, zoom, colour and angle kept with its image; false when nothing was kept.
[[nodiscard]] bool saveAllSettingsToImage(TDropPreviewImage& node);
// The node's settings made the defaults (after the operator's yes).
void setSettingsAsDefault(TDropPreviewImage& node);
// The node's image's shift and zoom, or colour (every image, or the marked ones), to the other
// images of the sitting through the input handler.
void applyShiftZoomToAllImages(TDropPreviewImage& node);
void applyColourToImages(TDropPreviewImage& node, bool markedOnly);
// The node keyed at full size.
void goToZoomChromaKeyMode(TDropPreviewImage& node);
// The window's shrink ('shri'), inward ('inwa') and defocus ('defo') into the node's keying, and
// the node's into the window.
void takeKeyingRefinements(TDropPreviewImage& node, TWindow& window);
void showKeyingRefinements(const TDropPreviewImage& node, TWindow& window);
// The node's settings into the chroma-key template's side file; with `ask`, only after the
// operator's yes and only when they differ from it. False when nothing was written.
[[nodiscard]] bool saveCKPropertiesWithCKFile(TDropPreviewImage& node, bool ask);
// The node's keying properties into its image's record (before a print).
void saveCKPropertiesToFile(TDropPreviewImage& node);
// The template's shift, zoom, colour and angle into the node; false when there were none.
[[nodiscard]] bool loadCKPropertiesFromTemplateFile(TDropPreviewImage& node);
