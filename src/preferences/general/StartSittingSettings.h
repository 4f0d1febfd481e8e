#pragma once
// The start-sitting settings: how the sitting folder is named or chosen, where the card's images
// are looked for, whether and how images are copied and named (the base-name record), which of
// five backup destinations receive a copy, and what is cleaned up on the card afterwards. The
// global record is also configuration 1; configurations 2 to 10 live in memory (only their names
// are used); the backup-destination table holds records 1 to 10, each stored under its own key.

#include "platform/streams/MStreamable_AC.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "utilities/naming/NamingSettings.h"
#include "utilities/startup/WorkFolders.h"

inline constexpr SInt16 kStartSittingConfigurationCount = 10;
inline constexpr SInt16 kBackupRecordCount = 10;
inline constexpr SInt16 kBackupDestinationCount = 5;
inline constexpr SInt16 kCopyFolderCount = 5;
// Destination n is on when its switch holds exactly this plus n.
inline constexpr SInt32 kBackupSwitchBase = 5500;

// One backup destination.
struct tBackupFilesStruct {
    SInt16 spare = 0;
    tmyFSSpec folder; // after validation: volume, the folder's own id, empty name, volume name
    SInt16 createDefaultFolder = 0;
    SInt16 shdfOption = 0;
    SInt16 masuOption = 0;
    Str31 destinationName;
    SInt16 placeChoice = 0;
    SInt16 overwriteFiles = 0;
    SInt16 outputKind = 0; // 0 the images saved in this sitting, 1 the whole image list
    SInt16 myclChoice = 0;
    SInt16 saveFileType = 0; // 1 copies the file as it is; other items convert
    SInt16 cropToSize = 0;
    SInt16 mtchOption = 0;
    SInt16 setOrientation = 0;
    SInt16 orientation = 0;
    SInt16 rotation = 0;
    SInt16 cropHeight = 0;
    SInt16 cropWidth = 0;
    unsigned char reserved[256] = {};
};

// Copy and naming settings of a sitting.
struct tCopyImagesPref {
    SInt16 createCopyFolders = 0;
    Str31 copyFolderNames[kCopyFolderCount];
    SInt16 useCopyFolder[kCopyFolderCount] = {};
    SInt16 entoOption = 0;
    SInt16 copyToSittingFolder = 0;
    SInt16 unmountCard = 0;
    SInt16 cpnwOption = 0;
    SInt16 askPhotographerID = 0;
    SInt16 askCardNumber = 0;
    tBaseNameStruct baseName;
    unsigned char reserved[128] = {};
};

struct tStartSittingPrefStruct {
    SInt16 sittingFolderMode = 0;
    SInt16 startKind = 0;
    Str31 cardVolumeName;
    SInt32 cardFolderDirID = 0;
    Str31 cardFolderName;
    SInt16 alwaysChooseCardFolder = 0;
    SInt16 unmvOption = 0;
    SInt16 deleteEmptySittingFolder = 0;
    Str31 fixedFolderName;
    SInt16 folderNameMode = 0; // 0 the fixed name, 1 the composed custom name, 2 the time of day
    SInt16 folderNameUseDate = 0;
    SInt16 folderNameUseLocation = 0;
    SInt16 folderNameUseText = 0;
    Str31 folderNameText;
    Str255 cardFolderPath;
    SInt16 includeSubFolders = 0;
    SInt16 fillNumberGaps = 0;
    SInt16 deleteCardImages = 0;
    SInt16 deleteEmptyCardFolders = 0;
    tCopyImagesPref copyImages;
    tBackupFilesStruct backupA;
    tBackupFilesStruct backupB;
    SInt16 findCardAutomatically = 0;
    SInt16 doNotPrompt = 0;
    SInt16 currentConfiguration = 0;
    Str31 configurationName;
    SInt32 backupSwitches[11] = {}; // element n (1 to 5): kBackupSwitchBase + n when on, else 0
    unsigned char reserved[212] = {};
};

template <> struct RecordDefinition<tBackupFilesStruct> {
    using R = tBackupFilesStruct;
    using Layout = RecordLayout<R, 422, Field<0, &R::spare>, Field<2, &R::folder>, Field<104, &R::createDefaultFolder>,
                                Field<106, &R::shdfOption>, Field<108, &R::masuOption>, Field<110, &R::destinationName>,
                                Field<142, &R::placeChoice>, Field<144, &R::overwriteFiles>, Field<146, &R::outputKind>,
                                Field<148, &R::myclChoice>, Field<150, &R::saveFileType>, Field<152, &R::cropToSize>,
                                Field<154, &R::mtchOption>, Field<156, &R::setOrientation>, Field<158, &R::orientation>,
                                Field<160, &R::rotation>, Field<162, &R::cropHeight>, Field<164, &R::cropWidth>,
                                Field<166, &R::reserved>>;
};

template <> struct RecordDefinition<tCopyImagesPref> {
    using R = tCopyImagesPref;
    using Layout =
        RecordLayout<R, 520, Field<0, &R::createCopyFolders>, Field<2, &R::copyFolderNames>,
                     Field<162, &R::useCopyFolder>, Field<172, &R::entoOption>, Field<174, &R::copyToSittingFolder>,
                     Field<176, &R::unmountCard>, Field<178, &R::cpnwOption>, Field<180, &R::askPhotographerID>,
                     Field<182, &R::askCardNumber>, Field<184, &R::baseName>, Field<392, &R::reserved>>;
};

// The backup switches are converted like every other number: left in the writing host's order,
// a file from a big-endian host would read every destination as off.
template <> struct RecordDefinition<tStartSittingPrefStruct> {
    using R = tStartSittingPrefStruct;
    using Layout = RecordLayout<
        R, 2072, Field<0, &R::sittingFolderMode>, Field<2, &R::startKind>, Field<4, &R::cardVolumeName>,
        Field<36, &R::cardFolderDirID>, Field<40, &R::cardFolderName>, Field<72, &R::alwaysChooseCardFolder>,
        Field<74, &R::unmvOption>, Field<76, &R::deleteEmptySittingFolder>, Field<78, &R::fixedFolderName>,
        Field<110, &R::folderNameMode>, Field<112, &R::folderNameUseDate>, Field<114, &R::folderNameUseLocation>,
        Field<116, &R::folderNameUseText>, Field<118, &R::folderNameText>, Field<150, &R::cardFolderPath>,
        Field<406, &R::includeSubFolders>, Field<408, &R::fillNumberGaps>, Field<410, &R::deleteCardImages>,
        Field<412, &R::deleteEmptyCardFolders>, Field<414, &R::copyImages>, Field<934, &R::backupA>,
        Field<1356, &R::backupB>, Field<1778, &R::findCardAutomatically>, Field<1780, &R::doNotPrompt>,
        Field<1782, &R::currentConfiguration>, Field<1784, &R::configurationName>, Field<1816, &R::backupSwitches>,
        Field<1860, &R::reserved>>;
};

// The global record (configuration 1); never null.
tStartSittingPrefStruct* getMyStartSittingPrefs();
// Configuration n: 1 the global record, 2 to 10 the configurations in memory; any other n
// answers the global record.
tStartSittingPrefStruct* getNewStartSittingPrefs(short n);
// The base-name record inside the global record.
tBaseNameStruct* getMyBaseNamePrefs();
// Backup-destination record n (1 to 10); null for any other n.
tBackupFilesStruct* getMyBackUpPrefs(short n);

// Factory values; false, doing nothing, for a null record.
bool setMyStartSittingPrefToFactoryDefaults(tStartSittingPrefStruct* record);
void setCopyImagePrefToFactoryDefaults(tCopyImagesPref* record);
void setBaseNameStructToFactoryDefaults(tBaseNameStruct* record);
void setBackupStructToFactoryDefaults(tBackupFilesStruct* record);
// Backup-destination records 1 to 10.
void setMyNewBackupPrefsToFactoryDefaults();

// Repairs the record in place; reads the global input settings. Nothing for null.
void validateStartSittingPrefs(tStartSittingPrefStruct* record);

// Whether backup destination n (1 to 5) of the global record is switched on: its switch holds
// exactly kBackupSwitchBase + n.
bool isBackupDestinationOn(short n);
// Switches destination n (1 to 5) of the global record on or off; nothing for another n.
void setBackupDestinationOn(short n, bool on);

// Big-endian stored order to memory (swap_) and back (swapFromHost_). Reading also takes backup
// switches that an older writer left in little-endian order.
void swap_MyStartSittingPrefStruct(tStartSittingPrefStruct& record, bool flag);
// An older little-endian writer left the switches unconverted: a switch that is no valid value
// as read but is one byte-reversed is taken reversed.
void takeBackupSwitchesInEitherOrder(tStartSittingPrefStruct& record);
void swapFromHost_MyStartSittingPrefStruct(tStartSittingPrefStruct& record, bool flag);
void swap_MyCopyImagesPref(tCopyImagesPref& record, bool flag);
void swapFromHost_MyCopyImagesPref(tCopyImagesPref& record, bool flag);
void swap_MyBaseNameStruct(tBaseNameStruct& record, bool flag);
void swapFromHost_MyBaseNameStruct(tBaseNameStruct& record, bool flag);
void swap_MyBackupFilesStruct(tBackupFilesStruct& record, bool flag);
void swapFromHost_MyBackupFilesStruct(tBackupFilesStruct& record, bool flag);

// The stored form in the user defaults: the global record under "startSittingPref2", each
// backup-destination record under "BackupFolder  " and two digits. Reads that end early throw
// TFailure after taking the fields before the failing one.
class TStartSittingPrefObject : public MStreamable_AC {
public:
    void ReadFrom(CStream_AC* stream) override;
    void WriteTo(CStream_AC* stream) const override;

    static void WriteMyCopyImagesPref(const tCopyImagesPref& record, CStream_AC& stream);
    static void ReadMyCopyImagesPref(tCopyImagesPref& record, CStream_AC& stream);
    static void WriteMyBaseNameStruct(const tBaseNameStruct& record, CStream_AC& stream);
    static void ReadMyBaseNameStruct(tBaseNameStruct& record, CStream_AC& stream);
    static void WriteMyBackupFilesStruct(const tBackupFilesStruct& record, CStream_AC& stream);
    static void ReadMyBackupFilesStruct(tBackupFilesStruct& record, CStream_AC& stream);
};

void writeStartSittingPrefs(CStream_AC& stream, const tStartSittingPrefStruct& record);
void readStartSittingPrefs(CStream_AC& stream, tStartSittingPrefStruct& record);
