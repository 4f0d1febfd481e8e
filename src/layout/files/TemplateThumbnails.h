#pragma once
// The pictures of a layout that the canvas chooser and the file lists show. A template ('tmpl')
// carries a thumbnail: 'PICT' 1000 "Thumbnail" in its resource fork, an 80 x 80 picture of the
// page drawn at 72 pixels per inch and scaled, proportions kept, into the largest rectangle that
// fits, centred, white around it. A chroma-key template ('tmp2') carries the same page, fitted
// into 160 x 160, as its file preview, and the has-custom-icon Finder flag. Node definitions
// carry neither.

#include "layout/files/TemplateFile.h"
#include "platform/graphics/Pictures.h"

#include <filesystem>

inline constexpr SInt16 kTemplateThumbnailID = 1000;
inline constexpr const char* kTemplateThumbnailName = "Thumbnail";
inline constexpr short kTemplateThumbnailSide = 80;
inline constexpr short kChromaKeyPreviewSide = 160;
// Pages beyond this many points a side get no thumbnail: no real print is that large, and the
// 72-pixel page would cost more memory than a picture of 80 pixels is worth.
inline constexpr SInt32 kLargestThumbnailPageSide = 14400;

// The page drawn at 72 pixels per inch (lround of 72 x its inch size), every object in list
// order through its thumbnail drawing, on white. The objects' inch fields are brought up to date
// first. Null when the page has no area or exceeds kLargestThumbnailPageSide, or when no
// offscreen can be had. The caller owns the offscreen.
GWorldPtr drawLayoutForThumbnail(tTemplateLayout& layout);
// The page drawn the same way at `resolution` pixels per inch (the designer's page at its zoom,
// sharp however far it is enlarged), its size taken from the page's points, with the sample
// pictures of the image slots (which thumbnails leave out); null when a side would pass 32767
// pixels.
GWorldPtr drawLayoutForDesigner(tTemplateLayout& layout, short resolution);
// The same for a template file; a missing file shows entry 3 of list 4600, a file that is not
// a template the template reader's message; both give null.
GWorldPtr drawTemplateFileForThumbnail(const FSSpec& file);

// The page scaled into a `side` x `side` frame as the template thumbnail has it; null for a null
// or empty page. The caller owns the picture.
PicHandle makeFramedThumbnail(GWorldPtr page, short side);
// The page scaled to its largest rectangle inside `side` x `side`, as a picture of that size
// (the chroma-key preview); null for a null or empty page.
PicHandle makeFittedPreview(GWorldPtr page, short side);

// Draws the layout and stores what its type carries into `file` (which must exist): the
// thumbnail of a template, the preview and custom-icon flag of a chroma-key template; a node
// definition is left alone (noErr). A page that cannot be drawn is left out (noErr: the template
// itself is sound); paramErr for a type that is none of the three; else the code of the store.
OSErr storeLayoutPictures(tTemplateLayout& layout, const std::filesystem::path& file);

// Draws the template file and stores its thumbnail, replacing the one before.
OSErr createThumbnail4TemplateFile(const FSSpec& file);
// Draws a template or chroma-key template file and stores its preview with the custom-icon
// flag (the file's other Finder flags kept). Files of other types are left alone (noErr).
OSErr createThumbnail4CKTemplateFile(const FSSpec& file);

// The thumbnail of the template of that name in the templates folder; null when the file cannot
// be opened or has none. The caller owns the picture.
PicHandle getThumbnailFromTemplateFile(FSSpec spec);
