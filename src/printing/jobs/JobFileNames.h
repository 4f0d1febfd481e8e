#pragma once
// The names of job files in the jobs folder. While a job is written it carries "TempFile" (or
// "TempFile" and a number), which the spooler ignores. Its final name is made of operator text
// (image file name, canvas name) and so is made safe as one file name; it always begins with a
// fixed part that can never read "TempFile": the run number "NNN_" in fill modes 2 and 3 (so
// that a run keeps its order), "Job_" otherwise.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <filesystem>
#include <string>

inline constexpr const char* kFinalJobNamePrefix = "Job_";
// Room left in a final name for the "_500" of a taken name.
inline constexpr size_t kMaxFinalJobNameBytes = 240;
inline constexpr int kMaxJobNameRetries = 500;
inline constexpr int kMaxTempJobNameNumber = 98;

// The final name (UTF-8) of a job: prefix, image file name, "_", canvas name; the text after
// the prefix is cut, never the prefix.
std::string finalJobName(short fillMode, long jobNameCounter, const Str255& imageFileName, const Str255& canvasName);

// Whether a name of the jobs folder is a job still being written.
bool isTemporaryJobName(std::string_view name);

// Creates a new empty file "TempFile", "TempFile1" ... "TempFile98" in the folder (never one
// that exists); noErr with its path, dupFNErr when all are taken, else the platform code.
OSErr createTemporaryJobFile(const std::filesystem::path& jobsFolder, std::filesystem::path* file);

// The subfolder of the jobs folder where the spooler keeps the jobs it has taken.
inline constexpr const char* kSpoolerTakenJobsFolderName = "All Files";

// The run number after the highest one ("NNN_") of the jobs waiting in the jobs folder or taken
// by the spooler, so that a new print's names never repeat one still in the spool; 1 for none.
long nextFreeRunNumber(const std::filesystem::path& jobsFolder);

// Gives the file its final name in its folder: `name`, else `name` + "_1" ... "_500", never
// over an existing file nor a name the spooler has taken already; noErr with the new path, else
// the last code.
OSErr giveJobFinalName(const std::filesystem::path& file, const std::string& name, std::filesystem::path* named);
