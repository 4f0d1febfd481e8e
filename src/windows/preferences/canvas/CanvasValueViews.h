#pragma once
// What the canvas panel and the canvas edit window show alike: the print values of a canvas in
// the views 'dpi ', 'prnt', 'page', 'rpea', 'mirr', 'colr', 'view' (holding 'minm'), 'cpia' and
// 'otph', and the template line 'file'. A missing view is skipped; a missing toning box reads as
// off.

#include "platform/files/FileTypes.h"
#include "platform/framework/Views.h"
#include "platform/toolbox/FourCharCode.h"
#include "settings/CanvasModel.h"

#include <string>

inline constexpr OSType kResolutionView = fourCC("dpi ");
inline constexpr OSType kImageSourceView = fourCC("prnt");
inline constexpr OSType kPageView = fourCC("page");
inline constexpr OSType kWrapAroundView = fourCC("rpea");
inline constexpr OSType kMirrorView = fourCC("mirr");
inline constexpr OSType kGreysView = fourCC("colr");
inline constexpr OSType kMarkedImagesGroup = fourCC("view");
inline constexpr OSType kMinimumMarkedView = fourCC("minm");
inline constexpr OSType kSepiaView = fourCC("cpia");
inline constexpr OSType kOldTimeView = fourCC("otph");
inline constexpr OSType kTemplateLineView = fourCC("file");

// The image sources of the 'prnt' popup.
inline constexpr SInt16 kMarkedImagesSource = 2;
inline constexpr SInt16 kAllImagesSource = 3;

inline constexpr const char* kNoTemplateLinkedText = "< Please Link A Template Definition >";

// Shows the canvas's print values.
void showCanvasPrintValues(TView& root, const tNewCanvasSizesVersion14& canvas);
// Takes the views' print values into the canvas. The minimum of marked images only when the
// marked images are the source; a number field that does not hold a valid number leaves its
// value as it was. The layout code changes only as the toning boxes ask (CanvasToning.h).
void takeCanvasPrintValues(TView& root, tNewCanvasSizesVersion14& canvas);
// The marked-images group for source 2, the wrap-around box for source 3.
void showImageSourceViews(TView& root, SInt16 imageSource);

// The template's name when it is a file of the templates folder, else the request to link one.
// The reference is moved into the templates folder first, as every look-up of a template does.
std::string templateLineText(FSSpec& templateFile);
void showTemplateLine(TView& root, FSSpec& templateFile);

// The canvas's template reference and back.
FSSpec canvasTemplateSpec(const tNewCanvasSizesVersion14& canvas);
void setCanvasTemplateSpec(tNewCanvasSizesVersion14& canvas, const FSSpec& templateFile);

// Shows or hides any view (a control or a group).
void showView(TView* view, bool shown);
