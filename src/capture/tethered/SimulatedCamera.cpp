#include "capture/tethered/SimulatedCamera.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;

namespace vorn::tethered {

namespace {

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

constexpr std::array<int, kCameraSettingCount> kFactory{2, 0, 0, 6, 0, 2, 3, 2};

std::string upper(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

CSimulatedCamera::CSimulatedCamera(fs::path samples, std::string model)
    : fSamples(std::move(samples)), fModel(std::move(model)), fSettings(kFactory) {}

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
    for (const fs::directory_entry& entry : fs::directory_iterator(fSamples, error))
        if (entry.is_regular_file(error) && entry.path().filename().string().front() != '.')
            samples.push_back(entry.path());
    if (samples.empty())
        return tCameraStatus::refused; // no card, as it were
    std::sort(samples.begin(), samples.end());
    const fs::path& sample = samples[fNextSample++ % samples.size()];
    tCameraItem item;
    item.id = fNextId++;
    char name[32];
    std::snprintf(name, sizeof name, "DSC_%04u", unsigned(item.id % 10000));
    item.name = name + upper(sample.extension().string());
    item.size = fs::file_size(sample, error);
    if (error)
        return tCameraStatus::failed;
    fCard.push_back(item);
    fCardSources.push_back(sample);
    fAnnounced.push_back(item);
    fChanged.notify_all();
    return tCameraStatus::ok;
}

tCameraStatus CSimulatedCamera::waitForEvents(std::chrono::milliseconds wait, std::vector<tCameraItem>& added) {
    std::unique_lock lock(fMutex);
    waitWhileHeld(lock);
    fChanged.wait_for(lock, wait, [this] { return !fAnnounced.empty() || !connected() || fHeld; });
    if (!connected())
        return tCameraStatus::notConnected;
    added.insert(added.end(), fAnnounced.begin(), fAnnounced.end());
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
    const bool breaks = fBreaksLeft > 0;
    if (breaks)
        --fBreaksLeft;
    const std::size_t blockSize = fBlockSize;
    const std::uint64_t breakAfter = fBreakAfter;
    const bool pullsCable = fBreakPullsCable;
    const std::uint64_t size = found->size;
    lock.unlock();
    std::vector<char> block(blockSize);
    std::uint64_t offset = 0;
    while (offset < size) {
        std::size_t length = std::size_t(std::min<std::uint64_t>(blockSize, size - offset));
        if (breaks && offset + length > breakAfter)
            length = std::size_t(breakAfter - std::min(offset, breakAfter));
        if (length > 0) {
            if (!in.read(block.data(), std::streamsize(length)))
                return tCameraStatus::failed;
            if (!sink(offset, block.data(), length))
                return tCameraStatus::failed;
            offset += length;
        }
        if (breaks && offset >= breakAfter) {
            if (!pullsCable)
                return tCameraStatus::failed;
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

void CSimulatedCamera::pullCable() {
    std::lock_guard lock(fMutex);
    fPlugged = false;
    fOpen = false;
    fChanged.notify_all();
}

void CSimulatedCamera::plugIn() {
    std::lock_guard lock(fMutex);
    fPlugged = true;
    fChanged.notify_all();
}

void CSimulatedCamera::breakDownloads(std::uint64_t bytes, int count, bool pullCable) {
    std::lock_guard lock(fMutex);
    fBreakAfter = bytes;
    fBreaksLeft = count;
    fBreakPullsCable = pullCable;
}

void CSimulatedCamera::setBlockSize(std::size_t bytes) {
    std::lock_guard lock(fMutex);
    fBlockSize = std::max<std::size_t>(1, bytes);
}

void CSimulatedCamera::holdCalls(bool hold) {
    std::lock_guard lock(fMutex);
    fHeld = hold;
    fChanged.notify_all();
}

std::vector<tCameraItem> CSimulatedCamera::card() const {
    std::lock_guard lock(fMutex);
    return fCard;
}

} // namespace vorn::tethered
