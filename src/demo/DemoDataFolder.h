#pragma once
// The demo data folder: what a new user needs to follow the road from capture to print without
// a camera or a printer. It serves as the photo station's data folder, so the folder tree made at
// start-up lies in it beside the demo's own items:
//   "Demo Settings.plist"    the settings to import (DemoSettingsFile.h)
//   "Hot Folder"             the input: a camera hot folder
//   "PRINT TO FILE FOLDER ƒ" where print to file saves the pages: the spooler's default folder,
//                            made by its start-up beside its run data, which the road keeps here
//   "samples"                the sample photographs (DemoPictures.h)
//   "TEMPLATES FOLDER ƒ"     the templates of the demo canvases (DemoTemplates.h)
//   "CHROMAKEY TEMPLATES FOLDER ƒ/Default ChromaKey Folder"
//                            the chroma-key template of the chroma-key pages (DemoTemplates.h)
// Preparing it makes only what is missing: anything already there, changed by the operator or
// not, is left exactly as it is, so preparing again changes nothing.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/ResultCodes.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kDemoSettingsFileName = "Demo Settings.plist";
inline constexpr const char* kDemoHotFolderName = "Hot Folder";
inline constexpr const char* kDemoSamplesFolderName = "samples";
// The templates folder of the folder tree (UTF-8 of "TEMPLATES FOLDER ƒ"), where the canvases'
// templates are looked up.
inline constexpr const char* kDemoTemplatesFolderName = "TEMPLATES FOLDER \xC6\x92";
// The chroma-key templates folder of the folder tree (UTF-8 of "CHROMAKEY TEMPLATES FOLDER ƒ").
inline constexpr const char* kDemoChromaKeyTemplatesFolderName = "CHROMAKEY TEMPLATES FOLDER \xC6\x92";

struct tDemoDataFolder {
    std::filesystem::path folder;
    std::filesystem::path settingsFile;
    std::filesystem::path hotFolder;
    std::filesystem::path printedPages;
    std::filesystem::path samples;
    std::filesystem::path templates;
    std::filesystem::path chromaKeyTemplates;
};

// Where the items of a demo folder at `dir` lie; nothing is made.
tDemoDataFolder demoDataFolderAt(const std::filesystem::path& dir);

struct tDemoPrepareResult {
    OSErr error = noErr;
    std::string failure; // what could not be made and why; empty on success
    tDemoDataFolder places;
};

// Makes whatever of the demo folder at `dir` is missing (the folder itself included). A failure
// stops at the item concerned, is shown once through the message path and is returned; what
// was made before it stays, and the next call goes on from there.
tDemoPrepareResult prepareDemoDataFolder(const std::filesystem::path& dir);

// Puts every sample (the visible files of `samples`, in name order) into the hot folder as a
// camera does: each written complete under a hidden temporary name and only then renamed, one
// after the other, with `between` of rest after each file but the last. A name the hot folder
// holds already is left alone and not fed again. noErr or the first failure's code (the files
// fed before it stay); `fed` (may be null) gets the paths of the files fed.
OSErr feedHotFolder(const std::filesystem::path& samples, const std::filesystem::path& hotFolder,
                    std::vector<std::filesystem::path>* fed = nullptr,
                    std::chrono::milliseconds between = std::chrono::milliseconds(0));
