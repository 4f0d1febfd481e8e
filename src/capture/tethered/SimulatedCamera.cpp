/*
 * Plays a camera whose pictures come from a folder. capture() puts a sample on the card and
 * announces it, waitForEvents() hands over the announcements, and download() finds the item by id
 * and streams the sample file in blocks. One mutex guards the changing state, and one condition
 * variable carries news of pictures, cable, pauses and holds. The camera calls that do work first
 * wait out a hold and then require the camera to be plugged in and opened, while the test controls
 * skip both checks so they can act on a stuck camera.
 */
#include "capture/tethered/SimulatedCamera.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;

namespace vorn::tethered {

namespace {

// Rows follow the order of tCameraSetting, as do kFactory and factoryCodes(); all three must
// change together.
const std::vector<std::string>& choicesOf(tCameraSetting setting) {
    static const std::array<std::vector<std::string>, kCameraSettingCount> table{{
        {"JPEG Basic", "JPEG Normal", "JPEG Fine", "RAW", "RAW + JPEG Fine"},
        {"Auto", "Daylight", "Cloudy", "Shade", "Tungsten", "Fluorescent", "Flash"},
        {"Program", "Aperture priority", "Shutter priority", "Manual"},
        {"-2", "-1.67", "-1.33", "-1", "-0.67", "-0.33", "0", "+0.33", "+0.67", "+1", "+1.33", "+1.67", "+2"},
        {"Large", "Medium", "Small"},
        {"1/30", "1/60", "1/125", "1/250", "1/500"},
        {"2.8", "4", "5.6", "8", "11", "16"},
        {"100", "200", "400", "800", "1600"},
    }};
    return table[std::size_t(setting)];
}

// Indices into the lists above: JPEG Fine, Auto, Program, 0 EV, Large, 1/125, 8 and ISO 400.
constexpr std::array<int, kCameraSettingCount> kFactory{2, 0, 0, 6, 0, 2, 3, 2};

// The settings by code, as a Canon body lists them: the codes, then the current one. The exposure
// mode and image size are not offered by code.
std::array<tSettingCodes, kCameraSettingCount> factoryCodes() {
    return {{
        {{0x00130F0F, 0x00120F0F, 0x01130F0F, 0x02130F0F, 0x00640F0F, 0x00640013}, 0x00130F0F},
        {{0, 1, 2, 8, 3, 4, 5}, 0},
        {{}, std::nullopt},
        {{0xF0, 0xF3, 0xF5, 0xF8, 0xFB, 0xFD, 0x00, 0x03, 0x05, 0x08, 0x0B, 0x0D, 0x10}, 0x00},
        {{}, std::nullopt},
        {{0x60, 0x68, 0x70, 0x78, 0x80}, 0x70},
        {{0x20, 0x28, 0x30, 0x38, 0x40, 0x48}, 0x30},
        {{0x48, 0x50, 0x58, 0x60, 0x68}, 0x50},
    }};
}

std::string upper(std::string text) {
    // toupper is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// The folder is not looked at here but at each capture(), so a missing one shows up as a refused
// capture.
CSimulatedCamera::CSimulatedCamera(fs::path samples, std::string model)
    : fSamples(std::move(samples)), fModel(std::move(model)), fSettings(kFactory), fCodes(factoryCodes()) {}

// The caller must already hold the lock. Waiting releases it, which lets holdCalls(false) get in
// and end the hold. close(), model() and legacy() do not come through here and so answer during a
// hold.
void CSimulatedCamera::waitWhileHeld(std::unique_lock<std::mutex>& lock) {
    fChanged.wait(lock, [this] { return !fHeld; });
}

std::string CSimulatedCamera::model() const {
    std::lock_guard lock(fMutex);
    return fOpen ? fModel : std::string();
}

tCameraStatus CSimulatedCamera::open() {
    std::unique_lock lock(fMutex);
    waitWhileHeld(lock);
    if (!fPlugged)
        return tCameraStatus::notConnected;
    fOpen = true;
    return tCameraStatus::ok;
}

void CSimulatedCamera::close() {
    std::lock_guard lock(fMutex);
    fOpen = false;
}

tCameraStatus CSimulatedCamera::capture() {
    std::unique_lock lock(fMutex);
    waitWhileHeld(lock);
    if (!connected())
        return tCameraStatus::notConnected;
    std::vector<fs::path> samples;
    std::error_code error;
    // With the error code given, a missing folder yields no entries instead of throwing. Hidden
    // files are skipped.
    for (const fs::directory_entry& entry : fs::directory_iterator(fSamples, error))
        if (entry.is_regular_file(error) && entry.path().filename().string().front() != '.')
            samples.push_back(entry.path());
    if (samples.empty())
        return tCameraStatus::refused; // no card, as it were
    // Directory order is unspecified, so sorting is what makes the sequence of pictures
    // repeatable.
    std::sort(samples.begin(), samples.end());
    // With three samples the captures take 0, 1, 2, then 0 again.
    const fs::path& sample = samples[fNextSample++ % samples.size()];
    tCameraItem item;
    item.id = fNextId++;
    char name[32];
    // Four digits as on a real card: id 1 with sample "a.jpg" becomes DSC_0001.JPG, and id 10001
    // gets the same number again, so the id identifies an item, not its name.
    std::snprintf(name, sizeof name, "DSC_%04u", unsigned(item.id % 10000));
    item.name = name + upper(sample.extension().string());
    item.size = fs::file_size(sample, error);
    if (error)
        return tCameraStatus::failed;
    fCard.push_back(item);
    // download() uses an item's position on the card to find its source, so both lists must grow
    // together under the same lock.
    fCardSources.push_back(sample);
    fAnnounced.push_back(item);
    fChanged.notify_all();
    return tCameraStatus::ok;
}

tCameraStatus CSimulatedCamera::waitForEvents(std::chrono::milliseconds wait, std::vector<tCameraItem>& added) {
    std::unique_lock lock(fMutex);
    waitWhileHeld(lock);
    // Wakes early for a picture, a pulled cable or a hold. If a hold begins during this wait, the
    // call still returns; the next one is what gets stuck. A plain timeout gives ok with nothing
    // added.
    fChanged.wait_for(lock, wait, [this] { return !fAnnounced.empty() || !connected() || fHeld; });
    if (!connected())
        return tCameraStatus::notConnected;
    added.insert(added.end(), fAnnounced.begin(), fAnnounced.end());
    // Each picture is announced once; it stays on the card and can still be downloaded.
    fAnnounced.clear();
    return tCameraStatus::ok;
}

tCameraStatus CSimulatedCamera::download(const tCameraItem& item, const BlockSink& sink) {
    std::unique_lock lock(fMutex);
    waitWhileHeld(lock);
    if (!connected())
        return tCameraStatus::notConnected;
    const auto found =
        std::find_if(fCard.begin(), fCard.end(), [&](const tCameraItem& on) { return on.id == item.id; });
    if (found == fCard.end())
        return tCameraStatus::refused;
    std::ifstream in(fCardSources[std::size_t(found - fCard.begin())], std::ios::binary);
    if (!in)
        return tCameraStatus::failed;
    // A planned break is used up when a download starts, not when it breaks off.
    const bool breaks = fBreaksLeft > 0;
    if (breaks)
        --fBreaksLeft;
    // Everything needed is copied before unlocking, so controls and other calls can run during the
    // transfer. A capture may reallocate the card list, so `found` must not be used after this;
    // changed controls apply from the next download.
    const std::size_t blockSize = fBlockSize;
    const std::uint64_t breakAfter = fBreakAfter;
    const bool pullsCable = fBreakPullsCable;
    bool pauses = fPauseRequested;
    const std::uint64_t pauseAfter = fPauseAfter;
    const std::uint64_t size = found->size;
    lock.unlock();
    std::vector<char> block(blockSize);
    std::uint64_t offset = 0;
    while (offset < size) {
        std::size_t length = std::size_t(std::min<std::uint64_t>(blockSize, size - offset));
        // Cuts the block so that exactly breakAfter bytes arrive. With 65,536-byte blocks and a
        // break at 100,000, the second block shrinks to 34,464. A break at 0 gives length 0, and
        // the sink is not called at all.
        if (breaks && offset + length > breakAfter)
            length = std::size_t(breakAfter - std::min(offset, breakAfter));
        if (length > 0) {
            if (!in.read(block.data(), std::streamsize(length)))
                return tCameraStatus::failed;
            if (!sink(offset, block.data(), length))
                return tCameraStatus::failed;
            offset += length;
        }
        // Blocks are not cut for a pause: asked for 10,000 bytes with 65,536-byte blocks, it stops
        // after 65,536. It comes before the break, so a download with both can be paused first and
        // then broken off.
        if (pauses && offset >= pauseAfter) {
            pauses = false;
            std::unique_lock paused(fMutex);
            fDownloadPaused = true;
            fChanged.notify_all();
            // Waiting gives up the mutex, so resumeDownloads() can clear the request; if that
            // already happened, this does not wait.
            fChanged.wait(paused, [this] { return !fPauseRequested; });
            fDownloadPaused = false;
        }
        if (breaks && offset >= breakAfter) {
            if (!pullsCable)
                return tCameraStatus::failed;
            // pullCable() locks the mutex itself, so it may only be called here because this
            // function no longer holds it.
            pullCable();
            return tCameraStatus::notConnected;
        }
    }
    return tCameraStatus::ok;
}

tCameraStatus CSimulatedCamera::readSetting(tCameraSetting setting, tSettingChoices& out) {
    std::unique_lock lock(fMutex);
    waitWhileHeld(lock);
    if (!connected())
        return tCameraStatus::notConnected;
    out.choices = choicesOf(setting);
    out.current = fSettings[std::size_t(setting)];
    return tCameraStatus::ok;
}

tCameraStatus CSimulatedCamera::writeSetting(tCameraSetting setting, int choice) {
    std::unique_lock lock(fMutex);
    waitWhileHeld(lock);
    if (!connected())
        return tCameraStatus::notConnected;
    if (choice < 0 || std::size_t(choice) >= choicesOf(setting).size())
        return tCameraStatus::refused;
    fSettings[std::size_t(setting)] = choice;
    return tCameraStatus::ok;
}

tCameraStatus CSimulatedCamera::readCodes(tCameraSetting setting, tSettingCodes& out) {
    std::unique_lock lock(fMutex);
    waitWhileHeld(lock);
    if (!connected())
        return tCameraStatus::notConnected;
    // `out` is overwritten even when the answer is refused for want of codes.
    out = fCodes[std::size_t(setting)];
    return out.codes.empty() ? tCameraStatus::refused : tCameraStatus::ok;
}

tCameraStatus CSimulatedCamera::writeCode(tCameraSetting setting, std::int32_t code) {
    std::unique_lock lock(fMutex);
    waitWhileHeld(lock);
    if (!connected())
        return tCameraStatus::notConnected;
    tSettingCodes& listed = fCodes[std::size_t(setting)];
    // Only a listed code is accepted, so a setting with an empty list refuses every code.
    if (std::find(listed.codes.begin(), listed.codes.end(), code) == listed.codes.end())
        return tCameraStatus::refused;
    listed.current = code;
    return tCameraStatus::ok;
}

tCameraStatus CSimulatedCamera::writeFineTune(tFineTunePreset preset, int value) {
    std::unique_lock lock(fMutex);
    waitWhileHeld(lock);
    if (!connected())
        return tCameraStatus::notConnected;
    if (value < -kFineTuneLimit || value > kFineTuneLimit)
        return tCameraStatus::refused;
    fFineTune[std::size_t(preset)] = value;
    return tCameraStatus::ok;
}

bool CSimulatedCamera::legacy() const {
    std::lock_guard lock(fMutex);
    return fLegacy;
}

// Replaces list and current code together, without checking that the current one is in the list.
void CSimulatedCamera::setCodes(tCameraSetting setting, tSettingCodes codes) {
    std::lock_guard lock(fMutex);
    fCodes[std::size_t(setting)] = std::move(codes);
}

tSettingCodes CSimulatedCamera::codes(tCameraSetting setting) const {
    std::lock_guard lock(fMutex);
    return fCodes[std::size_t(setting)];
}

void CSimulatedCamera::setLegacy(bool legacy) {
    std::lock_guard lock(fMutex);
    fLegacy = legacy;
}

std::array<int, kFineTunePresetCount> CSimulatedCamera::fineTune() const {
    std::lock_guard lock(fMutex);
    return fFineTune;
}

// Card and unannounced pictures survive, so they can be fetched after plugIn() and a new open().
// The notification ends a waitForEvents() in progress, which then answers notConnected.
void CSimulatedCamera::pullCable() {
    std::lock_guard lock(fMutex);
    fPlugged = false;
    fOpen = false;
    fChanged.notify_all();
}

// Only makes the camera reachable again; it stays closed until open() is called.
void CSimulatedCamera::plugIn() {
    std::lock_guard lock(fMutex);
    fPlugged = true;
    fChanged.notify_all();
}

// Replaces any earlier plan; a count of 0 calls off the breaks still to come.
void CSimulatedCamera::breakDownloads(std::uint64_t bytes, int count, bool pullCable) {
    std::lock_guard lock(fMutex);
    fBreakAfter = bytes;
    fBreaksLeft = count;
    fBreakPullsCable = pullCable;
}

void CSimulatedCamera::setBlockSize(std::size_t bytes) {
    std::lock_guard lock(fMutex);
    // A block size of 0 would keep download() looping without moving forward, so 1 is the least.
    fBlockSize = std::max<std::size_t>(1, bytes);
}

void CSimulatedCamera::pauseDownloads(std::uint64_t bytes) {
    std::lock_guard lock(fMutex);
    fPauseAfter = bytes;
    fPauseRequested = true;
}

bool CSimulatedCamera::downloadPaused() const {
    std::lock_guard lock(fMutex);
    return fDownloadPaused;
}

void CSimulatedCamera::resumeDownloads() {
    std::lock_guard lock(fMutex);
    fPauseRequested = false;
    fChanged.notify_all();
}

void CSimulatedCamera::holdCalls(bool hold) {
    std::lock_guard lock(fMutex);
    fHeld = hold;
    // Needed in both directions: starting a hold wakes waitForEvents(), and ending one releases
    // the calls stuck in waitWhileHeld().
    fChanged.notify_all();
}

std::vector<tCameraItem> CSimulatedCamera::card() const {
    std::lock_guard lock(fMutex);
    return fCard;
}

} // namespace vorn::tethered
