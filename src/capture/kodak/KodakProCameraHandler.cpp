/*
 * Decodes Kodak DCR pictures into offscreens through a camera library that is loaded at run time
 * and called through the table fProcs. Initialize has to fill that table and start the library
 * before a picture can be opened. GetImage opens the file and hands it to decode, which makes the
 * library's references, and decodeImage picks the size, settles a colour plan, fetches the rows
 * and unpacks them. Both decode paths share fImage: decode fills and frees it for one picture,
 * while GetMyImage lends it the picture kept open in fCurrent. Failures end in a null offscreen,
 * in most cases after a message to the operator.
 */
#include "capture/kodak/KodakProCameraHandler.h"

#include "capture/KodakFamilyMaker.h"
#include "capture/kodak/KodakColourBalance.h"
#include "capture/kodak/SharpenManager.h"
#include "imaging/ColorSyncMatching.h"
#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/TransformPixels.h"
#include "platform/color/ProfileSearch.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/LargeMemory.h"
#include "platform/toolbox/Memory.h"
#include "preferences/general/InputSettings.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/UserMessages.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Attribute numbers as the library takes them. 401 and 402 are also what
// GetWidthAndHeightFromResID gives for resolution 0.
enum : std::uint32_t {
    kFullWidth = 401,
    kFullHeight = 402,
    kScaleBy16 = 1950,
    kOutputColourSpace = 1953,
    kProcessingState = 1922,
    kSharpeningTriple = 1860,
    kLookProfile = 1903,
};
// Rows per strip for the Pro back and Pro 4 SLR; a handler that does not ask for it keeps the 64
// that fStripHeight starts with.
constexpr short kBigStrip = 512;
constexpr OSErr kFileLocked = -54;
// Both profiles are looked up by these names in colourPlan. A missing one drops the steps that
// need it and does not stop the decode.
constexpr const char* kWorkingProfile = "DCSRGB.icm";
constexpr const char* kLabProfile = "lab8_mft2.icm";

// The file's descriptor, closed when the decode ends.
class CDescriptor {
public:
    // Takes over the descriptor. A negative one, from a failed open, is accepted and not closed,
    // so callers can wrap the result first and test get() afterwards.
    explicit CDescriptor(int descriptor) : fDescriptor(descriptor) {}
    ~CDescriptor() {
        if (fDescriptor >= 0)
            ::close(fDescriptor);
    }
    // A copy would close the same descriptor twice, and the second close could hit a file opened
    // in between.
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int get() const { return fDescriptor; }

private:
    int fDescriptor;
};

} // namespace

// Tries for write access first and falls back to reading only when the refusal was about
// permission, for instance EROFS on a locked volume. A missing file is not tried again. The caller
// owns the descriptor and has to close it; -1 means there is none.
int openKodakPicture(const FSSpec& file) {
    std::filesystem::path path;
    if (pathFromFSSpec(&file, &path) != noErr)
        return -1;
    int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return descriptor;
}

namespace {

// The profile bytes of attribute 1903, or none.
std::vector<char> lookProfileOf(KPDCProcs_struct& procs, KPDCRef image) {
    // The first call gives the type and byte count that the second must pass back. A picture
    // without the attribute, an empty one and a failed read all come out as an empty vector, which
    // colourPlan takes as "no look".
    std::uint32_t type = 0, count = 0;
    if (procs.KPDCGetAttributeInfo(image, kLookProfile, &type, &count) != kKPDCNoErr || count == 0)
        return {};
    std::vector<char> bytes(count);
    if (procs.KPDCGetAttributeValue(image, kLookProfile, type, count, bytes.data()) != kKPDCNoErr)
        return {};
    return bytes;
}

// Copies the bytes into a new handle that the caller disposes of. Null when the memory could not
// be had.
Handle handleOf(const std::vector<char>& bytes) {
    Handle handle = NewHandle(bytes.size());
    if (handle)
        std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

} // namespace

// Each pair is a top row and the row after the last one. A height of 1000 in strips of 512 gives
// (0, 512) and (512, 1000); a height of 40 in strips of 64 gives (0, 40). A strip height of 0 has
// to be refused, since the loop would never advance.
std::vector<std::pair<int, int>> kodakStripRows(int height, int stripHeight) {
    std::vector<std::pair<int, int>> strips;
    if (height <= 0 || stripHeight <= 0)
        return strips;
    for (int top = 0; top < height; top += stripHeight)
        strips.emplace_back(top, std::min(height, top + stripHeight));
    return strips;
}

// The space after each pair of \xA5 matters: a hex escape takes in every hex digit that follows
// it. In Mac Roman this byte is a bullet.
std::string notADCRFileText(const std::string& name) { return "\"" + name + "\": \xA5\xA5 NOT a DCR File! \xA5\xA5"; }

bool isKodakProImageFile(const FSSpec& file) {
    const std::string name(file.name.text());
    // Without this test the subtraction below would wrap round for a short name and substr would
    // throw.
    if (name.size() < 4)
        return false;
    std::string ending = name.substr(name.size() - 4);
    // tolower is undefined for negative values, which a plain char can hold for accented letters,
    // hence the cast to unsigned char.
    for (char& c : ending)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".dcr";
}

// Only keeps the two names. The library is not touched until Initialize, so a handler can be made
// on a station that lacks it.
TBaseKodakProCameraHandler::TBaseKodakProCameraHandler(const char* library, const char* familyWord)
    : fLibraryName(library), fFamilyWord(familyWord) {}

TBaseKodakProCameraHandler::~TBaseKodakProCameraHandler() {
    // DCS760UnloadAndFreeLibrary calls Cleanup again, so Cleanup has to stand being called with
    // nothing left to release.
    Cleanup();
    DCS760UnloadAndFreeLibrary();
}

// Loading and starting are tracked apart. A library that loaded but would not start stays loaded,
// and the next call answers 0 without another try; callers therefore test IsLibraryStarted and do
// not rely on the answer alone.
short TBaseKodakProCameraHandler::Initialize(bool flag) {
    if (fLibraryLoaded)
        return 0;
    fProcs = {};
    const KPDCError loaded = KPDCLoader_Load(fLibraryName.c_str(), &fProcs);
    if (loaded != kKPDCNoErr) {
        // Only the Kodak camera input needs the library; any other input reads DCR files without
        // it, so a station without it says nothing until the operator picks that input.
        if (getMyInputPrefs()->inputType != kInputTypeKodakTethered)
            return short(loaded);
        // This name serves the message only, for example "KodakDCSProBackLib"; the loader was
        // given fLibraryName.
        const std::string library = "KodakDCS" + fFamilyWord + "Lib";
        DisplayNormalMessage((loaded == kKPDCLibraryNotFound
                                  ? "Could not find Library: " + library
                                  : "An error occured trying to load the Library: " + library)
                                 .c_str());
        return short(loaded);
    }
    fLibraryLoaded = true;
    const KPDCError started = fProcs.KPDCInitialize(flag ? 1 : 0, &fLibraryRef);
    fLibraryStarted = started == kKPDCNoErr;
    return short(started);
}

// The order is fixed: references are freed while the library still runs, it is terminated while
// its code is still loaded, and it is unloaded last. The tests of the procedure pointers let this
// run when no library was ever loaded. Every flag and reference is reset, so a second call does
// nothing more and Initialize can load afresh.
void TBaseKodakProCameraHandler::DCS760UnloadAndFreeLibrary() {
    Cleanup();
    if (fImage && fProcs.KPDCFreeRef)
        (void)fProcs.KPDCFreeRef(fImage);
    fImage = nullptr;
    if (fCamera && fProcs.KPDCFreeRef)
        (void)fProcs.KPDCFreeRef(fCamera);
    fCamera = nullptr;
    fHasCamera = false;
    if (fLibraryStarted && fProcs.KPDCTerminate)
        (void)fProcs.KPDCTerminate(fLibraryRef);
    fLibraryStarted = false;
    fLibraryRef = nullptr;
    if (fLibraryLoaded)
        (void)KPDCLoader_Unload(&fProcs);
    fLibraryLoaded = false;
}

void TBaseKodakProCameraHandler::GetWidthAndHeightFromResID(unsigned short resolution, std::uint32_t* width,
                                                            std::uint32_t* height) {
    // Resolution 0 gives 401 and 402, 1 gives 403 and 404, 2 gives 405 and 406. Above 2 the
    // outputs stay as they were, so the caller must set them beforehand.
    if (resolution > 2)
        return;
    *width = 401u + 2u * resolution;
    *height = 402u + 2u * resolution;
}

// Lets the library judge the file by making an image of it and freeing it at once; the answer is
// the library's own code, 0 when it could.
OSErr TBaseKodakProCameraHandler::CanHandleFile(const FSSpec& file) {
    if (!IsLibraryStarted())
        if (const short error = Initialize(false); error != 0)
            return error;
    // Catches a library that an earlier call loaded but could not start, for which Initialize
    // answers 0.
    if (!IsLibraryStarted())
        return -1;
    std::filesystem::path path;
    if (pathFromFSSpec(&file, &path) != noErr)
        return fnfErr;
    // Asks for write access with no fallback, unlike openKodakPicture. A picture that may only be
    // read is therefore answered with kFileLocked here, although GetImage can still decode it.
    CDescriptor descriptor(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (descriptor.get() < 0)
        return errno == EACCES || errno == EROFS || errno == EPERM ? kFileLocked : OSErr(fnfErr);
    KPDCRef io = nullptr, image = nullptr;
    KPDCError error = fProcs.KPDCAllocIORefFromFileHandleRef(fLibraryRef, descriptor.get(), &io);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCAllocImage(fLibraryRef, io, &image);
    // The image was made on top of the file reference, so it is freed first.
    if (image)
        (void)fProcs.KPDCFreeRef(image);
    if (io)
        (void)fProcs.KPDCFreeRef(io);
    return OSErr(error);
}

// The window works on the picture as the current image; the file changes only when the operator
// keeps the result. The picture itself is saved before its settings go to the others, so a
// change to an unmarked picture is not lost by spreading it to the marked ones.
OSType TBaseKodakProCameraHandler::DoNewClickBalance(const FSSpec& file) {
    // The window is a function that can be absent; then the answer is the same as a cancel and the
    // file is not opened.
    const tKodakBalanceWindow window = kodakBalanceWindow();
    if (!window)
        return fourCC("canc");
    const OSType answer = window(*this, file);
    // The window's answer is returned even when saving fails. In that case the settings are not
    // spread to other pictures.
    if (fCurrent && (answer == kBalanceKeepThis || answer == kBalanceKeepAll || answer == kBalanceKeepMarked)) {
        if (const KPDCError error = SaveCurrentImage(); error != kKPDCNoErr)
            displayKodakSDKErrorCode(error, "The balanced picture could not be saved");
        else if (answer != kBalanceKeepThis)
            (void)ApplySettingsToOtherImages(answer == kBalanceKeepMarked);
    }
    Cleanup();
    return answer;
}

GWorldPtr TBaseKodakProCameraHandler::OpenKodak760Image(const FSSpec& file, unsigned short resolution) {
    // Any resolution but 1 becomes 2, so a request for full size (0) also gives the size of
    // resolution 2. The value is kept because GetMyImage renders with it again after each change
    // of settings.
    fRenderResolution = resolution == 1 ? 1 : 2;
    if (OpenFileAndDoAllocation(file) != kKPDCNoErr)
        return nullptr;
    return GetMyImage();
}

GWorldPtr TBaseKodakProCameraHandler::GetMyImage() {
    if (!fCurrent)
        return nullptr;
    // The decode works on fImage; the kept image lends itself for the rendering.
    KPDCRef own = std::exchange(fImage, fCurrent);
    GWorldPtr world = decodeImage(fRenderResolution);
    // decodeImage frees no references, so fCurrent stays open for the next rendering. Putting the
    // old value back keeps fImage from holding a second claim on it, which the unloading would
    // free as well.
    fImage = own;
    return world;
}

// Resolutions 1 and 2 are fetched in one piece, so the strip height does not matter to them.
// GetImage calls this before the decode reads fStripHeight.
void TKodakProBackCameraHandler::PrepareDecode(unsigned short resolution) {
    if (resolution != 1 && resolution != 2)
        SetNumberOfLines(kBigStrip);
}

void TKodakPro4SLRCameraHandler::PrepareDecode(unsigned short resolution) {
    if (resolution != 1 && resolution != 2)
        SetNumberOfLines(kBigStrip);
}

void TBaseKodakProCameraHandler::report(KPDCError error, const char* stage) {
    // A "not ready" code passes without a message; the caller still gives up and returns null.
    if (error == kKPDCNoErr || error == kKPDCNotReady)
        return;
    displayKodakSDKErrorCode(error, std::string("The Kodak picture could not be read (") + stage + ")");
}

GWorldPtr TBaseKodakProCameraHandler::GetImage(FSSpec* file, unsigned short resolution, bool&) {
    if (!file)
        return nullptr;
    // The result can be dropped because the next test decides, and Initialize has its own message
    // for a failed load.
    if (!IsLibraryStarted())
        (void)Initialize(false);
    if (!IsLibraryStarted())
        return nullptr;
    PrepareDecode(resolution);
    // Has to outlive the decode, since the library reads the pixels through this descriptor. It
    // closes on return, when the offscreen no longer needs the file.
    CDescriptor descriptor(openKodakPicture(*file));
    if (descriptor.get() < 0) {
        report(fnfErr, "its file could not be opened");
        return nullptr;
    }
    return decode(descriptor.get(), resolution, std::string(file->name.text()));
}

GWorldPtr TBaseKodakProCameraHandler::decode(int descriptor, unsigned short resolution, const std::string& name) {
    KPDCRef io = nullptr;
    KPDCError error = fProcs.KPDCAllocIORefFromFileHandleRef(fLibraryRef, descriptor, &io);
    if (error != kKPDCNoErr) {
        report(error, "the library could not take its file");
        return nullptr;
    }
    // Every reference goes when the decode ends, however it ends.
    struct tReferences {
        // Holds references to the variables, not copies. It is made before the image exists and
        // still frees the image that the next call puts into fImage.
        KPDCProcs_struct& procs;
        KPDCRef& io;
        KPDCRef& image;
        ~tReferences() {
            if (image)
                (void)procs.KPDCFreeRef(image);
            if (io)
                (void)procs.KPDCFreeRef(io);
            // Clearing fImage keeps DCS760UnloadAndFreeLibrary from freeing the same image again.
            image = io = nullptr;
        }
    } references{fProcs, io, fImage};
    error = fProcs.KPDCAllocImage(fLibraryRef, io, &fImage);
    // This code gets its own message with the file's name, so the operator can find the odd file
    // among many.
    if (error == kKPDCNotADCRFile) {
        DisplayNormalMessage(notADCRFileText(name).c_str());
        return nullptr;
    }
    if (error != kKPDCNoErr) {
        report(error, "the library could not make its image");
        return nullptr;
    }
    return decodeImage(resolution);
}

// What the colour processing of a decode does, settled before the pixels are fetched. The look
// goes through its profile into the working profile when both are installed; without them the
// library's rendition stands. Sharpening works on the lightness when the Lab profile is
// installed, else on all three channels.
struct TBaseKodakProCameraHandler::tColourPlan {
    bool sharpen = false;
    bool toWorking = false;
    bool throughLab = false;
    std::vector<char> look;
    // Filled in only when toWorking is set; labSpec likewise goes with throughLab.
    FSSpec workingSpec{};
    FSSpec labSpec{};
    // When true, decodeImage has to hold the whole picture in its buffer before anything is
    // unpacked.
    bool changesPixels() const { return sharpen || toWorking; }
};

// Renders whatever image fImage refers to and leaves it open. Attributes are set and sizes read
// before pixels are fetched; the offscreen belongs to `made` until the end, so every early return
// disposes of it.
GWorldPtr TBaseKodakProCameraHandler::decodeImage(unsigned short resolution) {
    KPDCError error = kKPDCNoErr;
    const std::uint8_t one = 1;
    if (error = fProcs.KPDCSetAttributeValue(fImage, kScaleBy16, kKPDCTypeByte, 1, &one); error != kKPDCNoErr) {
        report(error, "its scale could not be set");
        return nullptr;
    }
    std::uint32_t widthId = 0, heightId = 0;
    GetWidthAndHeightFromResID(resolution, &widthId, &heightId);
    // For a resolution such as 5 the call above left both numbers at 0; it is treated as 2.
    if (resolution > 2)
        GetWidthAndHeightFromResID(2, &widthId, &heightId);
    std::int32_t width = 0, height = 0;
    unsigned short used = resolution > 2 ? 2 : resolution;
    char text[128];
    // A picture without the width asked for is decoded at resolution 2 instead. If 401 is missing
    // for a full-size request, `used` becomes 2, the picture comes in one piece and it is not
    // sharpened.
    if (fProcs.KPDCGetAttributeValue(fImage, widthId, kKPDCTypeInt32, 1, &width) != kKPDCNoErr) {
        used = 2;
        widthId = 405;
        heightId = 406;
        if (error = fProcs.KPDCGetAttributeValue(fImage, widthId, kKPDCTypeInt32, 1, &width); error != kKPDCNoErr) {
            std::snprintf(text, sizeof text, "This image file does NOT support the attribute: Width Resolution = %i",
                          int(resolution));
            DisplayNormalMessage(text);
            return nullptr;
        }
    }
    if (error = fProcs.KPDCGetAttributeValue(fImage, heightId, kKPDCTypeInt32, 1, &height); error != kKPDCNoErr) {
        std::snprintf(text, sizeof text, "This image file does NOT support the attribute: Height Resolution = %i",
                      int(used));
        DisplayNormalMessage(text);
        return nullptr;
    }
    // The input handler is told the full size whichever size is being decoded. A Point holds
    // 16-bit values, height first, so 40000 rows are reported as 32767. Failing to read the size
    // does not stop the decode.
    std::int32_t fullWidth = 0, fullHeight = 0;
    if (fProcs.KPDCGetAttributeValue(fImage, kFullWidth, kKPDCTypeInt32, 1, &fullWidth) == kKPDCNoErr &&
        fProcs.KPDCGetAttributeValue(fImage, kFullHeight, kKPDCTypeInt32, 1, &fullHeight) == kKPDCNoErr)
        if (TVORNFileHandler* input = getCurrentInputHandler())
            input->SetFileSize(Point{SInt16(std::min(fullHeight, 32767)), SInt16(std::min(fullWidth, 32767))});
    const std::int32_t sRGB = 1;
    if (error = fProcs.KPDCSetAttributeValue(fImage, kOutputColourSpace, kKPDCTypeInt32, 1, &sRGB);
        error != kKPDCNoErr) {
        DisplayNormalMessage("This image file does NOT support the attribute: KPDCOutputColorSpaceID");
        return nullptr;
    }
    std::int32_t state = 0;
    if (error = fProcs.KPDCGetAttributeValue(fImage, kProcessingState, kKPDCTypeInt32, 1, &state);
        error != kKPDCNoErr) {
        report(error, "its processing state could not be read");
        return nullptr;
    }
    // The offscreen's Rect has 16-bit coordinates, so a larger side could not be expressed.
    // Positive sizes also keep the buffer arithmetic below valid.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        report(-1, "it has no size");
        return nullptr;
    }
    // Starts as zeros and the read's result is ignored: a picture without the attribute simply
    // counts as not asking for sharpening.
    std::int32_t triple[3] = {};
    (void)fProcs.KPDCGetAttributeValue(fImage, kSharpeningTriple, kKPDCTypeInt32Triple, 3, triple);
    const bool sharpen = used == 0 && (triple[0] != 0 || triple[1] != 0 || triple[2] != 0);
    const tColourPlan plan = colourPlan(sharpen);
    // A full-size picture comes in strips; the smaller sizes in one piece.
    const std::vector<std::pair<int, int>> strips =
        used == 0 ? kodakStripRows(height, fStripHeight) : std::vector<std::pair<int, int>>{{0, height}};
    // The colour processing works on the whole picture; without any, each strip goes into the
    // offscreen as it comes and the buffer holds one strip.
    const bool whole = plan.changesPixels();
    // For 3000 by 2000 pixels in strips of 64 rows the buffer holds 64 * 3000 * 3 = 576,000
    // samples; with colour processing it holds all 18,000,000.
    int bufferRows = whole ? height : 0;
    for (const auto& strip : strips)
        bufferRows = std::max(bufferRows, strip.second - strip.first);
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    vorn::tOwnedOffscreen made(myNewGWorldToCover(&bounds));
    if (!made)
        return nullptr;
    // Every sample is written by the library before it is read, so the buffer is not cleared.
    const vorn::tLargeArray<std::uint16_t> buffer =
        vorn::newLargeArray<std::uint16_t>(std::size_t(width) * std::size_t(bufferRows) * 3);
    if (!buffer) {
        DisplayNormalMessage("Could not allocate memory for image!  Exiting...\n");
        return nullptr;
    }
    // Declared after `made`, so on an early return the pixels are unlocked before the offscreen is
    // disposed of.
    vorn::CLockedPixels pixels(made.get());
    if (!pixels.isLocked())
        return nullptr;
    const auto rowsOf = [&](int top, int bottom) {
        return vorn::tPixelView{pixels.view().row(top), pixels.view().rowBytes, width, bottom - top};
    };
    for (const auto& strip : strips) {
        // For the whole picture each strip lands at its own rows: one starting at row 512 of a
        // 3000-pixel width begins 4,608,000 samples in. Otherwise each strip overwrites the one
        // before, which has already been unpacked.
        std::uint16_t* at = buffer.get() + (whole ? std::size_t(strip.first) * std::size_t(width) * 3 : 0);
        const KPDCRect rect{strip.first, 0, strip.second, width};
        // Three channels of 16 bits make 6 bytes a pixel, so a row of 3000 pixels takes 18,000
        // bytes. The three planes start one sample apart in the same memory, which gives
        // interleaved samples.
        KPDCPixelLayout layout{3, 16, 6, width * 6, strip.second - strip.first, width, {}};
        for (int c = 0; c < 3; ++c)
            layout.plane[c] = at + c;
        if (error = fProcs.KPDCGetImageRectangle(fImage, used, &rect, &layout, nullptr, nullptr); error != kKPDCNoErr) {
            report(error, "its pixels could not be read");
            return nullptr;
        }
        if (!whole)
            vorn::unpackRGB48ToPixels(at, rowsOf(strip.first, strip.second));
    }
    if (whole) {
        if (error = colourProcess(plan, buffer.get(), width, height); error != kKPDCNoErr) {
            report(error, sharpen ? "it could not be sharpened" : "its colours could not be processed");
            return nullptr;
        }
        vorn::unpackRGB48ToPixels(buffer.get(), rowsOf(0, height));
    }
    protectTheGworld(made.get());
    // From here the caller owns the offscreen.
    return made.release();
}

// Looks up only what can be used: the Lab profile when sharpening is wanted, the picture's look
// when the working profile is installed. Nothing here fails the decode; a missing piece leaves its
// flag false.
TBaseKodakProCameraHandler::tColourPlan TBaseKodakProCameraHandler::colourPlan(bool sharpen) {
    tColourPlan plan;
    plan.sharpen = sharpen;
    const std::optional<tColorProfileInfo> working = findColorProfileByName(kWorkingProfile);
    const std::optional<tColorProfileInfo> lab = sharpen ? findColorProfileByName(kLabProfile) : std::nullopt;
    if (working)
        plan.look = lookProfileOf(fProcs, fImage);
    plan.toWorking = working && !plan.look.empty() && myMakeFSSpecFromPath(working->path, &plan.workingSpec) == noErr;
    // Lab depends on toWorking because the way back from Lab ends in the working profile.
    plan.throughLab = plan.toWorking && lab && myMakeFSSpecFromPath(lab->path, &plan.labSpec) == noErr;
    return plan;
}

// Changes the samples in place. Without sharpening there is at most one conversion, from the look
// to the working profile. With throughLab set, the conversion to Lab comes before the sharpening
// and the one from Lab to the working profile after it.
KPDCError TBaseKodakProCameraHandler::colourProcess(const tColourPlan& plan, std::uint16_t* buffer, int width,
                                                    int height) {
    auto* bytes = reinterpret_cast<char*>(buffer);
    if (!plan.sharpen) {
        if (!plan.toWorking)
            return kKPDCNoErr;
        CMWorldRef world = nullptr;
        Handle profile = handleOf(plan.look);
        const OSErr made = myCreateCWTransform(world, profile, plan.workingSpec);
        DisposeHandle(profile);
        if (made != noErr)
            return kKPDCNoErr; // a failed transform leaves the pixels as they were
        // Unlike a transform that could not be made, a match that fails partway ends the decode
        // with an error.
        return myMatchRGB48Data(world, bytes, width, height) == noErr ? kKPDCNoErr : -2;
    }
    if (plan.throughLab) {
        CMWorldRef world = nullptr;
        Handle profile = handleOf(plan.look);
        if (myCreateCWTransform(world, profile, plan.labSpec) == noErr)
            (void)myMatchRGB48Data(world, bytes, width, height);
        DisposeHandle(profile);
    }
    TSharpenManager manager;
    if (const KPDCError error = manager.Initialize(); error != kKPDCNoErr) {
        DisplayNormalMessage("unable to Initialize sharpen lib");
        return error;
    }
    // Read again because the plan carries only the decision to sharpen, not the three values.
    std::int32_t triple[3] = {};
    (void)fProcs.KPDCGetAttributeValue(fImage, kSharpeningTriple, kKPDCTypeInt32Triple, 3, triple);
    manager.SetLightnessOnly(plan.throughLab);
    KPDCRect rect{0, 0, height, width};
    if (const KPDCError error =
            manager.CreateSharpeningObject(rect, short(triple[0]), short(triple[1]), short(triple[2]));
        error != kKPDCNoErr)
        return error;
    // Same interleaved layout as in decodeImage, but covering the full height. It is passed as
    // both source and destination, so no second buffer is needed.
    KPDCPixelLayout layout{3, 16, 6, width * 6, height, width, {}};
    for (int c = 0; c < 3; ++c)
        layout.plane[c] = buffer + c;
    if (const KPDCError error = manager.Sharpen(&rect, &layout, &layout); error != kKPDCNoErr)
        return error;
    if (plan.throughLab) {
        CMWorldRef world = nullptr;
        if (myCreateCWTransform(world, plan.labSpec, plan.workingSpec) == noErr)
            (void)myMatchLAB48Data(world, bytes, width, height);
    }
    return kKPDCNoErr;
}

namespace {

// Making the handlers is cheap, since their constructors load no library. The caller owns all
// three through the vector.
std::vector<std::unique_ptr<MKodakFamilyHandler>> makeFamilies() {
    std::vector<std::unique_ptr<MKodakFamilyHandler>> families;
    families.push_back(std::make_unique<TKodakPro3SLRCameraHandler>());
    families.push_back(std::make_unique<TKodakProBackCameraHandler>());
    families.push_back(std::make_unique<TKodakPro4SLRCameraHandler>());
    return families;
}

} // namespace

// Hands over the function itself, not finished handlers, so the maker can build the families when
// it calls it.
void installKodakFamilyHandlers() { gKodakFamilyMaker.install(makeFamilies); }
