#pragma once
// The objects behind the references of our Kodak camera library. A reference handed out is a
// pointer to a tObject; every entry checks that it is one of the live ones before using it, so
// a reference freed twice or made up answers an error instead of touching freed memory.

#include "capture/kodak/KPDCInterface.h"
#include "capture/tethered/CameraSession.h"
#include "platform/devices/UsbBus.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vorn::kodak {

enum class tKind {
    library,
    camera,
    cameraIterator,
    property,
    propertyIterator,
    folder,
    picture,
    folderIterator,
    io,
    image
};

struct tObject {
    explicit tObject(tKind k) : kind(k) {}
    virtual ~tObject() = default;
    tKind kind;
};

// The library's one camera, kept while any reference to it lives.
struct tCameraState {
    std::unique_ptr<tethered::CCameraSession> session;
    std::string model;
    std::string memoryFolder = "CARD1";
    std::map<std::string, std::int32_t> properties;
    std::vector<tethered::tCameraItem> pictures; // oldest first; deleted ones are gone
    KPDCCameraEventProc events = nullptr;
    void* eventContext = nullptr;
    // Takes the session's reports: new pictures are added and told to the event procedure.
    void pump();
    // The whole picture, or an empty answer when the camera could not give it.
    bool fetch(const tethered::tCameraItem& item, std::vector<char>* bytes);
};

struct tLibrary : tObject {
    tLibrary() : tObject(tKind::library) {}
    std::int32_t flags = 0;
    std::filesystem::path simulatedFolder;
    std::shared_ptr<tCameraState> camera;
    // Asked before each camera connect: with no Kodak device on it, no connect is tried.
    std::unique_ptr<MUsbBus> bus;
    KPDCCameraAddedProc cameraAdded = nullptr;
    void* cameraAddedContext = nullptr;
};

struct tCamera : tObject {
    explicit tCamera(std::shared_ptr<tCameraState> s) : tObject(tKind::camera), state(std::move(s)) {}
    std::shared_ptr<tCameraState> state;
};

struct tCameraIterator : tObject {
    tCameraIterator() : tObject(tKind::cameraIterator) {}
    std::vector<std::shared_ptr<tCameraState>> cameras;
    std::size_t next = 0;
};

struct tProperty : tObject {
    tProperty(std::shared_ptr<tCameraState> s, std::string n)
        : tObject(tKind::property), state(std::move(s)), name(std::move(n)) {}
    std::shared_ptr<tCameraState> state;
    std::string name;
};

struct tPropertyIterator : tObject {
    explicit tPropertyIterator(std::shared_ptr<tCameraState> s)
        : tObject(tKind::propertyIterator), state(std::move(s)) {}
    std::shared_ptr<tCameraState> state;
    std::size_t next = 0;
};

struct tFolder : tObject {
    explicit tFolder(std::shared_ptr<tCameraState> s) : tObject(tKind::folder), state(std::move(s)) {}
    std::shared_ptr<tCameraState> state;
};

struct tPicture : tObject {
    tPicture(std::shared_ptr<tCameraState> s, tethered::tCameraItem i)
        : tObject(tKind::picture), state(std::move(s)), item(std::move(i)) {}
    std::shared_ptr<tCameraState> state;
    tethered::tCameraItem item;
};

struct tFolderIterator : tObject {
    explicit tFolderIterator(std::shared_ptr<tCameraState> s) : tObject(tKind::folderIterator), state(std::move(s)) {}
    std::shared_ptr<tCameraState> state;
    std::vector<tethered::tCameraItem> items; // newest first, as the folder was when the iterator was made
    std::size_t next = 0;
};

// Bytes read and written at a position: a picture's (held in memory), a caller's buffer, or an
// open file's (the caller's descriptor, never closed here).
struct tIO : tObject {
    tIO() : tObject(tKind::io) {}
    std::vector<char> owned;
    char* data = nullptr;
    std::uint64_t size = 0;
    int descriptor = -1;
    std::int64_t position = 0;
    std::shared_ptr<tCameraState> camera; // for a picture's
};

// The live references.
class CRegistry {
public:
    template <class T> T* add(std::unique_ptr<T> object) {
        std::lock_guard lock(fMutex);
        T* raw = object.get();
        fObjects.emplace(static_cast<tObject*>(raw), std::move(object));
        return raw;
    }
    template <class T> T* find(KPDCRef ref, tKind kind) {
        std::lock_guard lock(fMutex);
        const auto found = fObjects.find(static_cast<tObject*>(ref));
        return found != fObjects.end() && found->second->kind == kind ? static_cast<T*>(found->second.get()) : nullptr;
    }
    tObject* findAny(KPDCRef ref) {
        std::lock_guard lock(fMutex);
        const auto found = fObjects.find(static_cast<tObject*>(ref));
        return found != fObjects.end() ? found->second.get() : nullptr;
    }
    bool remove(KPDCRef ref) {
        std::unique_ptr<tObject> gone;
        std::lock_guard lock(fMutex);
        const auto found = fObjects.find(static_cast<tObject*>(ref));
        if (found == fObjects.end())
            return false;
        gone = std::move(found->second);
        fObjects.erase(found);
        return true;
    }

private:
    std::mutex fMutex;
    std::map<tObject*, std::unique_ptr<tObject>> fObjects;
};

CRegistry& registry();

// The image part's attributes (KodakImageLibrary.cpp).
KPDCError imageGetAttributeInfo(tObject* image, std::uint32_t attribute, std::uint32_t* type, std::uint32_t* count);
KPDCError imageGetAttributeValue(tObject* image, std::uint32_t attribute, std::uint32_t type, std::uint32_t count,
                                 void* value);
KPDCError imageSetAttributeValue(tObject* image, std::uint32_t attribute, std::uint32_t type, std::uint32_t count,
                                 const void* value);

} // namespace vorn::kodak
