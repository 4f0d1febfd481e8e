#pragma once
// A sitting's image list by name for the queue tests.

#include "school/SessionQueue.h"

#include <string>
#include <vector>

class CNamedImages final : public MSessionImages {
public:
    explicit CNamedImages(std::vector<std::string> names) : fNames(std::move(names)) {}
    long NumberOfImages() const override { return long(fNames.size()); }
    std::string ImageFileName(long n) const override { return IsValidImage(n) ? fNames[std::size_t(n - 1)] : ""; }

private:
    std::vector<std::string> fNames;
};
