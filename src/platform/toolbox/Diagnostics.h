#pragma once
// The one path of the layers' own diagnostics: problems met where no operator can be asked
// (a damaged side file, a store that cannot be written, a failed event). Each is one line in
// English with its category. Until a sink is installed the lines go to standard error; each
// program's wiring installs its message path as the sink.

#include "platform/toolbox/Installed.h"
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

// Where the lines go: standard error until a sink is installed.
using tDiagnosticSink = std::function<void(const tDiagnostic&)>;
extern vorn::Installed<tDiagnosticSink> gDiagnosticSink;

// Hands the diagnostic to the installed sink, from any thread. A diagnostic raised while a sink
// runs on the same thread (the sink's own failure) goes to standard error, so that a sink
// never calls itself.
void reportDiagnostic(const tDiagnostic& diagnostic);
void reportDiagnostic(eDiagnosticCategory category, std::string text);
// The line formed as by printf.
void reportDiagnosticf(eDiagnosticCategory category, const char* format, ...) __attribute__((format(printf, 2, 3)));
