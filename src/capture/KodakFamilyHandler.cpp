#include "capture/KodakFamilyHandler.h"

namespace {

KodakFamilyFactory& installedFactory() {
    static KodakFamilyFactory factory;
    return factory;
}

} // namespace

KodakFamilyFactory setKodakFamilyFactory(KodakFamilyFactory factory) {
    KodakFamilyFactory before = std::move(installedFactory());
    installedFactory() = std::move(factory);
    return before;
}

std::vector<std::unique_ptr<MKodakFamilyHandler>> makeKodakFamilyHandlers() {
    const KodakFamilyFactory& factory = installedFactory();
    return factory ? factory() : std::vector<std::unique_ptr<MKodakFamilyHandler>>();
}
