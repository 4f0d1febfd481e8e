#pragma once
// The photo station's application object that notes every command it is given, then dispatches
// it as usual.

#include "app/VornXApplication.h"

#include <vector>

class TRecordingStationApplication : public TVornXApplication {
public:
    using TVornXApplication::TVornXApplication;
    void DoMenuCommand(CommandNumber command) override {
        fSeen.push_back(command);
        TVornXApplication::DoMenuCommand(command);
    }
    std::vector<long> fSeen;
};
