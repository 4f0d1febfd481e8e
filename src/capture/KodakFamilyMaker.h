#pragma once
// The maker of the Kodak family handlers that a program installs (the Kodak binding's).

#include "capture/KodakFamilyHandler.h"
#include "platform/toolbox/Installed.h"

using tKodakFamilyMaker = std::vector<std::unique_ptr<MKodakFamilyHandler>> (*)();
extern vorn::Installed<tKodakFamilyMaker> gKodakFamilyMaker;
