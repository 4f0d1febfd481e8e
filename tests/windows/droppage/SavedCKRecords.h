#pragma once
// The chroma-key records the nodes save, kept by image file name instead of written; nothing
// loads.

#include "droppage/DropImageKeying.h"

#include <map>
#include <memory>
#include <string>

class CRecordStore final : public vorn::MDropKeyingStore {
public:
    bool LoadImageRecord(const FSSpec&, tCKImageProperties*) override { return false; }
    OSErr SaveImageRecord(const FSSpec& image, const tCKImageProperties& record) override {
        ++fWrites;
        fImages[std::string(image.name.text())] = std::make_shared<tCKImageProperties>(record);
        return noErr;
    }
    bool LoadSideFile(const FSSpec&, tCKImageProperties*) override { return false; }
    OSErr SaveSideFile(const FSSpec&, const tCKImageProperties&) override { return noErr; }

    int fWrites = 0;
    std::map<std::string, std::shared_ptr<tCKImageProperties>> fImages;
};

