#pragma once
// Everything vorn-processor installs, in one place, before its platform and settings start
// (startSpoolerProgram): its side of the print counts and the per-image records, its settings
// files' identity, the message path of a spooler without windows as the sink of the
// diagnostics, the desktop's opener for the window's path menu, and the real font metrics.

#include "platform/toolbox/Installed.h"

class CProcessorWiring {
public:
    CProcessorWiring();
    CProcessorWiring(const CProcessorWiring&) = delete;
    CProcessorWiring& operator=(const CProcessorWiring&) = delete;

private:
    vorn::CInstallations fInstallations;
};
