/*
 * Saves yearbook pages into a folder below the desktop and keeps two records beside them: a hidden
 * list of the files written and the readable log. For each copy the page is saved under a free
 * name, renamed from the student's fields where possible, then listed and logged, in that order,
 * so both records hold the final name. The hidden list lets a later method 3 run clear out the
 * earlier pages without touching files that others put there.
 */
#include "spooler/output/YearbookOutput.h"

#include "platform/files/SideFiles.h"
#include "platform/toolbox/ResultCodes.h"
#include "spooler/output/OutputFileClaims.h"
#include "spooler/output/PageOrientation.h"
#include "spooler/output/YearbookLog.h"
#include "utilities/naming/FileNameComponents.h"

#include <cerrno>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The hidden list of the files the spooler saved into a yearbook folder, one name a line.
constexpr const char* kWrittenListName = ".Yearbook written";

// Appends, so the list grows by one name per copy until deleteWrittenFiles removes it.
void rememberWritten(const fs::path& folder, const fs::path& file) {
    std::ofstream list(folder / kWrittenListName, std::ios::app);
    list << file.filename().string() << '\n';
}

// Deletes the listed files; a listed name that is not one plain component is ignored.
void deleteWrittenFiles(const fs::path& folder) {
    std::ifstream list(folder / kWrittenListName);
    std::error_code ec;
    // The names are joined to the folder path for deletion, so one holding a path separator could
    // otherwise reach a file elsewhere. The side file goes only if its file was really removed.
    for (std::string name; std::getline(list, name);)
        if (isSafeFileNameComponent(name))
            if (fs::remove(folder / name, ec))
                (void)deleteSideFile(folder / name); // a side file without its file is never read
    list.close();
    fs::remove(folder / kWrittenListName, ec);
}

// A folder that exists already is no error for create_directory. `folder` is extended even on
// failure, which is why prepareFolder works on its own copy.
OSErr enterFolder(fs::path& folder, std::string_view name) {
    folder /= safeFileNameComponent(name);
    std::error_code ec;
    fs::create_directory(folder, ec);
    return !ec && fs::is_directory(folder, ec) ? noErr : dirNFErr;
}

// Renames without replacing; false when the name is taken or the rename failed.
bool renameIfFree(const fs::path& from, const fs::path& to) {
    // link fails when the target exists, where a plain rename would replace it. The old name goes
    // only after the new one exists, so the picture has a name at every moment.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    (void)renameSideFile(from, to); // the picture is in place; its side file only gives the Finder its kind
    return true;
}

} // namespace

// Joins up to four fields, each followed by its separator text. An empty result means that the
// file keeps the name it was saved under.
std::string yearbookDatabaseName(const tSpecialPrintToFilePref& record, const tRecordStruct& values) {
    if (!record.nameFromFields)
        return {};
    const SInt16 indices[4] = {record.nameField1, record.nameField2, record.nameField3, record.nameField4};
    const std::string_view separators[4] = {record.nameText1.text(), record.nameText2.text(), record.nameText3.text(),
                                            record.nameText4.text()};
    std::string name;
    for (int n = 0; n < 4; ++n) {
        // Field numbers start at 2 for slot 0, and 1 stands for no field. Numbers 3 and 4 with the
        // separator "_" after the first read slots 1 and 2, as in "Smith_Anna".
        const int slot = indices[n] - 2;
        std::string field;
        if (indices[n] != 1 && slot >= 0 && size_t(slot) < values.fields.size())
            field = values.fields[size_t(slot)].text();
        // Without a first field there is no name at all; a later empty field still adds its
        // separator.
        if (n == 0 && field.empty())
            return {};
        name += field;
        name += separators[n];
    }
    return name;
}

OSErr CYearbookRun::prepareFolder(const tYearbookJob& job, const fs::path& desktop, fs::path* folder) {
    // A home may have no desktop folder yet: the one the user's settings name is made.
    std::error_code ec;
    fs::create_directories(desktop, ec);
    fs::path target = desktop;
    OSErr err = fs::is_directory(desktop, ec) ? noErr : dirNFErr;
    if (!err)
        err = enterFolder(target, kYearbookPhotosFolderName);
    if (!err)
        err = enterFolder(target, job.record->yearbookFolderName.text());
    if (err)
        return err;
    // insert reports true only the first time a folder is seen, so method 3 clears it once per run
    // object and the pages saved since then survive the next job.
    if (job.record->method == 3 && fCleared.insert(target).second)
        deleteWrittenFiles(target);
    *folder = target;
    return noErr;
}

OSErr CYearbookRun::DoSpecialPrintToFile(const tYearbookJob& job, const fs::path& desktop, GWorldPtr page,
                                         std::vector<fs::path>* written) {
    if (!job.record)
        return paramErr;
    fs::path folder;
    if (const OSErr err = prepareFolder(job, desktop, &folder))
        return err;
    // Tested after prepareFolder, so a call without a page still creates the folder and, for
    // method 3, clears it.
    if (!page)
        return kYearbookNoPage;

    const tSpecialPrintToFilePref& record = *job.record;
    const std::string base(record.baseName.text());
    const std::string extension(record.extension.text());
    const vorn::tOwnedOffscreen turned = turnedForPrintToFile(page, record);
    if (turned)
        page = turned.get();
    const tNameSequence names = job.method3Flag ? copyNames(base, extension) : countedNames(base, extension);
    for (UInt16 copy = job.journal ? job.journal->FirstCopy() : 1; copy <= job.quantity; ++copy) {
        fs::path file;
        if (const OSErr err =
                savePageUnderFreeName(page, folder, names, record.fileType, job.resolution, copy, job.journal, &file))
            return err;
        if (const std::string named = yearbookDatabaseName(record, job.values); !named.empty()) {
            const fs::path renamed = folder / safeFileNameComponent(named + extension);
            // When the name is taken, as for a second copy of the same student, the file keeps its
            // first name and `file` still points to it.
            if (renameIfFree(file, renamed))
                file = renamed;
        }
        rememberWritten(folder, file);
        if (const OSErr logged = writeLogForYearbookFile(folder, job.labels, job.values, file.filename().string()))
            return logged;
        if (written)
            written->push_back(file);
    }
    return noErr;
}
