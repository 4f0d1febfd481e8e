/*
 * Opens colour profiles from files, memory or the built-in sRGB, and answers questions about them.
 * Each route leads through loadProfile, which checks the header, looks for an already kept profile
 * with the same bytes, and only then has the engine parse it. Callers hold small references that
 * share one immutable profile, so cloning and closing touch only the reference. Engine calls that
 * open or read a profile run under engineMutex, which is not recursive and must be released before
 * calling loadProfile.
 */
#include "platform/color/ColorProfiles.h"

#include "platform/color/ColorEngine.h"
#include "platform/color/ProfileCache.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"

#include <cstring>
#include <fstream>
#include <new>

namespace vorn::color {

namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kSmallestProfileBytes = kHeaderBytes + 4; // a header and a tag count
constexpr std::size_t kMagicOffset = 36;

UInt32 bigEndianWord(const UInt8* p) {
    return UInt32(p[0]) << 24 | UInt32(p[1]) << 16 | UInt32(p[2]) << 8 | UInt32(p[3]);
}

// The header's own checks, so that the engine never parses arbitrary data as a profile.
bool looksLikeProfile(const std::vector<UInt8>& bytes) {
    // The size test comes first because the words at offsets 0 and 36 are read without further
    // checks.
    if (bytes.size() < kSmallestProfileBytes || bytes.size() > kLargestProfileBytes)
        return false;
    if (bigEndianWord(bytes.data() + kMagicOffset) != fourCC("acsp"))
        return false;
    const UInt32 declared = bigEndianWord(bytes.data());
    // The declared size may be smaller than the data, so trailing bytes are accepted, but a
    // profile that claims more than is there is refused.
    return declared >= kSmallestProfileBytes && declared <= bytes.size();
}

// Covers all stored bytes, trailing ones included, so two copies that differ only in padding count
// as different profiles. Folding the length into the start of b separates the two runs further.
tProfileDigest digestOf(const std::vector<UInt8>& bytes) {
    // Two independent 64-bit FNV-1a runs: an accidental match of both is out of reach.
    UInt64 a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull ^ bytes.size();
    for (UInt8 byte : bytes) {
        a = (a ^ byte) * 0x100000001b3ull;
        b = (b ^ byte) * 0x00000100000001b3ull + 0x9e3779b97f4a7c15ull;
    }
    return {a, b};
}

} // namespace

tProfileData::~tProfileData() {
    if (handle != nullptr)
        cmsCloseProfile(handle);
}

std::mutex& engineMutex() {
    static std::mutex mutex;
    return mutex;
}

// The error pointer must not be null. It is set to failure at the start, so the early returns need
// not set it, and becomes noErr only when a profile is returned.
tSharedProfile loadProfile(std::vector<UInt8> bytes, OSErr* error) {
    *error = cmProfileError;
    if (!looksLikeProfile(bytes))
        return nullptr;
    const tProfileDigest digest = digestOf(bytes);
    if (tSharedProfile kept = keptProfileOfBytes(digest, bytes)) {
        *error = noErr;
        return kept;
    }
    auto data = std::make_shared<tProfileData>();
    data->bytes = std::move(bytes);
    data->digest = digest;
    {
        // The lock covers only the engine calls and ends before keepProfile. Class and colour
        // space are read here once, so that their getters later need neither the engine nor the
        // lock.
        std::lock_guard lock(engineMutex());
        data->handle = cmsOpenProfileFromMem(data->bytes.data(), cmsUInt32Number(data->bytes.size()));
        if (data->handle == nullptr)
            return nullptr;
        data->profileClass = OSType(cmsGetDeviceClass(data->handle));
        data->dataSpace = OSType(cmsGetColorSpace(data->handle));
    }
    *error = noErr;
    return keepProfile(std::move(data), std::nullopt);
}

// The profile is made on first use, and the static's initialisation lets one thread do it while
// others wait. A failure is remembered too: null is then returned for the rest of the run.
tSharedProfile builtInSRGBProfile() {
    static const tSharedProfile profile = [] {
        std::vector<UInt8> bytes;
        {
            // This scope must close before loadProfile below, which takes the same mutex; holding
            // it across that call would deadlock.
            std::lock_guard lock(engineMutex());
            cmsHPROFILE made = cmsCreate_sRGBProfile();
            cmsUInt32Number size = 0;
            // The first call, without a buffer, only reports the size needed; the second fills it.
            // If either fails, bytes ends up empty and loadProfile rejects it as too short.
            if (made != nullptr && cmsSaveProfileToMem(made, nullptr, &size) && size > 0) {
                bytes.resize(size);
                if (!cmsSaveProfileToMem(made, bytes.data(), &size))
                    bytes.clear();
            }
            if (made != nullptr)
                cmsCloseProfile(made);
        }
        OSErr error = noErr;
        return loadProfile(std::move(bytes), &error);
    }();
    return profile;
}

} // namespace vorn::color

using namespace vorn::color;

namespace {

// Wraps shared data in a new reference that the caller must release with CMCloseProfile.
// Allocation failure is reported as memFullErr rather than thrown.
[[nodiscard]] OSErr openShared(tSharedProfile data, CMProfileRef* profile) {
    *profile = new (std::nothrow) OpaqueCMProfileRef{std::move(data)};
    return *profile != nullptr ? noErr : memFullErr;
}

} // namespace

OSErr CMOpenProfileFile(const std::filesystem::path& file, CMProfileRef* profile) {
    if (profile == nullptr)
        return paramErr;
    *profile = nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return fnfErr;
    // A file read before and not changed since is not read again.
    const std::optional<tFileStamp> stamp = fileStampOf(file);
    if (stamp)
        if (tSharedProfile kept = keptProfileOfFile(*stamp))
            return openShared(std::move(kept), profile);
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return ioErr;
    // Checked before the buffer is allocated, so an enormous file is turned away without being
    // read.
    if (size > kLargestProfileBytes || size < kSmallestProfileBytes)
        return cmProfileError;
    std::ifstream in(file, std::ios::binary);
    std::vector<UInt8> bytes(size);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return ioErr;
    OSErr error = noErr;
    tSharedProfile data = loadProfile(std::move(bytes), &error);
    if (!data)
        return error;
    // loadProfile has already kept the profile by its bytes; this second call adds the file stamp,
    // so the next open can skip reading.
    return openShared(keepProfile(std::move(data), stamp), profile);
}

OSErr CMOpenProfileMemory(std::span<const UInt8> bytes, CMProfileRef* profile) {
    if (profile == nullptr)
        return paramErr;
    *profile = nullptr;
    if (bytes.size() > kLargestProfileBytes)
        return cmProfileError;
    OSErr error = noErr;
    tSharedProfile data = loadProfile(std::vector<UInt8>(bytes.begin(), bytes.end()), &error);
    return data ? openShared(std::move(data), profile) : error;
}

OSErr CMGetDefaultProfileBySpace(OSType dataSpace, CMProfileRef* profile) {
    if (profile == nullptr)
        return paramErr;
    *profile = nullptr;
    // Only RGB has a default; other spaces give cmProfileNotFound and a null reference.
    if (dataSpace != cmRGBData)
        return cmProfileNotFound;
    tSharedProfile data = builtInSRGBProfile();
    return data ? openShared(std::move(data), profile) : OSErr(cmProfileError);
}

CMProfileRef CMCloneProfileRef(CMProfileRef profile) {
    if (profile == nullptr)
        return nullptr;
    // The copy shares the profile data but is closed separately; the data lives until its last
    // owner lets go.
    return new (std::nothrow) OpaqueCMProfileRef{profile->data};
}

void CMCloseProfile(CMProfileRef profile) { delete profile; }

OSType CMGetProfileClass(CMProfileRef profile) { return profile != nullptr ? profile->data->profileClass : 0; }

OSType CMGetProfileDataSpace(CMProfileRef profile) { return profile != nullptr ? profile->data->dataSpace : 0; }

std::string CMGetProfileDescription(CMProfileRef profile) {
    if (profile == nullptr)
        return {};
    // Held to the end, because the text belongs to the engine's profile and is read again after
    // the tag lookup.
    std::lock_guard lock(engineMutex());
    const cmsMLU* text = static_cast<const cmsMLU*>(cmsReadTag(profile->data->handle, cmsSigProfileDescriptionTag));
    if (text == nullptr)
        return {};
    // Wide text so that names outside ASCII survive; the engine gives wchar_t (UTF-32 here).
    const cmsUInt32Number size = cmsMLUgetWide(text, "en", "US", nullptr, 0);
    if (size == 0)
        return {};
    // The size is in bytes and includes the terminator: "sRGB" with a 4-byte wchar_t gives 20, so
    // 5 characters, and the loop below stops at the zero.
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    cmsMLUgetWide(text, "en", "US", wide.data(), size);
    std::string utf8;
    for (wchar_t c : wide) {
        if (c == L'\0')
            break;
        appendUtf8(utf8, char32_t(c));
    }
    // Profiles often pad their description with spaces.
    while (!utf8.empty() && utf8.back() == ' ')
        utf8.pop_back();
    return utf8;
}

OSErr CMCopyProfileBytes(CMProfileRef profile, std::vector<UInt8>* bytes) {
    if (profile == nullptr || bytes == nullptr)
        return paramErr;
    *bytes = profile->data->bytes;
    return noErr;
}

// Compares content, not references, so the same bytes opened twice are equal. A null is equal to
// nothing, not even another null.
bool CMProfilesAreEqual(CMProfileRef a, CMProfileRef b) {
    return a != nullptr && b != nullptr && a->data->digest == b->data->digest;
}
