#pragma once
// For tests: while one lives, the layers' diagnostics are collected instead of written; the
// sink installed before comes back when it goes.

#include "platform/toolbox/Diagnostics.h"

#include <mutex>
#include <string>
#include <vector>

class CCapturedDiagnostics {
public:
    CCapturedDiagnostics() {
        fInstallations.Install(gDiagnosticSink, [this](const tDiagnostic& d) {
            std::lock_guard lock(fMutex);
            fSeen.push_back(d);
        });
    }
    CCapturedDiagnostics(const CCapturedDiagnostics&) = delete;
    CCapturedDiagnostics& operator=(const CCapturedDiagnostics&) = delete;

    std::vector<tDiagnostic> all() const {
        std::lock_guard lock(fMutex);
        return fSeen;
    }
    std::vector<tDiagnostic> of(eDiagnosticCategory category) const {
        std::vector<tDiagnostic> found;
        for (tDiagnostic& d : all())
            if (d.category == category)
                found.push_back(std::move(d));
        return found;
    }
    // Every line as standard error would have shown them.
    std::string lines() const {
        std::string text;
        for (const tDiagnostic& d : all())
            text += d.text + '\n';
        return text;
    }
    void clear() {
        std::lock_guard lock(fMutex);
        fSeen.clear();
    }

private:
    mutable std::mutex fMutex;
    std::vector<tDiagnostic> fSeen;
    vorn::CInstallations fInstallations;
};
