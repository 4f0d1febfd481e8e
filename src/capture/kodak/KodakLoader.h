#pragma once
// Binds the Kodak DCS Pro camera libraries and the sharpening library by name at run time.
// A name is a library's name, never a path: the file "<name>.so" is looked for in the Kodak
// library folder, which is the settings key below when it is set, else the program's install
// folder ("lib/vorn" beside the program's "bin").

#include "capture/kodak/KPDCInterface.h"

#include <filesystem>

// The camera library's entries, in the order the handlers keep them.
struct KPDCProcs_struct {
    KPDCInitializeProc KPDCInitialize;
    KPDCTerminateProc KPDCTerminate;
    KPDCFreeRefProc KPDCFreeRef;
    KPDCSetCameraAddedNotificationProc KPDCSetCameraAddedNotification;
    KPDCIteratorNextProc KPDCIteratorNext;
    KPDCIteratorFindProc KPDCIteratorFind;
    KPDCIteratorResetProc KPDCIteratorReset;
    KPDCGetAttributeInfoProc KPDCGetAttributeInfo;
    KPDCGetAttributeValueProc KPDCGetAttributeValue;
    KPDCSetAttributeValueProc KPDCSetAttributeValue;
    KPDCAllocCameraIteratorProc KPDCAllocCameraIterator;
    KPDCSendCommandProc KPDCSendCommand;
    KPDCSetCameraEventNotificationProc KPDCSetCameraEventNotification;
    KPDCAllocPropertyIteratorProc KPDCAllocPropertyIterator;
    KPDCAllocDirectoryIteratorProc KPDCAllocDirectoryIterator;
    KPDCAllocDirItemByPathProc KPDCAllocDirItemByPath;
    KPDCCreateDirItemProc KPDCCreateDirItem;
    KPDCStartCaptureSessionProc KPDCStartCaptureSession;
    KPDCEndCaptureSessionProc KPDCEndCaptureSession;
    KPDCSetDirectoryUpdateNotificationProc KPDCSetDirectoryUpdateNotification;
    KPDCDeleteDirItemProc KPDCDeleteDirItem;
    KPDCAllocIORefProc KPDCAllocIORef;
    KPDCAllocIORefFromFileHandleRefProc KPDCAllocIORefFromFileHandleRef;
    KPDCAllocIORefFromPtrProc KPDCAllocIORefFromPtr; // optional
    KPDCReadProc KPDCRead;
    KPDCWriteProc KPDCWrite;
    KPDCSetPositionProc KPDCSetPosition;
    KPDCGetPositionProc KPDCGetPosition;
    KPDCAllocImageProc KPDCAllocImage;
    KPDCGetImageRectangleProc KPDCGetImageRectangle;
    KPDCGetImageRectangleWithTestProc KPDCGetImageRectangleWithTest; // optional
    KPDCSampleBalanceProc KPDCSampleBalance;
    KPDCSavePersistentAttributesProc KPDCSavePersistentAttributes;
    KPDCCheckImageProc KPDCCheckImage;
    void* connection;
    KPDCSampleBalanceKelvinProc KPDCSampleBalanceKelvin; // optional
};

struct KPDCSharpenProcs_struct {
    void* connection;
    KPDCSharpenInitializeLibraryProc KPDCSharpenInitializeLibrary;
    KPDCSharpenTerminateLibraryProc KPDCSharpenTerminateLibrary;
    KPDCSharpenCreateSharpenFilterProc KPDCSharpenCreateSharpenFilter;
    KPDCSharpenReleaseFilterProc KPDCSharpenReleaseFilter;
    KPDCSharpenGetBufferSizesProc KPDCSharpenGetBufferSizes;
    KPDCSharpenSetStripRectsProc KPDCSharpenSetStripRects;
    KPDCSharpenStripProc KPDCSharpenStrip;
    KPDCSharpenGetAttributeInfoProc KPDCSharpenGetAttributeInfo;
    KPDCSharpenGetAttributeValueProc KPDCSharpenGetAttributeValue;
    KPDCSharpenSetAttributeValueProc KPDCSharpenSetAttributeValue;
};

inline constexpr const char* kKodakLibraryFolderKey = "KodakLibraryFolder";
inline constexpr const char* kKodakProBackLibrary = "KodakDCSProBackCarbonLib";
inline constexpr const char* kKodakPro3SLRLibrary = "KodakDCSPro3SLRCarbonLib";
inline constexpr const char* kKodakPro4SLRLibrary = "KodakDCSPro4SLRCarbonLib";
inline constexpr const char* kKodakSharpenLibrary = "KPDCSharpenCarbonLib";

// Where the libraries are looked for.
std::filesystem::path kodakLibraryFolder();
// The install folder of a program's libraries: "lib/vorn" beside the folder that holds it.
std::filesystem::path kodakLibraryFolderOf(const std::filesystem::path& program);

// 0, 105 (null or over-long name, null table), the linker's code when the library cannot be
// loaded, or kKPDCEntryNotFound for the first missing required entry (the library is then let go).
KPDCError KPDCLoader_Load(const char* name, KPDCProcs_struct* table);
KPDCError KPDCLoader_Unload(KPDCProcs_struct* table);
// The same for the sharpening library; any failure to load it is 702.
KPDCError KPDCSharpenLoader_Load(const char* name, KPDCSharpenProcs_struct* table);
KPDCError KPDCSharpen_Unload(KPDCSharpenProcs_struct* table);
