#pragma once
// What vorn-processor installs on a display, over the headless wiring (ProcessorWiring.h): the
// alerts in windows (every message of the spooler is shown), the file dialogs, the displays, and
// SIGINT and SIGTERM noted for the event loop, which then ends the program as a quit does; a
// window posing then answers Cancel, so that the quit is not held up by an open window.

#include "windows/framework/AlertWindows.h"
#include "windows/framework/FileDialogWindows.h"
#include "windows/framework/ScreenDisplays.h"
#include "platform/toolbox/Installed.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <QTimer>

#include <csignal>

class CProcessorScreenWiring {
public:
    CProcessorScreenWiring();
    ~CProcessorScreenWiring();
    CProcessorScreenWiring(const CProcessorScreenWiring&) = delete;
    CProcessorScreenWiring& operator=(const CProcessorScreenWiring&) = delete;

    // A quit signal came.
    static bool StopRequested();

private:
    TAlertWindows fAlertWindows{&THeadlessAlerts::shared()};
    TScreenDisplays fScreenDisplays;
    TFileDialogWindows fFileDialogWindows;
    struct sigaction fPreviousInterrupt {};
    struct sigaction fPreviousTerminate {};
    QTimer fSignalWatch;
    vorn::CInstallations fInstallations;
};
