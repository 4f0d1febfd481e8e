#pragma once
// The image popup menu of the review window's image views and of the thumbnails: its list and
// file commands for an image of the current sitting. A view offers each choice here first and
// performs itself what is declined (turning, full screen, one to one, side by side, crop marks).
// The menu's texts are the view resources'; only the item numbers are fixed.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <functional>

class TImageFileObject;
class TVORNFileHandler;

enum : short {
    kImageItemMark = 3,
    kImageItemColourBalance = 5,
    kImageItemRotate90 = 7,
    kImageItemRotate180 = 8,
    kImageItemRotate270 = 9,
    kImageItemDefaultRotation = 10,
    kImageItemMoveToTop = 12,
    kImageItemMoveToBottom = 13,
    kImageItemRename = 15,
    kImageItemSaveIntoSitting = 17,
    kImageItemSaveIntoSpecialFolder = 18,
    kImageItemSaveAs = 19,
    kImageItemFullScreen = 21,
    kImageItemFullScreenAtFileSize = 22,
    kImageItemPageZoom1 = 23,
    kImageItemPageZoom2 = 24,
    kImageItemOneToOne = 25,
    kImageItemSideBySide = 26,
    kImageItemSideBySideAlso = 27,
    kImageItemCropMarks = 29,
    kImageItemRemove = 31,
    kImageItemTrash = 33,
    kImageItemDelete = 35,
    kImageItemImageEditor = 37,
    kImageItemGroupPhoto = 39,
    kImageItemYearbook = 40,
};

// Performs the item for the image at `position` (1-based) of the current input handler's list:
// true when it was taken here (also when the image or the list is missing), false when the view
// should handle it: a view's own item, an unknown one, or a position outside the list.
bool DoImagePopupMenuChoice(short item, long position);

// Starts the outside image editor on a file; the program's is myJumpToImageEditorWithFile.
using tImageEditorStart = std::function<OSErr(const FSSpec&)>;
extern vorn::Installed<tImageEditorStart> gImageEditorStart;

// Gives the image editor a copy of the image's file beside it (a Kodak Pro raw file converted by
// an all-files handler): the image's property record goes with the copy, turned back to 0 since
// the editor shows the file as it is. The original is never changed. False when no copy was made
// (the editor is then not started).
bool convertFileAndJump2ImageEditor(TVORNFileHandler& handler, TImageFileObject& image);
