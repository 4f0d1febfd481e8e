#pragma once
// The Kodak DCS Pro family handlers: each binds its family's camera library by name
// (KodakLoader.h) and decodes DCR files through it into 32-bit offscreens, sharpening the
// pictures that ask for it. The all-files handler owns one of each family.

#include "capture/KodakFamilyHandler.h"
#include "capture/kodak/KodakLoader.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TImageFileList;

// The station's own record in a picture (attribute 1901), 142 bytes as stored.
struct tMetaData {
    char signature[10] = {}; // kKodakMetaDataSignature and its zero
    SInt16 look = 0;
    SInt16 version = 0;
    UInt8 reserved[128] = {};
};
static_assert(sizeof(tMetaData) == 142);
inline constexpr char kKodakMetaDataSignature[] = "VORNKDCR";
inline constexpr SInt16 kKodakMetaDataVersion = 2;

// The balance modes of the colour balance window.
enum : short { kBalancePreset = 1, kBalanceClick = 2, kBalanceCustom = 3, kBalanceAutomatic = 4 };

// The full-size rectangle a click balance samples: the click scaled from the view to the picture
// (width and height swapped for a quarter turn), each coordinate made even, 8 pixels around it.
KPDCRect kodakClickSampleRect(Point click, Point viewSize, Point pictureSize, float rotation);
// The description of a look profile's bytes: the profile's own, else (bytes that are no profile)
// their last 254 bytes.
std::string kodakProfileNameOfData(const std::vector<char>& bytes);

// The rows of each strip a full-size picture is fetched in: the strips of `stripHeight` rows
// from the top, the last one clipped; a picture shorter than one strip is one strip.
std::vector<std::pair<int, int>> kodakStripRows(int height, int stripHeight);
// Whether a file's name is a DCR file's: at least four characters, ending ".dcr" in any case.
bool isKodakProImageFile(const FSSpec& file);

class TBaseKodakProCameraHandler : public MKodakFamilyHandler {
public:
    TBaseKodakProCameraHandler(const char* library, const char* familyWord);
    ~TBaseKodakProCameraHandler() override;
    TBaseKodakProCameraHandler(const TBaseKodakProCameraHandler&) = delete;
    TBaseKodakProCameraHandler& operator=(const TBaseKodakProCameraHandler&) = delete;

    // Loads the family's library (once) and starts it: 0, or the loader's or the library's code.
    virtual short Initialize(bool flag);
    // A new offscreen of the picture at resolution 0 (full size), 1 or 2, or null.
    GWorldPtr GetImage(FSSpec* file, unsigned short resolution, bool& flag) override;
    bool IsValidFile(const FSSpec& file) override { return isKodakProImageFile(file); }
    OSErr CanHandleFile(const FSSpec& file) override;
    void SetRotation(float degrees) override { fRotation = degrees; }
    OSType DoNewClickBalance(const FSSpec& file) override;

    // --- The camera ---
    // Loads the library afresh and prepares the first camera for tethered shooting: 0 found,
    // -1 none (or not prepared: reported), or the failure of Initialize. The pictures already
    // in the camera's memory are left there.
    short FindCamera();
    bool HasCamera() const { return fHasCamera; }
    // The pictures in the camera memory.
    long CheckFor760MemoryBuffer();
    // Copies the newest picture into a new file at `destination` and stamps the station's
    // default processing settings into it; then the picture leaves the camera memory. False
    // (nothing left at `destination`, the picture still in the memory) when it did not work.
    bool CopyImageToFolder(FSSpec* destination);
    // Writes the station's default processing settings into a DCR file and saves them: 0, or
    // the library's code (a file it cannot open is left alone).
    KPDCError ApplyDefaultsToFile(const FSSpec& file);
    // Takes the newest picture out of the camera memory.
    void CleanupImageFromCameraBody();
    // Sends the camera the grab command; without a camera it beeps.
    short GrabMode();
    // Sets the camera clock to this computer's local time; says how it went.
    void SetCameraTimeToThisMacTime();
    // A named property of the camera (its clock is "clockTime"): 0, or the library's code.
    KPDCError GetCameraProperty(const char* name, std::int32_t* value);
    // The newest picture of the camera memory decoded at a resolution without writing a file
    // (the Pro 4 SLR's preview); null here.
    virtual GWorldPtr GetImageFromCameraBody(unsigned short resolution) {
        (void)resolution;
        return nullptr;
    }

    // --- The current image: a DCR file's processing settings ---
    // Opens a picture as the current image (releasing the one before): 0, or the library's code.
    KPDCError OpenFileAndDoAllocation(const FSSpec& file);
    // Releases the current image without saving it.
    void Cleanup();
    // Opens a picture as the current image, kept open for rendering again after its settings
    // change: the first rendering at `resolution` (1 or 2), or null.
    GWorldPtr OpenKodak760Image(const FSSpec& file, unsigned short resolution);
    // The current image rendered again with its settings as they are now, or null.
    GWorldPtr GetMyImage();
    KPDCRef CurrentImage() const { return fCurrent; }
    // Writes the current image's settings into its file.
    KPDCError SaveCurrentImage();

    void SetBalanceMode(short mode) { fBalanceMode = mode; }
    short GetBalanceMode() const { return fBalanceMode; }

    KPDCError SetSharpness(SInt32 value);
    KPDCError GetSharpness(SInt32* value);
    KPDCError SetExposure(float stops);
    KPDCError GetExposure(float* stops);
    KPDCError GetMinExposure(float* stops);
    KPDCError GetMaxExposure(float* stops);
    KPDCError SetNewWhiteBalance(UInt16* triple); // made valid first
    KPDCError GetCurrentWhiteBalance(UInt16* triple);
    // In preset mode the illuminant's preset becomes the white balance, in custom and automatic
    // modes those balances; in click mode the white balance stays. The illuminant is written
    // when no read failed.
    KPDCError SetIlluminant(short illuminant);
    KPDCError GetIlluminant(SInt32* illuminant);
    KPDCError SetNoiseReductionMode(SInt32 value);
    KPDCError GetNoiseReductionMode(SInt32* value);
    KPDCError SetNoiseReductionValue(SInt32 value);
    KPDCError GetNoiseReductionValue(SInt32* value);
    KPDCError SetNoiseRadius(SInt32 value);
    KPDCError GetNoiseRadius(SInt32* value);
    // Lists: `count` holds the room of `values` and then the number given.
    KPDCError GetAvailableNoiseReductionModes(SInt32* values, UInt32* count);
    KPDCError GetAvailableWhiteBalanceIDs(SInt32* values, UInt32* count);
    KPDCError GetDefaultRadiusSettings(SInt32* values, UInt32* count);
    KPDCError GetDefaultNoiseStrengthSettings(SInt32* values, UInt32* count);
    KPDCError SetNewSharpness(const SInt32* triple);
    KPDCError GetNewSharpness(SInt32* triple);
    KPDCError GetNewSharpness(KPDCRef image, SInt32* triple);
    // One of the presets 1861 (as taken) to 1865 (high); another attribute is refused.
    KPDCError GetDefaultSharpenSettings(short attribute, SInt32* triple);
    KPDCError GetKelvinBalanceID(UInt16* setting);
    // The range of an illuminant's attribute, 322 to 325; another attribute is refused.
    KPDCError GetKelvinSettings(UInt16* range, short attribute);
    KPDCError SetKelvinSettings(UInt16 kelvin, short illuminant);
    KPDCError GetColorBalance(SInt16* rgb);
    KPDCError SetColorBalance(const SInt16* rgb);
    KPDCError GetExposureLevelsID(float* levels);
    KPDCError SetExposureLevelsID(const float* levels);
    KPDCError GetMaxMinMidToneValues(float* limits, float* gap);

    // The station's record. Reading never writes: a missing or foreign record reads as the
    // default one, and the read's result is answered.
    KPDCError SetMetaData(const tMetaData* record);
    KPDCError SetMetaData(KPDCRef image, const tMetaData* record);
    KPDCError GetMetaData(tMetaData* record);
    KPDCError GetMetaData(KPDCRef image, tMetaData* record);
    static void SetMetaData2Default(tMetaData* record);

    // Looks. Setting one writes its installed profile into the picture (a missing profile beeps
    // and writes nothing); reading one never writes.
    KPDCError SetLook(short look);
    KPDCError SetLook(tMetaData* record, short look);
    short GetLook();
    short GetLook(KPDCRef image);
    short GetLastLook() const { return fLook; }
    // The look profile's bytes in a new handle, or null.
    Handle GetLookData(KPDCRef image);
    // The current image's look description; answers its look or -1.
    short GetLookProfileName(std::string& name);

    // Stamps the station's defaults and look into the current image, saves and releases it.
    KPDCError ApplyColorSettingsFromPref();
    // Makes these the station's defaults and stores them where a preference document is open.
    void SetAsDefault(SInt32 illuminant, SInt32 look, SInt32 sharpness, float exposure, const UInt16* whiteBalance,
                      SInt32 noiseMode, SInt32 noiseValue, SInt32 noiseRadius, const SInt32* triple);
    // White balance from a click in a view of the current image; says what went wrong.
    KPDCError DoClickBalance(Point click, Point viewSize);
    // The current image's settings onto the other DCR pictures of the list of the same camera
    // model (marked ones only when asked), each saved and announced; the current image is
    // released. Answers the pictures changed.
    int ApplySettingsToOtherImages(bool markedOnly);
    int ApplySettingsToOtherImages(TImageFileList& list, bool markedOnly);

    void SetNumberOfLines(short lines) { fStripHeight = lines; }
    short GetNumberOfLines() const { return fStripHeight; }
    // The width and height attributes of a resolution; other values leave the outputs alone.
    static void GetWidthAndHeightFromResID(unsigned short resolution, std::uint32_t* width, std::uint32_t* height);
    void DCS760UnloadAndFreeLibrary();
    bool IsLibraryStarted() const { return fLibraryLoaded && fLibraryStarted; }
    KPDCProcs_struct& Procs() { return fProcs; }
    KPDCRef LibraryRef() const { return fLibraryRef; }

protected:
    // The strip height of a full-size decode (the Pro back and Pro 4 SLR fetch 512 rows).
    virtual void PrepareDecode(unsigned short resolution) { (void)resolution; }

    GWorldPtr decodeNewestPicture(unsigned short resolution);

private:
    // `name` names the picture in the message for a file that is no DCR file.
    GWorldPtr decode(int descriptor, unsigned short resolution, const std::string& name);
    GWorldPtr decodeImage(unsigned short resolution);
    KPDCError setProperty(const char* name, std::int32_t value);
    std::string memoryPath();
    // The newest picture's reference (the caller frees it), or the library's code.
    KPDCError newestPicture(KPDCRef* picture);
    KPDCError stampDefaults(KPDCRef image);
    struct tColourPlan;
    tColourPlan colourPlan(bool sharpen);
    // Works on the whole picture's 16-bit samples, in the machine's byte order.
    KPDCError colourProcess(const tColourPlan& plan, std::uint16_t* buffer, int width, int height);
    void report(KPDCError error, const char* stage);

    std::string fLibraryName;
    std::string fFamilyWord;
    bool fLibraryLoaded = false;
    bool fLibraryStarted = false;
    KPDCProcs_struct fProcs{};
    KPDCRef fLibraryRef = nullptr;
    float fRotation = 0;
    KPDCRef fImage = nullptr;
    short fStripHeight = 64;
    KPDCRef fCamera = nullptr;
    std::string fMemoryFolder;
    bool fHasCamera = false;
    bool fTransferring = false;
    KPDCRef fCurrent = nullptr;
    KPDCRef fCurrentIO = nullptr;
    int fCurrentDescriptor = -1;
    short fBalanceMode = kBalancePreset;
    short fLook = 0;
    unsigned short fRenderResolution = 2;

    KPDCError readAttribute(KPDCRef image, std::uint32_t attribute, void* value, std::uint32_t count);
    KPDCError writeAttribute(KPDCRef image, std::uint32_t attribute, const void* value, std::uint32_t count);
    KPDCError readList(std::uint32_t attribute, SInt32* values, UInt32* count);
    KPDCError writeLookProfile(short look);
};

// Opens a picture for reading and writing, or only for reading when it may not be written.
int openKodakPicture(const FSSpec& file);

class TKodakPro3SLRCameraHandler : public TBaseKodakProCameraHandler {
public:
    TKodakPro3SLRCameraHandler() : TBaseKodakProCameraHandler(kKodakPro3SLRLibrary, "Pro3SLR") {}
};

class TKodakProBackCameraHandler : public TBaseKodakProCameraHandler {
public:
    TKodakProBackCameraHandler() : TBaseKodakProCameraHandler(kKodakProBackLibrary, "ProBack") {}

protected:
    void PrepareDecode(unsigned short resolution) override;
};

class TKodakPro4SLRCameraHandler : public TBaseKodakProCameraHandler {
public:
    TKodakPro4SLRCameraHandler() : TBaseKodakProCameraHandler(kKodakPro4SLRLibrary, "Pro4SLR") {}
    GWorldPtr GetImageFromCameraBody(unsigned short resolution) override { return decodeNewestPicture(resolution); }

protected:
    void PrepareDecode(unsigned short resolution) override;
};

// The camera clock's form of a time given in seconds since 1904: seconds since 1970-01-01
// 00:00:00 plus an hour, big-endian; times before that count as that. Answers the number written.
std::uint32_t ConvertLongToStiffKodak(std::uint32_t seconds, unsigned char out[4]);

// The camera's events (set by the library's callback, read by the Kodak camera handler's poll):
// a new picture is waiting once both "folder content" and "file added" were seen.
extern bool gKPDCFolderContent;
extern bool gKPDCAddFile;
extern bool gKPDCDeleteFile;
extern bool gFolderContentChanged;
void CameraEventHandler(std::uint32_t event, std::uint32_t detail, const char* text, std::uint32_t length,
                        void* context);
bool checkKPDCCheckIfFileWritten();
void resetKPDCCheckFolderContent();

// A library code in the operator's words with the code after them: "no camera is connected (198)".
std::string kodakResultInWords(KPDCError error);
// Says a library code other than 0: `what` failed (the start of a sentence), then why.
void displayKodakSDKErrorCode(KPDCError error, std::string_view what);

// The message for a picture that is no DCR file, naming it so the operator finds it.
std::string notADCRFileText(const std::string& name);

// Puts the three family handlers behind the all-files handler (the programs' wiring calls it).
void installKodakFamilyHandlers();
