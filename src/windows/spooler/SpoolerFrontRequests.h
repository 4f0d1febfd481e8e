#pragma once
// Vorn-Processor on a display listens at its socket ("vorn-processor" in the runtime folder) for
// the photo station's request to come to the front ('KUVb'/'actv', the print toolbar's Spooler
// button), as the station listens for the spooler's Vorn-X button: its windows come over the
// station's as the operator left them. Only the installed photo station is heard.

#include <memory>

namespace vorn {
class CMessageServer;
}

class CSpoolerFrontRequests {
public:
    // Listens from now on; a socket it cannot take is logged and leaves the spooler unasked.
    CSpoolerFrontRequests();
    ~CSpoolerFrontRequests();
    CSpoolerFrontRequests(const CSpoolerFrontRequests&) = delete;
    CSpoolerFrontRequests& operator=(const CSpoolerFrontRequests&) = delete;

    bool IsListening() const;

private:
    std::unique_ptr<vorn::CMessageServer> fServer;
};
