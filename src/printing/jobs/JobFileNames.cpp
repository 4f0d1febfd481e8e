/*
 * Takes a job file from its temporary name to its final one. createTemporaryJobFile claims a free
 * temporary name, and once the job is complete giveJobFinalName moves it within the same folder to
 * a name built by finalJobName. For numbered runs nextFreeRunNumber supplies a starting number by
 * reading the prefixes of jobs still in the spool.
 */
#include "printing/jobs/JobFileNames.h"

#include "platform/files/FileOperations.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"
#include "printing/jobs/JobFileFormat.h"
#include "utilities/naming/FileNameComponents.h"

#include <algorithm>
#include <cstdio>

namespace {

// Counter 7 gives "007_" and 1234 gives "1234_": three digits are a minimum, not a limit. A
// negative counter counts as 0.
std::string runPrefix(short fillMode, long counter) {
    if (fillMode != 2 && fillMode != 3)
        return kFinalJobNamePrefix;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03ld_", counter < 0 ? 0L : counter);
    return digits;
}

} // namespace

std::string finalJobName(short fillMode, long jobNameCounter, const Str255& imageFileName, const Str255& canvasName) {
    const std::string prefix = runPrefix(fillMode, jobNameCounter);
    std::string rest(imageFileName.text());
    rest += '_';
    rest += canvasName.text();
    // One plain name: separators and control characters replaced; the prefix keeps the name
    // from ever being hidden or reading "TempFile".
    rest = safeFileNameComponent(rest);
    std::string name = prefix + macRomanToUtf8(rest);
    // Cuts the MacRoman text and converts again, because there one byte is one character. Cutting
    // the UTF-8 name could split a character in two.
    while (name.size() > kMaxFinalJobNameBytes && !rest.empty()) {
        rest.pop_back();
        name = prefix + macRomanToUtf8(rest);
    }
    return name;
}

// Tests the beginning only, so the ".copies" note beside a temporary job matches as well.
bool isTemporaryJobName(std::string_view name) { return name.starts_with(kTempJobFileName); }

OSErr createTemporaryJobFile(const std::filesystem::path& jobsFolder, std::filesystem::path* file) {
    OSErr error = dupFNErr;
    for (int number = 0; number <= kMaxTempJobNameNumber; ++number) {
        std::string name = kTempJobFileName;
        if (number > 0)
            name += std::to_string(number);
        const std::filesystem::path candidate = jobsFolder / name;
        error = createFileAtPath(candidate, kJobFileCreator, kJobFileType);
        if (error == noErr) {
            *file = candidate;
            return noErr;
        }
        // Only a taken name is worth another number; other errors end the search at once, and
        // *file stays unset.
        if (error != dupFNErr)
            return error;
    }
    return error;
}

long nextFreeRunNumber(const std::filesystem::path& jobsFolder) {
    long highest = 0;
    for (const std::filesystem::path& folder : {jobsFolder, jobsFolder / kSpoolerTakenJobsFolderName}) {
        std::error_code ec;
        for (const std::filesystem::directory_entry& item : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = item.path().filename().string();
            const size_t digits = name.find_first_not_of("0123456789");
            // Nine digits at most keep the number within a 32-bit long for stol. "012_a" counts as
            // 12, while "12_a" and "Job_a" are passed over.
            if (digits < 3 || digits > 9 || digits == std::string::npos || name[digits] != '_')
                continue;
            highest = std::max(highest, std::stol(name.substr(0, digits)));
        }
    }
    return highest + 1;
}

OSErr giveJobFinalName(const std::filesystem::path& file, const std::string& name, std::filesystem::path* named) {
    const std::filesystem::path folder = file.parent_path();
    // Stays the result if the spooler holds every candidate, since then no move is ever tried.
    OSErr error = dupFNErr;
    for (int retry = 0; retry <= kMaxJobNameRetries; ++retry) {
        const std::string candidate = retry == 0 ? name : name + "_" + std::to_string(retry);
        // A name the spooler holds would make it rename the job.
        std::error_code ec;
        if (std::filesystem::exists(folder / kSpoolerTakenJobsFolderName / candidate, ec))
            continue;
        const std::filesystem::path target = folder / candidate;
        // Relies on the move reporting dupFNErr for an existing target, which leads on to "_1",
        // "_2" and so forth.
        error = moveItemAtPath(file, target);
        if (error == noErr) {
            *named = target;
            return noErr;
        }
        if (error != dupFNErr)
            return error;
    }
    return error;
}
