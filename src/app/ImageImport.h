#pragma once
// The import of the utilities window: images chosen from a card, a disk or any folder are
// gathered into the current input handler's list, then copied together into a new folder of the
// main images folder, which then holds them as a sitting folder does.

#include <string>
#include <vector>

enum class tImportResult { imported, noImages, badName, folderExists, failed };

// Adds the chosen files, and the images of chosen folders, to the input handler's list.
void addImagesToImport(const std::vector<std::string>& paths);
// The names of the images gathered so far, in list order.
std::vector<std::string> imagesToImport();
// Copies the gathered images into a new folder `folderName` of the main images folder and empties
// the list. The operator is told why nothing was imported: no images, a name that is empty, too
// long (over 31 characters) or holds a separator, a folder of that name there already, or a copy
// that failed (the folder keeps the copies made; the list stays).
tImportResult importImagesIntoNewFolder(const std::string& folderName);
// Forgets the gathered images.
void clearImagesToImport();
