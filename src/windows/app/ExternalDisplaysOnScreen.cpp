/*
 * Creates the display server when the settings first switch it on, and passes requests from other
 * stations on this machine to it.
 */
#include "windows/app/ExternalDisplaysOnScreen.h"

#include "platform/ipc/RuntimeFolder.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "utilities/operator/LogFile.h"

TExternalDisplaysOnScreen::TExternalDisplaysOnScreen() = default;

TExternalDisplaysOnScreen::~TExternalDisplaysOnScreen() {
    // The listener goes first, because its callback uses the server.
    fListener.reset();
    fServer.reset();
}

void TExternalDisplaysOnScreen::FollowSettings(const tExternalVideoPrefStruct& settings) {
    if (!fServer) {
        // No server is made while the displays are unused; one that exists is kept and told of the
        // change.
        if (settings.use == 0)
            return;
        fServer = std::make_unique<TExternalVideoWindowServer>(fWindows);
    }
    fServer->SetDoUseExternalWindows(settings.use != 0);
    fServer->DoInit();
}

bool TExternalDisplaysOnScreen::ListenForOtherStations() {
    const std::optional<std::filesystem::path> socket = vorn::programSocketPath(kDisplaySocketName);
    std::error_code error;
    // On Linux this link leads to the running program's own executable.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!socket || error)
        return false;
    fListener = std::make_unique<CDisplayRequestListener>(
        program,
        [this](tOwnedWindowInfo info, std::optional<short> monitor) -> short {
            // Until the settings have made a server, a request shows nothing and is answered with
            // noErr.
            if (!fServer)
                return noErr;
            if (monitor)
                return fServer->SetImageToMonitor(*info, *monitor);
            return fServer->DisplayImage(std::move(info));
        },
        [](const std::string& line) { writeToLogFile(line.c_str()); });
    return fListener->Listen(*socket);
}
