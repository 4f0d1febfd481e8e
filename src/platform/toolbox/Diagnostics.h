#pragma once
// The one path of the layers' own diagnostics: problems met where no operator can be asked
// (a damaged side file, a store that cannot be written, a failed event). Each is one line in
// English with its category. Until a sink is installed the lines go to standard error; each
// program's message path installs its sink at start-up and takes them over.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/ResultCodes.h"

#include <functional>
#include <string>

enum class eDiagnosticCategory {
    files,
    defaults,
    devices,
    framework,
    codecs,
    color,
    graphics,
    imaging,
    chromakey,
    settings,
    preferences,
    printing,
    spooler, // the spooler's own and its print counts: its log is the processor log
};

struct tDiagnostic {
    eDiagnosticCategory category;
    std::string text; // the whole line, without its line break
    // For the problems a layer above acts on (the settings store's): the layer's own kind of
    // problem (0 for none), the failure's code, the file concerned and the bare detail.
    int problem = 0;
    OSErr err = noErr;
    std::string path;
    std::string detail;
};

using tDiagnosticSink = std::function<void(const tDiagnostic&)>;

// Installs the sink (empty: standard error) and returns the one installed before.
tDiagnosticSink setDiagnosticSink(tDiagnosticSink sink);
// Hands the diagnostic to the installed sink, from any thread. A diagnostic raised while a sink
// runs on the same thread (the sink's own failure) goes to standard error, so that a sink
// never calls itself.
void reportDiagnostic(const tDiagnostic& diagnostic);
void reportDiagnostic(eDiagnosticCategory category, std::string text);
// The line formed as by printf.
void reportDiagnosticf(eDiagnosticCategory category, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Installs a sink for a scope and puts the previous one back when the scope ends.
class CDiagnosticSinkScope {
public:
    explicit CDiagnosticSinkScope(tDiagnosticSink sink) : fPrevious(setDiagnosticSink(std::move(sink))) {}
    ~CDiagnosticSinkScope() { setDiagnosticSink(std::move(fPrevious)); }
    CDiagnosticSinkScope(const CDiagnosticSinkScope&) = delete;
    CDiagnosticSinkScope& operator=(const CDiagnosticSinkScope&) = delete;

private:
    tDiagnosticSink fPrevious;
};
