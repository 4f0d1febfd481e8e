#pragma once
// The templates of the demo canvases, written by the layout writer as the designer saves them.

#include "demo/DemoCanvases.h"
#include "layout/files/TemplateFile.h"

#include <filesystem>

// The layout of a demo canvas: its page, resolution and one image slot per slot.
tTemplateLayout demoTemplateLayout(const tDemoCanvas& canvas);

// Writes the canvas's template into the templates folder under its template name, unless a
// file of that name is there already (the operator may have changed it). noErr or the writer's
// code.
OSErr writeDemoTemplateIfMissing(const tDemoCanvas& canvas, const std::filesystem::path& templatesFolder);

// The demo's chroma-key template: a studio backdrop of two colours under one keyed slot on a
// 4 x 6 inch portrait page, under the category and name the factory settings name as the default
// chroma-key template.
inline constexpr SInt32 kDemoChromaKeyPageWidth = 288;
inline constexpr SInt32 kDemoChromaKeyPageHeight = 432;
inline constexpr tDemoSlot kDemoChromaKeySlot{18, 18, 414, 270};
inline constexpr RGBColor kDemoChromaKeyBackdrop{0x2200, 0x4400, 0x8800};
inline constexpr RGBColor kDemoChromaKeyFloor{0x8C00, 0x5A00, 0x3200};
tTemplateLayout demoChromaKeyTemplateLayout();

// Writes it into the chroma-key templates folder (its category folder made when missing), unless
// a file of that name is there already. noErr or the failing step's code.
OSErr writeDemoChromaKeyTemplateIfMissing(const std::filesystem::path& chromaKeyTemplatesFolder);
