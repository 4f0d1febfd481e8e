#pragma once
// The spooler in this process, as vorn-processor serves a spool folder: opened, it holds the spool
// folder's lock, so the photo station sees a spooler serving it and starts none; its job loop
// (the one the program runs) then prints every job waiting, with the spooler's own policies for
// counts and per-image records while it runs.

#include <filesystem>
#include <memory>
#include <string>

struct tSpoolerPass {
    int printed = 0;
    int bad = 0;
    std::string trouble; // a folder that refused the spooler
};

class CInProcessSpooler {
public:
    // False, with the reason in Problem(), when the folder cannot be served.
    bool Open(const std::filesystem::path& spoolFolder);
    const std::string& Problem() const { return fProblem; }
    tSpoolerPass PrintWaitingJobs();

    CInProcessSpooler();
    ~CInProcessSpooler();
    CInProcessSpooler(const CInProcessSpooler&) = delete;
    CInProcessSpooler& operator=(const CInProcessSpooler&) = delete;

private:
    struct tSession;
    std::unique_ptr<tSession> fSession;
    std::string fProblem;
};
