/*
 * Keeps reduced JPEG copies of large images in the cache folder. queuePreviewPicture hands an
 * image to a single background thread, which runs makePreviewPicture: work out the file name, stop
 * if that file exists, decode to the reduced size, apply the profile and write. The name is a hash
 * over the image's path, length, modification time and the profile switch, so a changed image
 * leads to a new name and never to its old picture. The queue and its flags are shared between
 * threads under one mutex.
 */
#include "imaging/PreviewPictureFiles.h"

#include "imaging/ImageFileCopies.h"
#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileSettings.h"
#include "imaging/Offscreen.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/files/FileSpecs.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/startup/CacheFileHandler.h"
#include "utilities/text/StableHash.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace vorn {

namespace {

// About 90 in libjpeg's terms: no visible loss at the preview's scales.
constexpr int kPreviewPictureQuality = 920;

// One thread that makes the kept pictures asked for, one at a time, at low priority.
class CPreviewPictureMaker {
public:
    // The join comes after the lock is released, because run needs the mutex to see fStop. Queued
    // images are dropped, but a picture being made is finished first.
    ~CPreviewPictureMaker() {
        {
            std::lock_guard lock(fMutex);
            fStop = true;
            fQueue.clear();
        }
        fWake.notify_all();
        if (fThread.joinable())
            fThread.join();
    }

    // The thread starts with the first request. An image queued twice costs little, since
    // makePreviewPicture returns as soon as it finds the file.
    void add(std::filesystem::path image, std::filesystem::path folder) {
        {
            std::lock_guard lock(fMutex);
            fQueue.emplace_back(std::move(image), std::move(folder));
            if (!fThread.joinable())
                fThread = std::thread([this] { run(); });
        }
        fWake.notify_all();
    }

    void waitUntilIdle(bool dropQueued) {
        std::unique_lock lock(fMutex);
        if (dropQueued)
            fQueue.clear();
        // An empty queue alone is not enough: run takes an entry out before making its picture,
        // and fBusy covers that time.
        fIdle.wait(lock, [this] { return fQueue.empty() && !fBusy; });
    }

private:
    void run() {
        // Below the station's own work: the making is never waited for.
        (void)::setpriority(PRIO_PROCESS, id_t(::gettid()), 10);
        const CQuietOffscreenFailures quiet;
        std::unique_lock lock(fMutex);
        for (;;) {
            fWake.wait(lock, [this] { return fStop || !fQueue.empty(); });
            if (fStop)
                return;
            // The pair is moved into a local, so it outlives pop_front and can be used without the
            // lock.
            const auto [image, folder] = std::move(fQueue.front());
            fQueue.pop_front();
            // Set under the same lock as the pop, so that no waiter finds the queue empty and the
            // thread idle in between. The lock is then released so that add need not wait for a
            // decode.
            fBusy = true;
            lock.unlock();
            (void)makePreviewPicture(image, folder);
            lock.lock();
            fBusy = false;
            if (fQueue.empty())
                fIdle.notify_all();
        }
    }

    std::mutex fMutex;
    std::condition_variable fWake, fIdle;
    std::deque<std::pair<std::filesystem::path, std::filesystem::path>> fQueue;
    bool fBusy = false;
    bool fStop = false;
    std::thread fThread;
};

CPreviewPictureMaker& maker() {
    static CPreviewPictureMaker theMaker;
    return theMaker;
}

// A JPEG's size from its frame header; false when the file is no JPEG or ends before one.
bool jpegFrameSize(const std::filesystem::path& image, int& width, int& height) {
    std::ifstream in(image, std::ios::binary);
    const auto byte = [&in] { return in.get(); };
    if (byte() != 0xFF || byte() != 0xD8)
        return false;
    for (int segments = 0; in && segments < 10000; ++segments) {
        int marker = byte();
        if (marker != 0xFF)
            return false;
        while (marker == 0xFF)
            marker = byte();
        // Markers without a length: restarts, the start of image, the temporary marker.
        if ((marker >= 0xD0 && marker <= 0xD8) || marker == 0x01)
            continue;
        // A negative marker is the end of the file. After the end of image or the start of a scan
        // no frame header is looked for.
        if (marker < 0 || marker == 0xD9 || marker == 0xDA)
            return false;
        // The length counts its own two bytes: 0x00 0x11 is 17, so 15 more are skipped below. At
        // the end of the file it comes out negative and is refused.
        const int length = (byte() << 8) | byte();
        if (length < 2)
            return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            (void)byte(); // sample precision
            // Height is stored before width: 04 38 07 80 reads as height 1080, width 1920.
            height = (byte() << 8) | byte();
            width = (byte() << 8) | byte();
            return in && width > 0 && height > 0;
        }
        in.seekg(length - 2, std::ios::cur);
    }
    return false;
}

} // namespace

// The JPEG header scan is tried first; other files, and JPEGs it gives up on, go to readImageInfo.
// The outputs count only when true is returned.
bool readNaturalImageSize(const std::filesystem::path& image, int& width, int& height) {
    if (jpegFrameSize(image, width, height))
        return true;
    tImageInfo info;
    if (!readImageInfo(image, info))
        return false;
    width = info.width, height = info.height;
    return true;
}

// An empty path means there is no folder to keep pictures in; queuePreviewPicture then queues
// nothing.
std::filesystem::path previewPictureFolder() {
    if (!gMyCacheFileHandler || isUnsetFolderSpec(gMyCacheFileHandler->cacheFolder()))
        return {};
    const FSSpec& folder = gMyCacheFileHandler->cacheFolder();
    std::filesystem::path path;
    // The folder form: its directory field is the folder's own id.
    if (pathForFolder(folder.vRefNum, folder.parID, &path) != noErr)
        return {};
    return path;
}

// A zero point means no reduced picture is to be made. Otherwise the longer side becomes exactly
// kPreviewPictureSide and the other is scaled to the nearest whole number, at least 1: an image
// twice the limit by the limit is halved.
Point previewPictureSize(int width, int height) {
    const int longer = std::max(width, height);
    if (longer <= kPreviewPictureSide || std::min(width, height) <= 0)
        return {};
    const auto side = [longer](int length) {
        return SInt16(std::max<long long>(1, (static_cast<long long>(length) * kPreviewPictureSide + longer / 2) / longer));
    };
    return Point{side(height), side(width)};
}

std::filesystem::path previewPictureFile(const std::filesystem::path& folder, const std::filesystem::path& image) {
    std::error_code error;
    const auto length = std::filesystem::file_size(image, error);
    if (error || folder.empty())
        return {};
    const auto modified = std::filesystem::last_write_time(image, error);
    if (error)
        return {};
    // The profile is applied when the picture is made: the switch is part of what it shows.
    const std::string key = image.lexically_normal().string() + '\n' + std::to_string(length) + '\n' +
                            std::to_string(modified.time_since_epoch().count()) + '\n' +
                            (embeddedProfileSwitchIsOn() ? "1" : "0");
    char name[64];
    std::snprintf(name, sizeof name, "%016llx preview.jpg", static_cast<unsigned long long>(stableHash(key)));
    return folder / name;
}

bool makePreviewPicture(const std::filesystem::path& image, const std::filesystem::path& folder) {
    const std::filesystem::path file = previewPictureFile(folder, image);
    std::error_code error;
    if (file.empty())
        return false;
    // The name already stands for the image's present state, so existence is the whole check.
    if (std::filesystem::exists(file, error))
        return true;
    tImageInfo info;
    if (!readImageInfo(image, info) || info.depth == 32)
        return false;
    const Point size = previewPictureSize(info.width, info.height);
    if (size.h <= 0)
        return false;
    // The decoder reduces by its nearest scale above the size; the rows are averaged down to it.
    tDecodedOffscreen decoded = decodeFileToOffscreen(
        image, tImagePart::image, [size](int, int) { return size; }, tOpaqueAlpha::cleared);
    if (!decoded.result || !decoded.world)
        return false;
    (void)applyEmbeddedProfile(decoded.info.iccProfile, decoded.world.get());
    tImageRows rows;
    if (!imageRowsOf(decoded.world.get(), rows))
        return false;
    tWriteOptions options;
    options.jpegQuality = kPreviewPictureQuality;
    // Written whole under another name and renamed: a reader never meets half a picture.
    return bool(writeImageFile(file, tWriteFormat::jpeg, rows, options));
}

void queuePreviewPicture(const std::filesystem::path& image) {
    // The folder is looked up on the calling thread, so the background thread never reads
    // gMyCacheFileHandler.
    std::filesystem::path folder = previewPictureFolder();
    if (!folder.empty())
        maker().add(image, std::move(folder));
}

void waitForPreviewPictures() { maker().waitUntilIdle(false); }

// Drops what is queued and waits for the picture being made. fStop stays false, so later requests
// are still served.
void stopPreviewPictures() { maker().waitUntilIdle(true); }

} // namespace vorn
