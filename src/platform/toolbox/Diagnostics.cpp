/*
 * Forms diagnostic lines and hands each to the current sink. The other two entry points end in the
 * one that takes a whole tDiagnostic, where a per-thread flag sends nested reports to standard
 * error.
 */
#include "platform/toolbox/Diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

thread_local bool tInSink = false;

// The destructor clears the flag even when the sink throws; otherwise the thread would bypass the
// sink from then on.
struct tInSinkScope {
    tInSinkScope() { tInSink = true; }
    ~tInSinkScope() { tInSink = false; }
};

void writeToStandardError(const tDiagnostic& diagnostic) {
    std::string line = diagnostic.text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

// Constant initialisation makes the slot ready before any static set-up code runs and reports.
constinit vorn::Installed<tDiagnosticSink> gDiagnosticSink{writeToStandardError};

void reportDiagnostic(const tDiagnostic& diagnostic) {
    if (tInSink) {
        writeToStandardError(diagnostic);
        return;
    }
    const tDiagnosticSink sink = gDiagnosticSink.get();
    tInSinkScope inSink;
    sink(diagnostic);
}

void reportDiagnostic(eDiagnosticCategory category, std::string text) {
    tDiagnostic diagnostic;
    diagnostic.category = category;
    diagnostic.text = std::move(text);
    reportDiagnostic(diagnostic);
}

void reportDiagnosticf(eDiagnosticCategory category, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The measuring pass uses up its argument list, so the writing pass needs its own copy.
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text;
    if (length > 0) {
        // One byte more for the terminating null: "disk 7" measures 6, needs 7, and the text keeps
        // 6.
        std::vector<char> buffer(size_t(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        text.assign(buffer.data(), size_t(length));
    }
    va_end(again);
    // The lines keep no line break of their own: the sink ends each line.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    reportDiagnostic(category, std::move(text));
}
