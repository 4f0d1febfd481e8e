#pragma once
// The Kodak DCS Pro family handlers: each binds its family's camera library by name
// (KodakLoader.h) and decodes DCR files through it into 32-bit offscreens, sharpening the
// pictures that ask for it. The all-files handler owns one of each family.

#include "capture/KodakFamilyHandler.h"
#include "capture/kodak/KodakLoader.h"

#include <string>
#include <utility>
#include <vector>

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
    // The newest picture of the camera memory decoded at a resolution without writing a file
    // (the Pro 4 SLR's preview); null here.
    virtual GWorldPtr GetImageFromCameraBody(unsigned short resolution) {
        (void)resolution;
        return nullptr;
    }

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
    KPDCError colourProcess(std::vector<std::uint16_t>& buffer, int width, int height, bool sharpen);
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
};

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

// The message for a picture that is no DCR file, naming it so the operator finds it.
std::string notADCRFileText(const std::string& name);

// Puts the three family handlers behind the all-files handler (the programs' wiring calls it).
void installKodakFamilyHandlers();
