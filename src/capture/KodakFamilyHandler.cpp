#include "capture/KodakFamilyHandler.h"

std::vector<std::unique_ptr<MKodakFamilyHandler>> makeKodakFamilyHandlers() { return {}; }
