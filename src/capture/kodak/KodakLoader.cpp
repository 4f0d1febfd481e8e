/*
 * Turns a library's name into a table of function pointers, and lets the library go again on
 * unload. A load checks the name, joins it to the library folder, opens the file with dlopen and
 * looks up the entries with dlsym; the handle stays in the table's connection field, which is all
 * that unloading needs. A load that fails once its arguments are accepted leaves the table zeroed
 * and keeps no handle. The camera and sharpening tables share the opening, binding and unloading
 * helpers, and differ in their entries and in how a failed opening is reported.
 */
#include "capture/kodak/KodakLoader.h"

#include "platform/defaults/UserDefaults.h"
#include "utilities/program/ApplicationFolder.h"

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongestName = 63;

// The name adds exactly one component to the library folder: "a/b", the empty name and a name of
// 64 characters are refused. The pointer must not be null; both loaders test that before calling.
bool isPlainName(const char* name) {
    const std::size_t length = std::strlen(name);
    return length > 0 && length <= kLongestName && std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 &&
           std::strcmp(name, "..") != 0;
}

// The library's handle, or the linker's code.
void* openLibrary(const char* name, KPDCError* error) {
    // The file is looked for before dlopen so that the two failures stay apart: an absent file
    // gives kKPDCLibraryNotFound, and one that is there but does not load gives
    // kKPDCLibraryUnusable. RTLD_NOW makes unresolved functions fail here and not at a later call.
    const fs::path file = kodakLibraryFolder() / (std::string(name) + ".so");
    std::error_code ignored;
    if (!fs::is_regular_file(file, ignored)) {
        *error = kKPDCLibraryNotFound;
        return nullptr;
    }
    // Each binding holds its own reference: unloading one leaves the others theirs. The code
    // stays mapped after the last one goes: a camera's worker thread that has not yet come back
    // from the camera still runs in it.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    *error = handle ? kKPDCNoErr : kKPDCLibraryUnusable;
    return handle;
}

// Writes the entry even when the symbol is missing, so an optional entry that was not found is
// null and can be tested.
template <class Proc> bool bind(void* handle, const char* name, Proc* entry) {
    *entry = reinterpret_cast<Proc>(::dlsym(handle, name));
    return *entry != nullptr;
}

// Clears the table and lets its library go.
template <class Table> KPDCError unload(Table* table) {
    if (!table)
        return kKPDCBadParameter;
    // The handle is taken out first because clearing the table wipes connection too. A second
    // unload then finds null, closes nothing and still returns kKPDCNoErr.
    void* handle = table->connection;
    *table = {};
    if (handle)
        ::dlclose(handle);
    return kKPDCNoErr;
}

} // namespace

fs::path kodakLibraryFolder() {
    // A setting that is present but empty counts as not set.
    if (const std::optional<tDefaultsData> folder = defaultsData(ReadFromMyUserDefaults(kKodakLibraryFolderKey));
        folder && !folder->empty())
        return fs::path(std::string(folder->begin(), folder->end()));
    return kodakLibraryFolderOf(programPath());
}

// Going up twice drops the program's name and then its folder: "/opt/app/bin/station" gives
// "/opt/app/lib/vorn".
fs::path kodakLibraryFolderOf(const fs::path& program) { return program.parent_path().parent_path() / "lib" / "vorn"; }

KPDCError KPDCLoader_Load(const char* name, KPDCProcs_struct* table) {
    // A refused call leaves the table as it was. Past this point it is cleared without closing
    // anything, so a table already in use must be unloaded first or its handle is lost.
    if (!name || !table || !isPlainName(name))
        return kKPDCBadParameter;
    *table = {};
    KPDCError error = kKPDCNoErr;
    void* handle = openLibrary(name, &error);
    if (!handle)
        return error;
    KPDCProcs_struct& t = *table;
// The entry's name serves as both the table field and the symbol looked up. The macro returns from
// the enclosing function, so it must clear the table and close the handle itself.
#define VORN_REQUIRED(entry)                                                                                           \
    if (!bind(handle, #entry, &t.entry)) {                                                                             \
        *table = {};                                                                                                   \
        ::dlclose(handle);                                                                                             \
        return kKPDCEntryNotFound;                                                                                     \
    }
    VORN_REQUIRED(KPDCInitialize)
    VORN_REQUIRED(KPDCTerminate)
    VORN_REQUIRED(KPDCFreeRef)
    VORN_REQUIRED(KPDCSetCameraAddedNotification)
    VORN_REQUIRED(KPDCIteratorNext)
    VORN_REQUIRED(KPDCIteratorFind)
    VORN_REQUIRED(KPDCIteratorReset)
    VORN_REQUIRED(KPDCGetAttributeInfo)
    VORN_REQUIRED(KPDCGetAttributeValue)
    VORN_REQUIRED(KPDCSetAttributeValue)
    VORN_REQUIRED(KPDCAllocCameraIterator)
    VORN_REQUIRED(KPDCSendCommand)
    VORN_REQUIRED(KPDCSetCameraEventNotification)
    VORN_REQUIRED(KPDCAllocPropertyIterator)
    VORN_REQUIRED(KPDCAllocDirectoryIterator)
    VORN_REQUIRED(KPDCAllocDirItemByPath)
    VORN_REQUIRED(KPDCCreateDirItem)
    VORN_REQUIRED(KPDCStartCaptureSession)
    VORN_REQUIRED(KPDCEndCaptureSession)
    VORN_REQUIRED(KPDCSetDirectoryUpdateNotification)
    VORN_REQUIRED(KPDCDeleteDirItem)
    VORN_REQUIRED(KPDCAllocIORef)
    VORN_REQUIRED(KPDCAllocIORefFromFileHandleRef)
    VORN_REQUIRED(KPDCRead)
    VORN_REQUIRED(KPDCWrite)
    VORN_REQUIRED(KPDCSetPosition)
    VORN_REQUIRED(KPDCGetPosition)
    VORN_REQUIRED(KPDCAllocImage)
    VORN_REQUIRED(KPDCGetImageRectangle)
    VORN_REQUIRED(KPDCSampleBalance)
    VORN_REQUIRED(KPDCSavePersistentAttributes)
    VORN_REQUIRED(KPDCCheckImage)
#undef VORN_REQUIRED
    // Older libraries lack these; the callers check before calling them.
    (void)bind(handle, "KPDCAllocIORefFromPtr", &t.KPDCAllocIORefFromPtr);
    (void)bind(handle, "KPDCGetImageRectangleWithTest", &t.KPDCGetImageRectangleWithTest);
    (void)bind(handle, "KPDCSampleBalanceKelvin", &t.KPDCSampleBalanceKelvin);
    t.connection = handle;
    return kKPDCNoErr;
}

KPDCError KPDCLoader_Unload(KPDCProcs_struct* table) { return unload(table); }

KPDCError KPDCSharpenLoader_Load(const char* name, KPDCSharpenProcs_struct* table) {
    if (!name || !table || !isPlainName(name))
        return kKPDCBadParameter;
    *table = {};
    KPDCError error = kKPDCNoErr;
    // The reason in error is dropped: an absent file and an unusable one both come back as
    // kKPDCSharpenLoadFailed.
    void* handle = openLibrary(name, &error);
    if (!handle)
        return kKPDCSharpenLoadFailed;
    KPDCSharpenProcs_struct& t = *table;
    // The chain stops at the first missing entry; the partly filled table is then cleared below.
    const bool all = bind(handle, "KPDCSharpenInitializeLibrary", &t.KPDCSharpenInitializeLibrary) &&
                     bind(handle, "KPDCSharpenTerminateLibrary", &t.KPDCSharpenTerminateLibrary) &&
                     bind(handle, "KPDCSharpenCreateSharpenFilter", &t.KPDCSharpenCreateSharpenFilter) &&
                     bind(handle, "KPDCSharpenReleaseFilter", &t.KPDCSharpenReleaseFilter) &&
                     bind(handle, "KPDCSharpenGetBufferSizes", &t.KPDCSharpenGetBufferSizes) &&
                     bind(handle, "KPDCSharpenSetStripRects", &t.KPDCSharpenSetStripRects) &&
                     bind(handle, "KPDCSharpenStrip", &t.KPDCSharpenStrip) &&
                     bind(handle, "KPDCSharpenGetAttributeInfo", &t.KPDCSharpenGetAttributeInfo) &&
                     bind(handle, "KPDCSharpenGetAttributeValue", &t.KPDCSharpenGetAttributeValue) &&
                     bind(handle, "KPDCSharpenSetAttributeValue", &t.KPDCSharpenSetAttributeValue);
    if (!all) {
        *table = {};
        ::dlclose(handle);
        return kKPDCEntryNotFound;
    }
    t.connection = handle;
    return kKPDCNoErr;
}

KPDCError KPDCSharpen_Unload(KPDCSharpenProcs_struct* table) { return unload(table); }
