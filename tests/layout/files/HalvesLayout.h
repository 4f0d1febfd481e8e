#pragma once
// A layout that draws something recognisable without any picture: its left half red, its right
// half blue, from colour blocks.

#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateFile.h"
#include "layout/objects/PageObjects.h"

#include <memory>

// A colour block over the rectangle in points.
inline std::unique_ptr<TBackColorObject> colourBlock(int top, int left, int bottom, int right, const RGBColor& color) {
    auto object = TBackColorObject::New(pointsRect(top, left, bottom, right));
    object->fColor = color;
    object->SetConstants();
    return object;
}

// A page of width x height points of that layout type, its left half red and its right half blue.
inline tTemplateLayout halvesLayout(int width, int height, OSType type = kTemplateFileType) {
    tTemplateLayout layout;
    layout.layoutType = type;
    layout.pageWidth = width;
    layout.pageHeight = height;
    layout.inchWidth = float(width / 72.0);
    layout.inchHeight = float(height / 72.0);
    layout.objects.push_back(colourBlock(0, 0, height, width / 2, {65535, 0, 0}));
    layout.objects.push_back(colourBlock(0, width / 2, height, width, {0, 0, 65535}));
    return layout;
}
