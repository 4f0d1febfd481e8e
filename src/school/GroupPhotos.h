#pragma once
// The group photos of a sitting, shown one after the other before its orders print when the
// printing settings ask ('grou'): the files "GROUP PHOTO 1" to "GROUP PHOTO 10" in the folder of
// the sitting's first image, each found by the beginning of its name (any extension, letter case
// aside). The station's window shows them (windows/school/, installed by vorn-x's wiring); headless
// nothing is shown and the printing goes on.

#include "platform/toolbox/Installed.h"

#include <filesystem>
#include <string>
#include <vector>

inline constexpr short kGroupPhotoCount = 10;

struct tGroupPhoto {
    std::string title; // "GROUP PHOTO n"
    std::filesystem::path file;
};

// The group photos the folder holds, in number order. "GROUP PHOTO 1" never takes the file of
// "GROUP PHOTO 10".
std::vector<tGroupPhoto> groupPhotosIn(const std::filesystem::path& folder);

// Shows the photos in turn; false when the operator cancelled (nothing is to print).
using tShowGroupPhotos = bool (*)(const std::vector<tGroupPhoto>& photos);
extern vorn::Installed<tShowGroupPhotos> gShowGroupPhotos;

// Before print all orders: with the setting on, the group photos of the first image's folder are
// shown; false when the operator cancelled. True at once without photos or with the setting off.
bool showGroupPhotosBeforeOrders(const std::filesystem::path& firstImage);
