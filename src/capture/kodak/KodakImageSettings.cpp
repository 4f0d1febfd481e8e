// The processing settings of the current DCR picture: accessors over the library's attributes,
// the station's record, looks, click balance, the defaults, and one picture's settings applied to
// the others of the sitting. Reading a picture never changes its file.

#include "capture/kodak/KodakProCameraHandler.h"

#include "platform/color/ColorProfiles.h"
#include "platform/color/ProfileSearch.h"
#include "platform/framework/KeyEvents.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/Memory.h"
#include "preferences/general/KodakProcessingSettings.h"
#include "preferences/general/PreferenceFiles.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/OlderSettingsResources.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/UserMessages.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

enum : std::uint32_t {
    kWhiteBalance = 300,
    kCustomBalance = 304,
    kAutomaticBalance = 306,
    kBalanceIDs = 320,
    kKelvinSetting = 321,
    kColourBalance = 331,
    kModel = 502,
    kExposure = 1800,
    kMinExposure = 1801,
    kMaxExposure = 1802,
    kSharpness = 1810,
    kNoiseValue = 1820,
    kNoiseModes = 1821,
    kNoiseMode = 1822,
    kNoiseRadius = 1847,
    kIlluminant = 1841,
    kSharpening = 1860,
    kMetaData = 1901,
    kLook = 1903,
    kDefaultLookKind = 1954,
    kRadiusPresets = 1955,
    kStrengthPresets = 1956,
    kToneLevels = 1957,
    kToneLimits = 1958,
    kToneLevelsInUse = 1960,
    kToneGap = 1961,
};
enum : std::uint32_t { kFullWidth = 401, kFullHeight = 402 };
constexpr short kProductLook = 13;
constexpr short kChangedImageSettings = 1325;
// Half the side of the click sample, so the sampled square is 16 by 16.
constexpr int kSampleReach = 8;
constexpr std::size_t kDescriptionTail = 254;

// The white balance presets of the illuminants 0 to 3.
constexpr std::uint32_t kIlluminantPresets[4] = {305, 301, 303, 302};

// Gives an empty string when the attribute is missing, empty, longer than 4096 or unreadable. The
// limit keeps an absurd count from becoming a huge allocation.
std::string modelOf(KPDCProcs_struct& procs, KPDCRef image) {
    std::uint32_t type = 0, count = 0;
    if (procs.KPDCGetAttributeInfo(image, kModel, &type, &count) != kKPDCNoErr || count == 0 || count > 4096)
        return {};
    std::string text(count, '\0');
    if (procs.KPDCGetAttributeValue(image, kModel, type, count, text.data()) != kKPDCNoErr)
        return {};
    // Cuts the text at its first zero, so two models compare equal whatever padding follows the
    // name. The string's own terminator stops strlen when the library fills every byte.
    text.resize(std::strlen(text.c_str()));
    return text;
}

} // namespace

// Scales a click in the view up to picture pixels and puts the sample square around it. With a
// 4000 by 3000 picture in an 800 by 600 view, a click at h 33, v 20 gives x 165, moved up to 166,
// and y 100; the square then runs from 92 to 108 down and from 158 to 174 across.
KPDCRect kodakClickSampleRect(Point click, Point viewSize, Point pictureSize, float rotation) {
    long width = pictureSize.h, height = pictureSize.v;
    // The view shows the turned picture, so on a quarter turn its width has to be measured against
    // the picture's height. Without the swap the two scales would be exchanged.
    if (rotation != 0 && rotation != 180)
        std::swap(width, height);
    // At least 1, so an empty view does not divide by zero.
    const long viewWidth = std::max<long>(1, viewSize.h), viewHeight = std::max<long>(1, viewSize.v);
    long x = long(click.h) * width / viewWidth, y = long(click.v) * height / viewHeight;
    // An odd coordinate moves up by one, so the centre and the edges of the square are even.
    x += x & 1;
    y += y & 1;
    return KPDCRect{std::int32_t(y - kSampleReach), std::int32_t(x - kSampleReach), std::int32_t(y + kSampleReach),
                    std::int32_t(x + kSampleReach)};
}

// Prefers the description the colour library reads from the profile. Data that is empty or does
// not open as a profile falls back to the text near its end.
std::string kodakProfileNameOfData(const std::vector<char>& bytes) {
    CMProfileRef profile = nullptr;
    const std::span<const UInt8> data(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size());
    if (!bytes.empty() && CMOpenProfileMemory(data, &profile) == noErr && profile) {
        std::string description = CMGetProfileDescription(profile);
        CMCloseProfile(profile);
        return description;
    }
    // The text among the last bytes, without the zeros that pad it.
    const std::size_t tail = std::min(bytes.size(), kDescriptionTail);
    // Skips leading zeros and stops at the next one, so a tail of two zeros, "ABC" and more zeros
    // gives "ABC". Empty data or nothing but zeros gives an empty string.
    auto from = std::find_if(bytes.end() - std::ptrdiff_t(tail), bytes.end(), [](char c) { return c != 0; });
    return std::string(from, std::find(from, bytes.end(), '\0'));
}

// --- The current image ---

KPDCError TBaseKodakProCameraHandler::OpenFileAndDoAllocation(const FSSpec& file) {
    // The handler holds one current picture at a time. The one before is released first, since its
    // references would otherwise be overwritten and lost; changes not yet saved go with it.
    Cleanup();
    if (!IsLibraryStarted())
        if (const short error = Initialize(false); error != 0)
            return error;
    // Initialize can answer 0 without the library being started, so the state is checked again
    // before its functions are called.
    if (!IsLibraryStarted())
        return -1;
    fCurrentDescriptor = openKodakPicture(file);
    if (fCurrentDescriptor < 0)
        return fnfErr;
    // The references build on each other: the descriptor, then the input reference over it, then
    // the image over that. A failure at either step releases whatever was already made, so the
    // caller has nothing to clean up.
    KPDCError error = fProcs.KPDCAllocIORefFromFileHandleRef(fLibraryRef, fCurrentDescriptor, &fCurrentIO);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCAllocImage(fLibraryRef, fCurrentIO, &fCurrent);
    if (error != kKPDCNoErr)
        Cleanup();
    return error;
}

// Releases in the reverse order of opening: image, input reference, descriptor. The fields go back
// to null and -1, so a second call, or one with nothing open, does nothing. Nothing is saved here.
void TBaseKodakProCameraHandler::Cleanup() {
    if (fCurrent && fProcs.KPDCFreeRef)
        (void)fProcs.KPDCFreeRef(fCurrent);
    if (fCurrentIO && fProcs.KPDCFreeRef)
        (void)fProcs.KPDCFreeRef(fCurrentIO);
    fCurrent = fCurrentIO = nullptr;
    if (fCurrentDescriptor >= 0)
        ::close(fCurrentDescriptor);
    fCurrentDescriptor = -1;
}

// The setters change the open image; this call makes the changes persistent, so it has to come
// before Cleanup.
KPDCError TBaseKodakProCameraHandler::SaveCurrentImage() {
    return fCurrent ? fProcs.KPDCSavePersistentAttributes(fCurrent) : kKPDCBadParameter;
}

// Values go with the type and count the picture gives them; a count other than the caller's
// room is refused, so a buffer is never overrun.
KPDCError TBaseKodakProCameraHandler::readAttribute(KPDCRef image, std::uint32_t attribute, void* value,
                                                   std::uint32_t count) {
    if (!image || !value)
        return kKPDCBadParameter;
    std::uint32_t type = 0, stored = 0;
    if (const KPDCError error = fProcs.KPDCGetAttributeInfo(image, attribute, &type, &stored); error != kKPDCNoErr)
        return error;
    if (stored != count)
        return kKPDCBadParameter;
    return fProcs.KPDCGetAttributeValue(image, attribute, type, count, value);
}

// The type comes from the picture but the count from the caller, and the value is passed untyped.
// The caller must therefore supply that many elements of the type the picture stores. An attribute
// the picture cannot describe is not written.
KPDCError TBaseKodakProCameraHandler::writeAttribute(KPDCRef image, std::uint32_t attribute, const void* value,
                                                    std::uint32_t count) {
    if (!image || !value)
        return kKPDCBadParameter;
    std::uint32_t type = 0, stored = 0;
    if (const KPDCError error = fProcs.KPDCGetAttributeInfo(image, attribute, &type, &stored); error != kKPDCNoErr)
        return error;
    return fProcs.KPDCSetAttributeValue(image, attribute, type, count, value);
}

// On entry count holds the room in values, on return the number of items read. A list longer than
// the room is refused, and on any error both are left as they were.
KPDCError TBaseKodakProCameraHandler::readList(std::uint32_t attribute, SInt32* values, UInt32* count) {
    if (!fCurrent || !values || !count)
        return kKPDCBadParameter;
    std::uint32_t type = 0, stored = 0;
    if (const KPDCError error = fProcs.KPDCGetAttributeInfo(fCurrent, attribute, &type, &stored); error != kKPDCNoErr)
        return error;
    // A list stored as bytes reports its size in bytes, so 20 bytes are 5 items; for other types
    // the count is already in items.
    const std::uint32_t items = type == kKPDCTypeBytes ? stored / sizeof(SInt32) : stored;
    if (items > *count)
        return kKPDCBadParameter;
    // Holds at least one element, so the library gets a real buffer even for an empty list.
    std::vector<SInt32> list(std::max<std::uint32_t>(items, 1));
    if (const KPDCError error = fProcs.KPDCGetAttributeValue(fCurrent, attribute, type, stored, list.data());
        error != kKPDCNoErr)
        return error;
    std::copy_n(list.begin(), items, values);
    *count = items;
    return kKPDCNoErr;
}

// This and the accessors after it work on the current picture and answer kKPDCBadParameter when
// none is open. The setters change only the open image until SaveCurrentImage.
KPDCError TBaseKodakProCameraHandler::SetSharpness(SInt32 value) { return writeAttribute(fCurrent, kSharpness, &value, 1); }
KPDCError TBaseKodakProCameraHandler::GetSharpness(SInt32* value) { return readAttribute(fCurrent, kSharpness, value, 1); }
KPDCError TBaseKodakProCameraHandler::SetExposure(float stops) { return writeAttribute(fCurrent, kExposure, &stops, 1); }
KPDCError TBaseKodakProCameraHandler::GetExposure(float* stops) { return readAttribute(fCurrent, kExposure, stops, 1); }
KPDCError TBaseKodakProCameraHandler::GetMinExposure(float* stops) {
    return readAttribute(fCurrent, kMinExposure, stops, 1);
}
KPDCError TBaseKodakProCameraHandler::GetMaxExposure(float* stops) {
    return readAttribute(fCurrent, kMaxExposure, stops, 1);
}
KPDCError TBaseKodakProCameraHandler::SetNewWhiteBalance(UInt16* triple) {
    if (!triple)
        return kKPDCBadParameter;
    // Validation gets the caller's own array, so the values may come back altered; what is written
    // is the array as validation leaves it.
    validateMyKodak760WhiteBalance(triple);
    return writeAttribute(fCurrent, kWhiteBalance, triple, 3);
}
KPDCError TBaseKodakProCameraHandler::GetCurrentWhiteBalance(UInt16* triple) {
    return readAttribute(fCurrent, kWhiteBalance, triple, 3);
}

// The balance mode, and not the illuminant alone, decides what happens to the white balance. In
// preset mode illuminant 2 copies attribute 303 into the white balance; custom mode copies 304 and
// automatic 306, whatever the illuminant. In click mode, or for a preset outside 0 to 3, the
// balance stays and only the illuminant is written.
KPDCError TBaseKodakProCameraHandler::SetIlluminant(short illuminant) {
    std::uint32_t type = 0, count = 0;
    // Asks about the first preset before changing anything, so a picture that does not have it is
    // refused untouched.
    KPDCError error = fCurrent ? fProcs.KPDCGetAttributeInfo(fCurrent, kIlluminantPresets[0], &type, &count)
                               : kKPDCBadParameter;
    if (error != kKPDCNoErr)
        return error;
    std::uint32_t source = 0;
    if (fBalanceMode == kBalancePreset && illuminant >= 0 && illuminant <= 3)
        source = kIlluminantPresets[illuminant];
    else if (fBalanceMode == kBalanceCustom)
        source = kCustomBalance;
    else if (fBalanceMode == kBalanceAutomatic)
        source = kAutomaticBalance;
    if (source != 0) {
        UInt16 triple[3] = {};
        error = readAttribute(fCurrent, source, triple, 3);
        if (error != kKPDCNoErr)
            return error;
        error = writeAttribute(fCurrent, kWhiteBalance, triple, 3);
    }
    const SInt32 value = illuminant;
    // The illuminant is written even when the balance write just before it failed. The answer is
    // this write's error if there is one, otherwise the balance's.
    const KPDCError written = writeAttribute(fCurrent, kIlluminant, &value, 1);
    return written != kKPDCNoErr ? written : error;
}

KPDCError TBaseKodakProCameraHandler::GetIlluminant(SInt32* illuminant) {
    return readAttribute(fCurrent, kIlluminant, illuminant, 1);
}
KPDCError TBaseKodakProCameraHandler::SetNoiseReductionMode(SInt32 value) {
    return writeAttribute(fCurrent, kNoiseMode, &value, 1);
}
KPDCError TBaseKodakProCameraHandler::GetNoiseReductionMode(SInt32* value) {
    return readAttribute(fCurrent, kNoiseMode, value, 1);
}
KPDCError TBaseKodakProCameraHandler::SetNoiseReductionValue(SInt32 value) {
    return writeAttribute(fCurrent, kNoiseValue, &value, 1);
}
KPDCError TBaseKodakProCameraHandler::GetNoiseReductionValue(SInt32* value) {
    return readAttribute(fCurrent, kNoiseValue, value, 1);
}
KPDCError TBaseKodakProCameraHandler::SetNoiseRadius(SInt32 value) {
    return writeAttribute(fCurrent, kNoiseRadius, &value, 1);
}
KPDCError TBaseKodakProCameraHandler::GetNoiseRadius(SInt32* value) {
    return readAttribute(fCurrent, kNoiseRadius, value, 1);
}
KPDCError TBaseKodakProCameraHandler::GetAvailableNoiseReductionModes(SInt32* values, UInt32* count) {
    return readList(kNoiseModes, values, count);
}
KPDCError TBaseKodakProCameraHandler::GetAvailableWhiteBalanceIDs(SInt32* values, UInt32* count) {
    return readList(kBalanceIDs, values, count);
}
KPDCError TBaseKodakProCameraHandler::GetDefaultRadiusSettings(SInt32* values, UInt32* count) {
    return readList(kRadiusPresets, values, count);
}
KPDCError TBaseKodakProCameraHandler::GetDefaultNoiseStrengthSettings(SInt32* values, UInt32* count) {
    return readList(kStrengthPresets, values, count);
}
KPDCError TBaseKodakProCameraHandler::SetNewSharpness(const SInt32* triple) {
    return writeAttribute(fCurrent, kSharpening, triple, 3);
}
KPDCError TBaseKodakProCameraHandler::GetNewSharpness(SInt32* triple) { return GetNewSharpness(fCurrent, triple); }
// Takes the image as a parameter, so it also serves pictures other than the current one.
KPDCError TBaseKodakProCameraHandler::GetNewSharpness(KPDCRef image, SInt32* triple) {
    return readAttribute(image, kSharpening, triple, 3);
}
KPDCError TBaseKodakProCameraHandler::GetDefaultSharpenSettings(short attribute, SInt32* triple) {
    // The attribute number comes from the caller; the range keeps an unrelated attribute from
    // being read into the triple.
    if (attribute < 1861 || attribute > 1865)
        return kKPDCBadParameter;
    return readAttribute(fCurrent, std::uint32_t(attribute), triple, 3);
}
KPDCError TBaseKodakProCameraHandler::GetKelvinBalanceID(UInt16* setting) {
    return readAttribute(fCurrent, kKelvinSetting, setting, 3);
}
KPDCError TBaseKodakProCameraHandler::GetKelvinSettings(UInt16* range, short attribute) {
    // The same kind of guard as for the sharpening defaults: only 322 to 325 are read into the
    // three values.
    if (attribute < 322 || attribute > 325)
        return kKPDCBadParameter;
    return readAttribute(fCurrent, std::uint32_t(attribute), range, 3);
}
KPDCError TBaseKodakProCameraHandler::SetKelvinSettings(UInt16 kelvin, short illuminant) {
    // The illuminant goes on both sides of the temperature: 5000 with illuminant 1 is stored as 1,
    // 5000, 1.
    const UInt16 setting[3] = {UInt16(illuminant), kelvin, UInt16(illuminant)};
    return writeAttribute(fCurrent, kKelvinSetting, setting, 3);
}
KPDCError TBaseKodakProCameraHandler::GetColorBalance(SInt16* rgb) {
    return readAttribute(fCurrent, kColourBalance, rgb, 3);
}
KPDCError TBaseKodakProCameraHandler::SetColorBalance(const SInt16* rgb) {
    return writeAttribute(fCurrent, kColourBalance, rgb, 3);
}
KPDCError TBaseKodakProCameraHandler::GetExposureLevelsID(float* levels) {
    return readAttribute(fCurrent, kToneLevels, levels, 3);
}
KPDCError TBaseKodakProCameraHandler::SetExposureLevelsID(const float* levels) {
    // The levels are marked as in use before they are written. If the mark fails the levels stay
    // untouched; if the levels fail the mark is already set, so on an error the picture should not
    // be saved.
    const std::uint8_t inUse = 1;
    if (const KPDCError error = writeAttribute(fCurrent, kToneLevelsInUse, &inUse, 1); error != kKPDCNoErr)
        return error;
    return writeAttribute(fCurrent, kToneLevels, levels, 3);
}
KPDCError TBaseKodakProCameraHandler::GetMaxMinMidToneValues(float* limits, float* gap) {
    // The limits are filled before the gap is read, so after an error the caller must not rely on
    // either of them.
    if (const KPDCError error = readAttribute(fCurrent, kToneLimits, limits, 3); error != kKPDCNoErr)
        return error;
    return readAttribute(fCurrent, kToneGap, gap, 1);
}

// --- The station's record ---

void TBaseKodakProCameraHandler::SetMetaData2Default(tMetaData* record) {
    *record = tMetaData{};
    // GetMetaData recognises a record by this signature. One written without it would be read back
    // as defaults.
    std::memcpy(record->signature, kKodakMetaDataSignature, sizeof kKodakMetaDataSignature);
    record->look = SInt16(kKodakDefaultLook);
    record->version = kKodakMetaDataVersion;
}

KPDCError TBaseKodakProCameraHandler::SetMetaData(const tMetaData* record) { return SetMetaData(fCurrent, record); }

KPDCError TBaseKodakProCameraHandler::SetMetaData(KPDCRef image, const tMetaData* record) {
    if (!image || !record)
        return kKPDCBadParameter;
    // Goes straight to the library with a fixed type and size instead of through writeAttribute,
    // so the picture is not first asked to describe the attribute.
    const KPDCError error = fProcs.KPDCSetAttributeValue(image, kMetaData, kKPDCTypeBytes, sizeof *record, record);
    if (error != kKPDCNoErr)
        DisplayNormalMessage("TBaseKodakProCameraHandler::SetMetaData - UNABLE to SetAttributeValue KPDCUserMetaDataID\n");
    return error;
}

KPDCError TBaseKodakProCameraHandler::GetMetaData(tMetaData* record) { return GetMetaData(fCurrent, record); }

KPDCError TBaseKodakProCameraHandler::GetMetaData(KPDCRef image, tMetaData* record) {
    if (!image || !record)
        return kKPDCBadParameter;
    // Read into a local record first, so a failed read or a record with another signature never
    // reaches the caller.
    tMetaData read;
    const KPDCError error = fProcs.KPDCGetAttributeValue(image, kMetaData, kKPDCTypeBytes, sizeof read, &read);
    // The caller's record is filled either way. A failed read gives the defaults together with the
    // error, while a foreign signature gives the defaults and no error, so the result alone does
    // not tell whether the picture had a record of ours.
    if (error == kKPDCNoErr && std::memcmp(read.signature, kKodakMetaDataSignature, sizeof kKodakMetaDataSignature) == 0)
        *record = read;
    else
        SetMetaData2Default(record); // the file keeps what it has until a setting is saved
    return error;
}

// --- Looks ---

KPDCError TBaseKodakProCameraHandler::writeLookProfile(short look) {
    // A look is stored as the complete profile file, found by the name that belongs to the look
    // number. A missing or built-in profile counts as success, which lets the callers go on to
    // save the other settings.
    const std::optional<tColorProfileInfo> profile = findColorProfileByName(GetImageProfileName(look));
    if (!profile || profile->isBuiltIn()) {
        SysBeep(1); // the picture keeps its look; its other settings still go
        return kKPDCNoErr;
    }
    std::ifstream in(profile->path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A profile that is listed but cannot be read, or is empty, is a real error, unlike a missing
    // one, and stops the callers before they save.
    if (!in.is_open() || bytes.empty())
        return ioErr;
    if (!fCurrent)
        return kKPDCBadParameter;
    return fProcs.KPDCSetAttributeValue(fCurrent, kLook, kKPDCTypeBytes, std::uint32_t(bytes.size()), bytes.data());
}

KPDCError TBaseKodakProCameraHandler::SetLook(short look) {
    // Remembered before the profile is written, so fLook holds the requested look even when the
    // picture keeps its old one.
    fLook = look;
    return writeLookProfile(look);
}

// The record goes first, and if it fails the look profile is not touched. The caller's record
// already carries the new look by then. Without a record only the profile is written.
KPDCError TBaseKodakProCameraHandler::SetLook(tMetaData* record, short look) {
    if (record) {
        record->look = look;
        if (const KPDCError error = SetMetaData(record); error != kKPDCNoErr)
            return error;
    }
    return SetLook(look);
}

short TBaseKodakProCameraHandler::GetLook() { return GetLook(fCurrent); }

// The profile stored in the picture decides first, by its name. Only when there is none, or its
// name gives no look above 0, does the picture's default kind count.
short TBaseKodakProCameraHandler::GetLook(KPDCRef image) {
    if (!image)
        return short(kKodakDefaultLook);
    if (Handle data = GetLookData(image)) {
        // The bytes are copied out so the handle can be disposed of at once, before any of the
        // returns below.
        const std::vector<char> bytes(*data, *data + GetHandleSize(data));
        DisposeHandle(data);
        if (const short look = GetLookFromProfileString(kodakProfileNameOfData(bytes)); look > 0)
            return look;
    }
    // No look of its own: the camera's kind of picture decides, without writing it.
    SInt32 kind = -1;
    // Kind 0 gives look 13; another kind, or one that cannot be read, gives kKodakDefaultLook.
    if (readAttribute(image, kDefaultLookKind, &kind, 1) == kKPDCNoErr && kind == 0)
        return kProductLook;
    return short(kKodakDefaultLook);
}

// The caller owns the returned handle and must dispose of it. Null stands for no image, no look,
// an empty look, no memory or a failed read, and in the last case the handle is already disposed
// of.
Handle TBaseKodakProCameraHandler::GetLookData(KPDCRef image) {
    std::uint32_t type = 0, count = 0;
    if (!image || fProcs.KPDCGetAttributeInfo(image, kLook, &type, &count) != kKPDCNoErr || count == 0)
        return nullptr;
    Handle data = NewHandle(count);
    if (data && fProcs.KPDCGetAttributeValue(image, kLook, type, count, *data) != kKPDCNoErr) {
        DisposeHandle(data);
        return nullptr;
    }
    return data;
}

// Answers -1 with an empty name when the picture holds no look. Otherwise name keeps the profile's
// text even if GetLookFromProfileString finds no look for it.
short TBaseKodakProCameraHandler::GetLookProfileName(std::string& name) {
    name.clear();
    Handle data = GetLookData(fCurrent);
    if (!data)
        return -1;
    name = kodakProfileNameOfData(std::vector<char>(*data, *data + GetHandleSize(data)));
    DisposeHandle(data);
    return GetLookFromProfileString(name);
}

// --- Defaults ---

KPDCError TBaseKodakProCameraHandler::ApplyColorSettingsFromPref() {
    // Needs a picture opened by OpenFileAndDoAllocation. The steps stop at the first error, so the
    // file is saved only when the defaults and the look both went through. The picture is closed
    // afterwards either way, and a caller that needs it again must reopen it.
    if (!fCurrent)
        return kKPDCBadParameter;
    KPDCError error = stampDefaults(fCurrent);
    if (error == kKPDCNoErr)
        error = SetLook(short(getMyKodak760Settings()->look));
    if (error == kKPDCNoErr)
        error = SaveCurrentImage();
    Cleanup();
    return error;
}

// whiteBalance and triple must each point to three values. The settings in memory change at once
// and are also stored when there is a preference file; without one they last only as long as the
// program runs.
void TBaseKodakProCameraHandler::SetAsDefault(SInt32 illuminant, SInt32 look, SInt32 sharpness, float exposure,
                                              const UInt16* whiteBalance, SInt32 noiseMode, SInt32 noiseValue,
                                              SInt32 noiseRadius, const SInt32* triple) {
    tKodak760Settings& settings = *getMyKodak760Settings();
    settings.illuminant = illuminant;
    settings.look = look;
    settings.sharpness = sharpness;
    settings.exposure = exposure;
    std::copy_n(whiteBalance, 3, settings.whiteBalance);
    settings.noiseReductionMode = noiseMode;
    settings.noiseReductionValue = noiseValue;
    settings.noiseRadius = noiseRadius;
    std::copy_n(triple, 3, settings.sharpening);
    // Runs after every field is set and before the record is stored, so the file gets the
    // validated values.
    validateMyKodak760Settings(&settings); // also names the look's profile
    if (GetPreferenceFile()) {
        // Written big-endian whatever the machine's own order, so the stored record always has the
        // same layout.
        const std::vector<unsigned char> bytes = recordBytes(settings, ByteOrder::big);
        SaveStruct(bytes.data(), kKodak760PrefResID, "Kodak 760 Prefs", long(bytes.size()), kPrefResType);
    }
}

// --- Click balance ---

KPDCError TBaseKodakProCameraHandler::DoClickBalance(Point click, Point viewSize) {
    // Samples the picture around the click and makes the result its white balance. Only the open
    // image changes; the caller still has to save it.
    std::int32_t width = 0, height = 0;
    if (!fCurrent || fProcs.KPDCGetAttributeValue(fCurrent, kFullWidth, kKPDCTypeInt32, 1, &width) != kKPDCNoErr ||
        fProcs.KPDCGetAttributeValue(fCurrent, kFullHeight, kKPDCTypeInt32, 1, &height) != kKPDCNoErr) {
        DisplayFailureMessage("An unexpected error occurred");
        return kKPDCBadParameter;
    }
    // Point holds 16-bit coordinates, so larger dimensions are capped at 32767 instead of wrapping
    // to negative values. The height comes first, as Point stores v before h.
    const KPDCRect rect = kodakClickSampleRect(click, viewSize, Point{SInt16(std::min(height, 32767)),
                                                                      SInt16(std::min(width, 32767))},
                                               fRotation);
    UInt16 triple[3] = {};
    KPDCError error = fProcs.KPDCSampleBalance(fCurrent, 0, &rect, triple, nullptr);
    // The balance is written only from a good sample; after any sampling error the old one stays
    // and the operator is told why. A failed write is returned without a message.
    if (error == kKPDCNoErr)
        error = writeAttribute(fCurrent, kWhiteBalance, triple, 3);
    else if (error == kKPDCSampleTooBright)
        DisplayFailureMessage("One or more pixels in sample area is too bright");
    else if (error == kKPDCSampleTooDark)
        DisplayFailureMessage("One or more pixels in sample area is too dark");
    else
        DisplayFailureMessage("An unexpected error occurred");
    return error;
}

// --- One picture's settings onto the others ---

int TBaseKodakProCameraHandler::ApplySettingsToOtherImages(bool markedOnly) {
    // Finds the image list of the current input handler. Without one the current picture is still
    // closed, as it is after a full run, so the caller finds the same state either way.
    TVORNFileHandler* input = getCurrentInputHandler();
    TImageFileList* list = input ? input->GetImageList() : nullptr;
    if (!list) {
        Cleanup();
        return 0;
    }
    return ApplySettingsToOtherImages(*list, markedOnly);
}

// Copies the settings out of the current picture, closes it, then opens, changes and saves the
// others one by one. The source is not left out: if it is in the list, and marked where that is
// asked for, it gets its own settings again and is counted. Afterwards no picture is open. Answers
// the number of pictures saved.
int TBaseKodakProCameraHandler::ApplySettingsToOtherImages(TImageFileList& list, bool markedOnly) {
    struct tSettings {
        UInt16 balance[3] = {};
        SInt32 sharpness = 0, illuminant = 0, noiseMode = 0, noiseValue = 0, noiseRadius = 0;
        float exposure = 0;
        SInt32 triple[3] = {};
        short look = 0;
        std::string model;
        tMetaData record;
    } source;
    if (!fCurrent)
        return 0;
    // The chain stops at the first value that cannot be read, and then no picture is changed. The
    // record is read outside it, because GetMetaData supplies defaults when it fails.
    const bool read = GetCurrentWhiteBalance(source.balance) == kKPDCNoErr && GetSharpness(&source.sharpness) == kKPDCNoErr &&
                      GetExposure(&source.exposure) == kKPDCNoErr && GetIlluminant(&source.illuminant) == kKPDCNoErr &&
                      GetNoiseReductionMode(&source.noiseMode) == kKPDCNoErr &&
                      GetNoiseReductionValue(&source.noiseValue) == kKPDCNoErr &&
                      GetNewSharpness(source.triple) == kKPDCNoErr && GetNoiseRadius(&source.noiseRadius) == kKPDCNoErr;
    source.look = GetLook();
    source.model = modelOf(fProcs, fCurrent);
    (void)GetMetaData(&source.record);
    // Everything needed has to be copied out before this, as the source is gone afterwards. Its
    // settings were read from the open image, so changes not yet saved to its file are carried
    // over too.
    Cleanup();
    if (!read) {
        DisplayFailureMessage("An unexpected error occurred");
        return 0;
    }
    int changed = 0;
    bool skipped = false;
    // List positions start at 1, so the last one is GetSize itself.
    for (long position = 1; position <= list.GetSize(); ++position) {
        TImageFileObject* image = list.At(position);
        if (!image || (markedOnly && !image->IsImageMarked()))
            continue;
        const FSSpec file = image->GetFileSpec();
        // The file kind is checked first, so other files are never opened. A failed open has
        // already cleaned up after itself.
        if (!isKodakProImageFile(file) || OpenFileAndDoAllocation(file) != kKPDCNoErr) {
            skipped = true;
            continue;
        }
        // A picture of another model does not count as skipped, so it brings no message at the
        // end.
        if (modelOf(fProcs, fCurrent) != source.model) {
            Cleanup(); // another camera's picture is left as it is
            continue;
        }
        // A picture is saved only when every setting took.
        KPDCError error = SetSharpness(source.sharpness);
        if (error == kKPDCNoErr)
            error = SetExposure(source.exposure);
        // Written directly and not through SetIlluminant, which could replace the white balance
        // with a preset according to fBalanceMode. The source's own balance follows in the next
        // step.
        if (error == kKPDCNoErr)
            error = writeAttribute(fCurrent, kIlluminant, &source.illuminant, 1);
        if (error == kKPDCNoErr)
            error = SetNewWhiteBalance(source.balance);
        if (error == kKPDCNoErr)
            error = SetMetaData(&source.record);
        if (error == kKPDCNoErr)
            error = SetNoiseReductionMode(source.noiseMode);
        if (error == kKPDCNoErr)
            error = SetNoiseReductionValue(source.noiseValue);
        if (error == kKPDCNoErr)
            error = SetNewSharpness(source.triple);
        if (error == kKPDCNoErr)
            error = SetNoiseRadius(source.noiseRadius);
        // The form without a record is enough, since the source's record has been written above.
        // It also leaves fLook at the source's look.
        if (error == kKPDCNoErr)
            error = SetLook(source.look);
        if (error == kKPDCNoErr)
            error = SaveCurrentImage();
        // Runs after success and failure alike. When a setting failed, the changes made so far are
        // dropped with the open image and the file keeps its old settings.
        Cleanup();
        if (error != kKPDCNoErr) {
            skipped = true;
            continue;
        }
        ++changed;
        // Announced only after the picture is saved and closed, so whoever reacts by reading the
        // file finds the new settings.
        list.Changed(kChangedImageSettings, image);
    }
    // One message for the whole run, however many were skipped. The flag covers files of another
    // kind as well as DCR files that did not open or did not take a setting.
    if (skipped)
        DisplayFailureMessage("NOT All Images Were Kodak DCR File Format;\r Settings Were Applied to DCR Images Only.");
    return changed;
}
