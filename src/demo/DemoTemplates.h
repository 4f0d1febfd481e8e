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
