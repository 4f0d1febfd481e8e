#pragma once
// Files of a sitting on disk for the record, customer and barcode tests: the file-copy fixture's
// temporary tree, directory index and recorded messages, and a guard that puts a global setting
// back when the test ends.

#include "utilities/copying/FileCopyFixture.h"

#include <utility>

template <typename T> class ScopedSetting {
public:
    ScopedSetting(T& setting, T value) : fSetting(setting), fSaved(std::exchange(setting, value)) {}
    ~ScopedSetting() { fSetting = fSaved; }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    T& fSetting;
    T fSaved;
};

inline std::vector<unsigned char> fileBytes(const std::filesystem::path& path) {
    const std::string text = readFileText(path);
    return {text.begin(), text.end()};
}
