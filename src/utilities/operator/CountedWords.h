#pragma once
// Counts in the operator's messages: "1 image", "3 images".

#include <string>

inline std::string imagesWord(long count) { return count == 1 ? "image" : "images"; }
inline std::string countedImages(long count) { return std::to_string(count) + " " + imagesWord(count); }
