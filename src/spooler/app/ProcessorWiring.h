#pragma once
// Everything vorn-processor installs, in one place, once its platform and settings have started
// (startSpoolerProgram): its side of the print counts and the per-image records, the message
// path of a spooler without windows, and the fonts.

#include "platform/toolbox/Installed.h"

class CProcessorWiring {
public:
    CProcessorWiring();
    CProcessorWiring(const CProcessorWiring&) = delete;
    CProcessorWiring& operator=(const CProcessorWiring&) = delete;

private:
    vorn::CInstallations fInstallations;
};
