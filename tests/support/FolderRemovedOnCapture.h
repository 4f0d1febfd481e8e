#pragma once
// The camera's software taking its hot folder away while the station takes a capture from it:
// watching the sitting's image list, it removes the folder, with what it holds, as the first
// image comes in, between the poll's look at the folder and its next listing.

#include "platform/framework/Dependencies.h"
#include "sittings/ChangeCodes.h"

#include <filesystem>
#include <utility>

namespace vorn::test {

class CFolderRemovedOnCapture final : public MDependent_AC {
public:
    explicit CFolderRemovedOnCapture(std::filesystem::path folder) : fFolder(std::move(folder)) {}
    void DoUpdate(long change, MDependable_AC*, void*) override {
        if (change != cImageAdded || fFolder.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(fFolder, ignored);
        fFolder.clear();
    }
    // Whether it has taken the folder away.
    bool Done() const { return fFolder.empty(); }

private:
    std::filesystem::path fFolder;
};

} // namespace vorn::test
