/*
 * Builds the demo folder step by step and, separately, copies its samples into the hot folder.
 * Preparing works out the paths first, then makes the items in a fixed order; each step hands its
 * code to one helper, which records a failure in the shared result and ends the run. The message
 * to the operator is composed from that record at the end. Feeding returns its code to the caller
 * and shows no message itself.
 */
#include "demo/DemoDataFolder.h"

#include "demo/DemoCanvases.h"
#include "demo/DemoFiles.h"
#include "demo/DemoPictures.h"
#include "demo/DemoSettingsFile.h"
#include "demo/DemoTemplates.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "spooler/app/SpoolerAppFolders.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace {

namespace fs = std::filesystem;

// True tells the caller to stop. A success leaves the result untouched, although the caller has
// already built the text in `what` by then.
bool failed(tDemoPrepareResult& result, OSErr error, const std::string& what) {
    if (error == noErr)
        return false;
    result.error = error;
    result.failure = what;
    return true;
}

std::string codeText(OSErr error) { return ": " + resultInWords(error); }

// The folders come first: the samples and templates are written into them, and the settings writer
// looks up the hot folder and the printed pages on disk. Each early return keeps a later step from
// overwriting the first failure.
void makeItems(tDemoPrepareResult& result) {
    const tDemoDataFolder& places = result.places;
    for (const fs::path& folder :
         {places.folder, places.hotFolder, places.printedPages, places.samples, places.templates,
          places.chromaKeyTemplates}) {
        const OSErr error = makeFolderIfMissing(folder);
        if (failed(result, error, "the folder \"" + folder.string() + "\" cannot be made" + codeText(error)))
            return;
    }
    for (int number = 1; number <= kDemoPictureCount; ++number) {
        const OSErr error = writeDemoPictureIfMissing(number, places.samples);
        if (failed(result, error, "the sample \"" + demoPictureName(number) + "\" cannot be written" + codeText(error)))
            return;
    }
    for (const tDemoCanvas& canvas : demoCanvases()) {
        const OSErr error = writeDemoTemplateIfMissing(canvas, places.templates);
        if (failed(result, error,
                   "the template \"" + std::string(canvas.templateName) + "\" cannot be written" + codeText(error)))
            return;
    }
    if (const OSErr error = writeDemoChromaKeyTemplateIfMissing(places.chromaKeyTemplates);
        failed(result, error, "the chroma-key template cannot be written" + codeText(error)))
        return;
    std::string why;
    const OSErr error =
        writeDemoSettingsFileIfMissing(places.settingsFile, {places.hotFolder, places.printedPages}, &why);
    // The settings writer explains its own failures, so its text goes in without codeText. As the
    // last step, it needs no test of the answer.
    failed(result, error, why);
}

// An error ends the loop and leaves a partial list, so the caller must check `error` before using
// the files.
std::vector<fs::path> visibleFiles(const fs::path& folder, std::error_code& error) {
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(".") && it->is_regular_file())
            files.push_back(it->path());
    }
    // Directory iteration has no defined order; sorting the paths makes the feeding order
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

tDemoDataFolder demoDataFolderAt(const fs::path& dir) {
    // The values follow the member order of tDemoDataFolder. All are paths, so a swapped pair
    // would still compile.
    return {dir,
            dir / kDemoSettingsFileName,
            dir / kDemoHotFolderName,
            dir / std::u8string(kPrintToFileFolderName.begin(), kPrintToFileFolderName.end()),
            dir / kDemoSamplesFolderName,
            dir / kDemoTemplatesFolderName,
            dir / kDemoChromaKeyTemplatesFolderName};
}

tDemoPrepareResult prepareDemoDataFolder(const fs::path& dir) {
    tDemoPrepareResult result;
    std::error_code error;
    // The absolute path keeps the places valid if the working directory changes later. An empty
    // path is passed through as it is and becomes paramErr below.
    result.places = demoDataFolderAt(dir.empty() ? dir : fs::absolute(dir, error));
    if (dir.empty() || error) {
        failed(result, paramErr, "no folder was given for the demo data");
        result.places = {};
    } else {
        makeItems(result);
    }
    if (result.error != noErr)
        DisplayNormalMessage(("The demo data folder could not be prepared: " + result.failure + ".").c_str());
    return result;
}

OSErr feedHotFolder(const fs::path& samples, const fs::path& hotFolder, std::vector<fs::path>* fed,
                    std::chrono::milliseconds between) {
    std::error_code listing;
    const std::vector<fs::path> files = visibleFiles(samples, listing);
    if (listing)
        return osErrFromErrno(listing.value());
    // Tested before the loop, so a missing hot folder gives dirNFErr even when there are no
    // samples to copy.
    if (!fs::is_directory(hotFolder, listing))
        return dirNFErr;
    for (size_t i = 0; i < files.size(); ++i) {
        const fs::path target = hotFolder / files[i].filename();
        if (fs::exists(target, listing))
            continue;
        vorn::CTemporaryFile copy;
        vorn::CopyFailure failure = vorn::CopyFailure::none;
        // The temporary file is made in the hot folder itself, so that taking the final name is a
        // rename within one volume.
        OSErr error = vorn::copyDataForkToTemporaryFile(files[i], hotFolder, copy, &failure);
        if (error == noErr)
            error = copy.commit(target, false);
        if (error != noErr)
            return error;
        if (fed)
            fed->push_back(target);
        // With three new files the rest comes after the first and the second. A name passed over
        // above skips its rest too.
        if (between.count() > 0 && i + 1 < files.size())
            std::this_thread::sleep_for(between);
    }
    return noErr;
}
