/*
 * Gives the Kodak family handlers that the installed maker builds, or an empty list when no maker
 * is installed.
 */
#include "capture/KodakFamilyHandler.h"

#include "capture/KodakFamilyMaker.h"

vorn::Installed<tKodakFamilyMaker> gKodakFamilyMaker;

std::vector<std::unique_ptr<MKodakFamilyHandler>> makeKodakFamilyHandlers() {
    const tKodakFamilyMaker maker = gKodakFamilyMaker.get();
    return maker ? maker() : std::vector<std::unique_ptr<MKodakFamilyHandler>>{};
}
