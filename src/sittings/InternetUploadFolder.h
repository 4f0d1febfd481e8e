#pragma once
// JPEG copies of a list's images in the internet upload folder, one subfolder per sitting, for
// the outside upload process. A JPEG already the right size is copied; anything else is read at
// full size through the input handler, cut to the upload size when the settings ask, and written
// as JPEG. The subfolder is named after the folder holding the image (1 to 31 characters), or the
// custom sitting folder name.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"

class TVORNFileHandler;

enum : short {
    kUploadFolderHoldsFilesAlert = 1049, // ^0 the subfolder; 1 goes on, 2 stops, 3 keeps the files there
    kStopUploadAlert = 1050,             // item 1 stops
    kUploadProgressWindow = 9013,
};

// The upload folder of the settings in the folder form (its own id in the directory field);
// false when it cannot be found.
bool findInternetUploadFolder(FSSpec& folder);

// Writes image `position` of the handler's list; false when the run must end: the operator ended
// it (alert 1049, item 2) or the upload folder cannot be found (told). An image that could not
// be written is told and the run goes on.
bool SaveFileToInternetUploadFolder(TVORNFileHandler& handler, short position);
// Writes every image of the list under progress window 9013; Stop or Pause asks alert 1050.
// Without an upload folder the operator is told and nothing is written.
void SaveAllToInternetUploadFolder(TVORNFileHandler& handler);
