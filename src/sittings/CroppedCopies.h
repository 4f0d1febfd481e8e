#pragma once
// Copies of the sitting's images as the operator framed them: cut to the crop proportions, the
// crop position, zoom and shift of each image's property record (or the preview settings'
// defaults), turned by its rotation, written as JPEG into "Cropped Files" beside the image
// under the image's base name with ".jpg". A JPEG that needs no framing is copied as it is.
// Each copy is written under a temporary name and renamed into place: a failure leaves no
// partial copy, an older copy of that name stays until the new one is complete, and the source
// is never touched. The handler's rotation is only lent for the read.

#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "sittings/PerImageRecords.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class TImageFileObject;
class TVORNFileHandler;

inline constexpr const char* kCroppedFolderString = "Cropped Files";
inline constexpr short kCroppedCopiesProgressWindow = 9003;

// The framing of one image: its property record when it has one, else the preview settings'
// defaults with the image's own rotation. Shift and zoom are at preview scale.
tImageProperties framingOf(const TImageFileObject& image);

// True when the framing leaves the whole image as it is (whole-image crop, no zoom, no shift,
// no turn).
bool framingKeepsImage(const tImageProperties& framing);

// The framed part of a full-size image (already turned) as a new offscreen of the crop's size:
// zoom and shift are doubled from preview scale. Null for a null image or a failed allocation.
vorn::tOwnedOffscreen frameImage(GWorldPtr full, const tImageProperties& framing);

// The name of a framed copy: the source's base name with ".jpg" (IMG_7.CR2 gives IMG_7.jpg).
std::string croppedCopyName(std::string_view sourceName);

// Frames image `position` of the handler's list into `target`, replacing a file there, and
// gives the copy a property record that says it is framed already. True when written; a
// failure is told.
bool SaveOneAsCropped(TVORNFileHandler& handler, short position, const FSSpec& target);

// A framed copy of every image of the list, each into "Cropped Files" in its own folder, under
// the progress window; Stop ends the run after the image in hand. The number of copies written.
long SaveAsCropped(TVORNFileHandler& handler);

// The name of a chroma-key composite: the source's name up to its last ".", "_", the first five
// characters of the chroma-key template's file name, and ".jpg" (a composite is a JPEG whatever
// the source was); within 63 characters, the source's part giving way.
std::string chromaKeyCompositeName(std::string_view sourceName, std::string_view templateName);

// What the composites need from the review window: the template's file name, the page drawn
// with the image at a list position (null when it yields none; the caller owns it), and the
// copying of what belongs to the source beside the composite (the student order file).
struct tCompositeSource {
    std::string templateName;
    std::function<GWorldPtr(short position)> render;
    std::function<void(const FSSpec& source, const FSSpec& composite)> copyBeside;
};

// The composite of every marked image of the list into `folder`, in list order, under the
// progress window ("Saving For ChromaKey"); Stop ends the run after the image in hand. Each is
// written under a temporary name and renamed over an older one of its name, and carries a
// property record that says it is framed already. An image whose page yields nothing is
// passed over. The number of composites written.
long SaveMarkedFilesAsCK(TVORNFileHandler& handler, const FSSpec& folder, const tCompositeSource& source);

// The image reduced to fit within `size` (height, width), proportions kept; the source image
// is disposed. Null for a null image or a failed allocation.
GWorldPtr CreateResourceThumbNail(GWorldPtr image, Point size);

inline constexpr short kLoadingImagesProgressWindow = 9014;

// Where the thumbnails come from: how many images there are, and each one's name and preview
// (position from 1; the preview belongs to the caller, null when there is none).
struct tThumbnailSource {
    long count = 0;
    std::function<Str255(long position)> name;
    std::function<GWorldPtr(long position)> preview;
};

// The preview of each of the first `count` images reduced to fit `size` and stored as picture
// resource 8000 + position in the fork of `file` (ThumbnailPictureFile.h), under the progress
// window; Stop ends the run and stores what was made. Positions past the last id that 16 bits
// hold are left out; an image without a preview gets no picture. The number of pictures stored;
// 0 when the fork could not be written (told).
long LoadImagesIntoResourceFile(const tThumbnailSource& source, const std::filesystem::path& file, Point size,
                                long count);
// The same for the images of the handler's list, each made current for its preview.
long LoadImagesIntoResourceFile(TVORNFileHandler& handler, const std::filesystem::path& file, Point size, long count);
