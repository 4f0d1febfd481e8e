#pragma once
// Reading and writing the per-image records in an image file's resource fork (on Linux its
// AppleDouble side file, which every copy, move, rename, delete and trash carries along).
//
// The records are optional: in the photo station a reader answers false, and a writer writes
// nothing, while the setting that governs its record is off (image properties: the input
// settings' keep-properties switch; chroma-key and colour records: the chroma-key mode
// settings' per-image switches). A reader also answers false when the record is missing, and
// then leaves the caller's record as it was. A record that is there but cannot be used (wrong
// size, unreadable fork) is reported once through the message path and read as missing, so
// the caller goes on with its defaults and never with a half-read record. Every record read is
// validated. A writer that cannot write reports why and answers the code.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "sittings/PerImageRecords.h"
#include "utilities/files/FileObject.h"

// Which program uses the records: the spooler reads and writes them whatever the settings say.
enum class PerImageRecordPolicy { photoStation, spooler };
// Answers the policy in force before.
PerImageRecordPolicy setPerImageRecordPolicy(PerImageRecordPolicy policy);
PerImageRecordPolicy perImageRecordPolicy();

// Whether the settings let the photo station keep each record (always true for the spooler).
bool keepsImageProperties();
bool keepsCKImageProperties();
bool keepsCocoaColorAdjust();

// Writers: noErr when written or when the setting is off (nothing written); otherwise the code
// that stopped the write, already reported. The file's type and creator are kept.
OSErr savePropertiesToFile(CFileObject* file, const tImageProperties* record);
OSErr savePropertiesToFile(const FSSpec& image, const tImageProperties* record);
OSErr saveCKPropertiesToFile(CFileObject* file, const tCKImageProperties* record);
OSErr saveCKPropertiesToFile(const FSSpec& image, const tCKImageProperties* record);
OSErr saveColorAdjustToFile(CFileObject* file, const myCocoaImageColorAdjustInfo* record);
OSErr saveColorAdjustToFile(const FSSpec& image, const myCocoaImageColorAdjustInfo* record);

// Readers: true with the validated record; false (record untouched) when the setting is off or
// the record is missing or unusable. Any thread: off the event thread the record is read as
// stored, without the event thread's chain of open resource files.
bool loadPropertiesFromFile(CFileObject* file, tImageProperties* record);
bool loadPropertiesFromFile(const FSSpec& image, tImageProperties* record);
bool loadCKPropertiesFromFile(CFileObject* file, tCKImageProperties* record);
bool loadCKPropertiesFromFile(const FSSpec& image, tCKImageProperties* record);
bool loadColorAdjustFromFile(CFileObject* file, myCocoaImageColorAdjustInfo* record);
bool loadColorAdjustFromFile(const FSSpec& image, myCocoaImageColorAdjustInfo* record);
