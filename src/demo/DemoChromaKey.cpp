#include "demo/DemoChromaKey.h"

#include "chromakey/KeyerManager.h"
#include "demo/DemoPictures.h"
#include "imaging/OwnedOffscreen.h"

#include <memory>

namespace {

// The picture is painted small: the backdrop's colours do not depend on its size.
constexpr short kKeyPictureWidth = 300, kKeyPictureHeight = 200;

} // namespace

bool makeDemoGreenScreenKey(tChromaKeySettings* settings) {
    if (!settings)
        return false;
    vorn::tOwnedOffscreen foreground(paintDemoPicture(kDemoGreenScreenSample, kKeyPictureWidth, kKeyPictureHeight));
    vorn::tOwnedOffscreen background(paintDemoPicture(1, kKeyPictureWidth, kKeyPictureHeight));
    if (!foreground || !background)
        return false;
    auto manager = std::make_unique<TKeyerMgr2>();
    manager->SetFGGWorldPtr(foreground.get());
    manager->SetBGGWorldPtr(background.get());
    if (manager->Initialize() != 0)
        return false;
    manager->SetOperationMode(kKeySelectBackground);
    // The backdrop beside the person, from the top down to above the label, on both sides: its
    // light falls off downwards, so the samples span the whole of it.
    for (int row = 1; row <= 8; ++row)
        for (const int column :
             {kKeyPictureWidth / 20, kKeyPictureWidth / 8, kKeyPictureWidth * 7 / 8, kKeyPictureWidth * 19 / 20})
            if (!manager->Reshape(SInt16(column), SInt16(kKeyPictureHeight * row / 10), true))
                return false;
    *settings = tChromaKeySettings{};
    settings->parameters = *manager->GetParameters();
    return true;
}
