/*
 * Finds or creates the settings folder and the printer settings file in it. Each failure ends in
 * an empty path or a file object without a file, so callers need no null check for the printer
 * file but must expect opening it to fail.
 */
#include "preferences/general/PreferenceFiles.h"

#include "platform/defaults/DefaultsDomain.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/Diagnostics.h"

#include <cstdio>
#include <system_error>

CFileObject* GetPreferenceFile() { return nullptr; }

std::filesystem::path preferencesFolder() {
    const std::filesystem::path folder = defaultsFolder();
    if (folder.empty())
        return {};
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A folder that already exists is no error for create_directories; the second test makes sure
    // the path really is a directory.
    if (error || !std::filesystem::is_directory(folder, error))
        return {};
    return folder;
}

std::unique_ptr<CFileObject> GetChooserPrinterPrefFile() {
    FSSpec spec;
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    const std::filesystem::path folder = preferencesFolder();
    if (folder.empty() || directoryIdForPath(folder, &vRefNum, &dirID) != noErr)
        return std::make_unique<CFileObject>(FSSpec{}, kPreferenceFileType);
    const OSErr specified = FSMakeFSSpec(vRefNum, dirID, Str255(kChooserPrefFileName), &spec);
    // fnfErr is accepted because the Toolbox still fills in the spec for a file that does not
    // exist yet, and FSpCreate needs that spec.
    if (specified != noErr && specified != fnfErr)
        return std::make_unique<CFileObject>(FSSpec{}, kPreferenceFileType);
    const OSErr created = FSpCreate(&spec, CFileObject::kDefaultCreator, kPreferenceFileType, ScriptCode(0));
    reportDiagnosticf(eDiagnosticCategory::preferences, "create file error: %d", int(created));
    return std::make_unique<CFileObject>(spec, kPreferenceFileType);
}
