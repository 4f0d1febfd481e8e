#pragma once
// The input settings: where the images of a sitting come from (the input type that picks the
// input handler, the camera or file source chosen on the panel), the camera's name and
// companion application, the hot-folder options, school-photography mode and the switches the
// capture, review and school code read. One global record, configurations 2 to 10 beside it
// (only their names are used).

#include "platform/streams/MStreamable_AC.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

inline constexpr OSType kCameraSourceKind = fourCC("came");
inline constexpr OSType kFileSourceKind = fourCC("file");

// Input types the handlers are chosen by; every other type is the hot-folder and card handler.
enum : SInt16 {
    kInputTypePhotoshopFiles = 1, // also the Sony St5 in mode 3: the main window's card sitting
    kInputTypeAllReadableFiles = 2,
    kInputTypeKodakTethered = 7,
    kInputTypeKodakCard = 10,
    kInputTypeFujiMode1 = 11,
    kInputTypeFujiMode3 = 12,
    kInputTypeGenericFiles = 14,
    kInputTypeCameraHotFolder = 15,
    kInputTypeNikon = 17,
    kInputTypeCanon = 18,
};

// Camera source items of the panel's source popup.
enum : SInt16 {
    kCameraSourceSonySt5 = 1,
    kCameraSourceSonyDKC5000 = 2,
    kCameraSourceKodak = 3,
    kCameraSourceFuji = 4,
    kCameraSourceHotFolder = 5,
    kCameraSourceNikon = 6,
    kCameraSourceCanon = 7,
    kCameraSourcePCCard = 8,
};

inline constexpr SInt16 kFileSourceAllReadable = 3;
inline constexpr SInt16 kInputConfigurationCount = 10;

// One source choice of the panel.
struct tSource {
    SInt16 source = 0;  // item of the source popup, 1-based
    SInt16 mode = 0;    // 1 "Event Imaging", 2 "Portrait Studio", 3 "Photo Proofing"
    SInt16 useCard = 0; // the memory-card box when this source was shown
};

struct tInputPrefs {
    SInt16 inputType = 0;
    SInt16 defaultRotation = 0;
    SInt16 useEmbeddedThumbnails = 0;
    OSType sourceKind = 0; // kCameraSourceKind or kFileSourceKind
    tSource cameraSource;
    tSource fileSource;
    SInt16 confirmEachImage = 0;
    SInt16 acqpPreference = 0;
    SInt16 renameNewImages = 0;
    SInt16 askPackageQuantities = 0;
    SInt16 fgapPreference = 0;
    Str31 cameraName;
    SInt16 showNewImages = 0;
    SInt16 launchCameraApp = 0;
    Str31 cameraAppName;
    SInt16 cameraAppToFront = 0;
    SInt16 clearHotFolderAtStart = 0;
    SInt16 clearHotFolderOnReturn = 0;
    SInt16 keepImageProperties = 0;
    SInt16 schoolPhotographyMode = 0;
    SInt16 trimPendingHotFolderFiles = 0;
    SInt16 kodakSearchOrder = 0;
    SInt16 schoolAcceptAllFiles = 0;
    SInt16 markNewImages = 0;
    float settleDelay = 0; // seconds, 0 to 99.99
    SInt16 usePCCard = 0;
    SInt16 showOnExternalDisplays = 0;
    SInt16 currentConfiguration = 0;
    Str31 configurationName;
    SInt16 rotateByMetadata = 0;
    SInt16 reserved = 0;
};

template <> struct RecordDefinition<tSource> {
    using R = tSource;
    using Layout = RecordLayout<R, 6, Field<0, &R::source>, Field<2, &R::mode>, Field<4, &R::useCard>>;
};

// The older file leaves the metadata switch and the reserved word in the writing host's order.
template <> struct RecordDefinition<tInputPrefs> {
    using R = tInputPrefs;
    using Layout =
        RecordLayout<R, 164, Field<0, &R::inputType>, Field<2, &R::defaultRotation>,
                     Field<4, &R::useEmbeddedThumbnails>, Field<6, &R::sourceKind>, Field<10, &R::cameraSource>,
                     Field<16, &R::fileSource>, Field<22, &R::confirmEachImage>, Field<24, &R::acqpPreference>,
                     Field<26, &R::renameNewImages>, Field<28, &R::askPackageQuantities>, Field<30, &R::fgapPreference>,
                     Field<32, &R::cameraName>, Field<64, &R::showNewImages>, Field<66, &R::launchCameraApp>,
                     Field<68, &R::cameraAppName>, Field<100, &R::cameraAppToFront>,
                     Field<102, &R::clearHotFolderAtStart>, Field<104, &R::clearHotFolderOnReturn>,
                     Field<106, &R::keepImageProperties>, Field<108, &R::schoolPhotographyMode>,
                     Field<110, &R::trimPendingHotFolderFiles>, Field<112, &R::kodakSearchOrder>,
                     Field<114, &R::schoolAcceptAllFiles>, Field<116, &R::markNewImages>, Field<118, &R::settleDelay>,
                     Field<122, &R::usePCCard>, Field<124, &R::showOnExternalDisplays>,
                     Field<126, &R::currentConfiguration>, Field<128, &R::configurationName>,
                     Field<160, &R::rotateByMetadata, Unswapped>, Field<162, &R::reserved, Unswapped>>;
};

// The global record (configuration 1); never null.
tInputPrefs* getMyInputPrefs();
// Configuration n: 1 the global record, 2 to 10 the configurations kept in memory; any other n
// answers the global record.
tInputPrefs* getNewInputPrefs(short n);

// False, doing nothing, for a null record.
bool setMyInputPrefToFactoryDefaults(tInputPrefs* record);
// Repairs the record in place, then validates the global start-sitting record, which reads the
// repaired source kind and input type. Nothing for null.
void validateInputPrefs(tInputPrefs* record);

// The input type of a source choice; -1 for an item outside the lists. Camera source 8 (the PC
// card) also sets usePCCard of the global record.
SInt16 translateFileSourceToInput(const tSource* source);
SInt16 translateCameraSourceToInput(const tSource* source);

// Big-endian stored order to memory (swap_) and back (swapFromHost_).
void swap_MytSource(tSource& record, bool flag);
void swapFromHost_MytSource(tSource& record, bool flag);
void swap_MyInputPrefs(tInputPrefs& record, bool flag);
void swapFromHost_MyInputPrefs(tInputPrefs& record, bool flag);

bool IsSchoolPhotographyMode();

// The tethered Kodak camera as input (type 7, camera source 3 in mode 1 without card), then
// every settings record is saved.
void setInputToKodakDirectConnect();

// The stored form in the user defaults, kept under "inputPref".
class TInputPrefs : public MStreamable_AC {
public:
    // Stops quietly at the first failing read, keeping what it read.
    void ReadFrom(CStream_AC* stream) override;
    void WriteTo(CStream_AC* stream) const override;
};

// The stored order on a record; a value that ends early throws TFailure after taking the fields
// before it.
void writeInputPrefs(CStream_AC& stream, const tInputPrefs& record);
void readInputPrefs(CStream_AC& stream, tInputPrefs& record);
