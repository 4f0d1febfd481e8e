#pragma once
// The student order files answer what an image asks about its order (sittings/ImageOrderFiles.h):
// the station's wiring installs one, so that a rename takes the order file with its image and an
// image with an order is marked as it is read.

#include "sittings/ImageOrderFiles.h"

#include <filesystem>

// True when the image's order file orders one of the packages defined now (at most 50).
bool doesImageHaveOrders(const std::filesystem::path& image);

class TImageOrderAnswers final : public MImageOrderFiles {
public:
    bool DoesStudentHaveOrders(const FSSpec& image) override;
    bool DoesStudentOrderFileExist(FSSpec& spec) override;
};
