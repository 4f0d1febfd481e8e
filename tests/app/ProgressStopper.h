#pragma once
// Stops a run the way the operator's Stop button would, once the progress window's first line
// shows the file of that name: the run has done that file, and the next progress call answers
// stop.

#include "platform/toolbox/PascalString.h"
#include "utilities/operator/ProgressIndicator.h"

#include <string>
#include <utility>

class TStopAfterFile : public MProgressSink {
public:
    explicit TStopAfterFile(std::string name) : fName(std::move(name)) {}
    void ProgressContinued(const TMyProgressIndicator& indicator) override {
        if (pascalToUtf8(indicator.Text(1).bytes) == fName)
            const_cast<TMyProgressIndicator&>(indicator).RequestStop();
    }

private:
    std::string fName;
};
