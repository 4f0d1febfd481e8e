#pragma once
// Work over the customers of a folder of customer images (each image named after its customer,
// each customer with "<customer>.info" beside the images): the customer files made for the
// images of a list, and each customer's last image marked as the yearbook photo. Customer names
// reach file names only through the customer files' one safe-name rule (CustomerOrderFiles.h).

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"

class TVORNFileHandler;

inline constexpr short kCustomerWorkProgressWindow = 9003;

// Makes the missing customer file of every image's customer, image by image under the progress
// window (Stop ends it after the image in hand). With `bringDatesUp` an existing customer file
// older than its image takes the image's modification date. The number of files made.
long createCustomerFilesForList(TVORNFileHandler& handler, bool bringDatesUp);
