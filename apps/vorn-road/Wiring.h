#pragma once
// Everything vorn-road installs, in one place, for the program's run: the real font metrics, the
// photo station's wiring, the headless alert presenter, the message path as the sink of the
// diagnostics, and a spooler start that starts nothing, since the road serves the spool folder
// itself when the print is over so that it knows when the pages are written.

#include "app/StationWiring.h"
#include "platform/toolbox/Installed.h"

#include <QCoreApplication>

#include <memory>

class CRoadWiring {
public:
    CRoadWiring(int& argc, char** argv);
    CRoadWiring(const CRoadWiring&) = delete;
    CRoadWiring& operator=(const CRoadWiring&) = delete;

private:
    std::unique_ptr<QCoreApplication> fCoreApplication;
    CStationWiring fStation;
    vorn::CInstallations fInstallations;
};
