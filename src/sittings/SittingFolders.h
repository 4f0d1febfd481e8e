#pragma once
// The folders of a sitting, as the application prepares and cleans them up: the free-space
// check, the removal of old sitting folders, creating or choosing the sitting folder with its
// name and in-folders and handing it to the current input handler, the card clean-up after a
// card sitting, and moving a sitting shot into the temporary folder into a real sitting folder.
// The application owns the one object (getSittingFolders); it keeps the current sitting folder
// and the sitting's date and time texts.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "sittings/BarcodeMatchCopy.h"

#include <cstdint>

enum : short {
    kExistingFolderAlert = 1005,    // ^0 the name; item 1 uses the existing folder
    kDeleteCardImagesAlert = 1016,  // item 1 deletes
    kLowDiskSpaceAlert = 1058,      // ^0 the free megabytes; item 1 opens the folder deletion
    kBarcodeDeleteCardAlert = 1086, // item 1 deletes
    kBarcodeKeepCardAlert = 1087,   // item 2 deletes
};

inline constexpr OSErr kSittingCancelled = -99;
// Below this many free bytes the operator is warned; below the second a sitting does not start.
inline constexpr std::uint64_t kLowDiskSpaceBytes = 100000000;
inline constexpr std::uint64_t kFullDiskBytes = 10000000;

enum class tDiskSpace { enough, low, full };

class TSittingFolders {
public:
    // The current sitting folder (folder form); unset until the first sitting.
    const FSSpec& GetSittingFSSpec() const { return fSittingFSSpec; }
    // Also hands it to the current input handler.
    void SetSittingFSSpec(const FSSpec& folder);
    const Str32& GetSittingDateString() const { return fDateString; }
    const Str32& GetSittingTimeString() const { return fTimeString; }

    // Stores the moment's date and time texts and returns the date-time folder name of the
    // folder mode.
    Str63 BuildDateTimeString();
    Str63 BuildDateTimeString(const DateTimeRec& now);
    // The texts that label a folder made now: the sitting's own (when a sitting runs) or the
    // moment's; date format 1 or 2 takes the date in that style.
    void GetStartSittingFolderCreationStrings(Str32& date, Str32& time, Str255& folderInfo, short dateFormat);

    // Reads the free space of the main images folder's volume: low shows alert 1058 (item 1
    // opens the window for deleting sitting folders); full tells the operator the sitting
    // cannot start.
    tDiskSpace CheckForAvailableHardDiskSpace();
    tDiskSpace CheckForAvailableHardDiskSpace(std::uint64_t freeBytes, std::uint64_t totalBytes);
    // With the preview setting on: removes the old sitting folders of the sitting directory,
    // asking for each unless the sitting directory is the default one beside the program.
    void DeleteOldSittingFoldersAtStart();

    // Creates or chooses the sitting folder by the folder mode and hands it to the input
    // handler: 0, kSittingCancelled, or the error that kept it from being made (reported; the
    // handler then keeps its folder).
    OSErr CreateCustomFolder();
    OSErr CreateCustomFolder(const DateTimeRec& now);
    // Finds or creates the enabled in-folders inside the folder (folder form), fifth to first;
    // the folder becomes the last one handled and the input handler's sitting folder.
    void CreateAllInFolders(FSSpec& folder);

    // After a card sitting: deletes the card's copied images as the settings ask, then
    // unmounts the card.
    void DeletePCCardAndUnmount();
    void SpecialDeletePCCardAndUnmount();

    // Copies the temporary folder's images by the barcode match list into a new named sitting
    // folder; the result of making that folder.
    OSErr DoFinalStep();
    // The last DoFinalStep's copy: the temporary folder may be emptied only when complete.
    const tBarcodeCopyResult& GetLastBarcodeCopy() const { return fLastBarcodeCopy; }

private:
    OSErr nameFolder(const DateTimeRec& now, Str255& name, bool& resumed);
    OSErr chooseExistingFolder(short prompt);
    OSErr findOrMakeInMainFolder(const Str255& name);
    bool cleanCard(const FSSpec& cardFolder, bool subFolders);

    FSSpec fSittingFSSpec = unsetSpec();
    Str32 fDateString;
    Str32 fTimeString;
    tBarcodeCopyResult fLastBarcodeCopy;

    static FSSpec unsetSpec();
};

TSittingFolders& getSittingFolders();

// The name of the current sitting folder, empty before the first sitting; the station installs it
// as gSittingFolderNameSource for the base names.
Str63 currentSittingFolderName();

// The temporary sitting folder beside the program, found or created (folder form); the
// creation's code.
OSErr findOrCreateTemporarySittingFolder(FSSpec* folder);
