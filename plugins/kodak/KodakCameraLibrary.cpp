// Our Kodak DCS Pro camera library: the camera entries over the tethered-camera backends (the
// simulated camera when the library's attribute 112 names a folder of samples, else libgphoto2).
// The image entries are in KodakImageLibrary.cpp.

#include "KodakCameraLibrary.h"

#include "capture/tethered/GPhotoCamera.h"
#include "capture/tethered/SimulatedCamera.h"
#include "platform/devices/UsbBus.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

// C linkage keeps the names unmangled, and default visibility exports them even when the library
// is built with hidden symbols.
#define KPDC_EXPORT extern "C" __attribute__((visibility("default")))

namespace fs = std::filesystem;
using namespace vorn::kodak;
using namespace vorn::tethered;

namespace vorn::kodak {

namespace {

// Attribute numbers mean something only together with the kind of object asked: cameraAttribute
// answers a number that does not belong to the kind with kKPDCNoSuchAttribute.
constexpr std::uint32_t kFileTypeAttribute = 111;
constexpr std::uint32_t kSimulatedFolderAttribute = 112;
constexpr std::uint32_t kMemoryFolderAttribute = 501;
constexpr std::uint32_t kModelAttribute = 502;
constexpr std::uint32_t kPictureNameAttribute = 601;
constexpr std::uint32_t kPictureSizeAttribute = 602;
constexpr std::uint32_t kPropertyValueAttribute = 1004;
constexpr std::uint32_t kGrabCommand = 8;
// Event numbers, passed by pump as the first argument of the host's event callback.
constexpr std::uint32_t kEventFolderContent = 4;
constexpr std::uint32_t kEventFileAdded = 9;
// KPDCAllocIORef returns the first when a download fails or times out; KPDCRead returns the second
// when it delivers fewer bytes than asked for.
constexpr KPDCError kCameraNotAnswering = 110;
constexpr KPDCError kEndOfData = 202;

constexpr UInt16 kKodakVendor = 0x040a;

constexpr std::int32_t kRawFileType = 0x52415720; // 'RAW '
// Both waits run on the calling thread, so a host call can block for this long.
constexpr auto kConnectLimit = std::chrono::seconds(5);
constexpr auto kDownloadLimit = std::chrono::seconds(60);

// The order here is the order in which a property iterator hands them out. The names are also the
// keys of the values in tCameraState.
const char* const kPropertyNames[] = {"saveEnable", "disableCapture", "memoryFullDelete", "maxMemoryImages",
                                      "clockTime"};

// `count` is the size of the buffer with the closing zero, so longer text is cut to fit: "DCS"
// with a count of 3 arrives as "DC". A count of 0 is refused, as count - 1 would wrap round to a
// huge length.
KPDCError putText(const std::string& text, std::uint32_t type, std::uint32_t count, void* value) {
    if (type != kKPDCTypeText || count == 0 || !value)
        return kKPDCBadParameter;
    const std::size_t length = std::min<std::size_t>(text.size(), count - 1);
    std::memcpy(value, text.data(), length);
    static_cast<char*>(value)[length] = 0;
    return kKPDCNoErr;
}

KPDCError putInt(std::int32_t number, std::uint32_t type, std::uint32_t count, void* value) {
    if ((type != kKPDCTypeInt32 && type != kKPDCTypeByte) || count != 1 || !value)
        return kKPDCBadParameter;
    std::memcpy(value, &number, sizeof number);
    return kKPDCNoErr;
}

// Whether a Kodak device is on the USB bus now. A camera connect through libgphoto2 loads every
// driver and lists the bus, and leaves memory behind each time even when it finds nothing: a
// station polling with no camera attached would grow for as long as it runs.
bool kodakOnBus(tLibrary& library) {
    // The bus object is made at the first poll and kept in the library for the later ones.
    if (!library.bus)
        library.bus = std::make_unique<CLibUsbBus>(kKodakVendor);
    return library.bus->Available() && !library.bus->Devices(kKodakVendor).empty();
}

// Connects the library's camera when it has none, waiting a few seconds at most.
void connectCamera(tLibrary& library) {
    // A live session is reused. One that has lost its connection does not count, and a new session
    // is tried in its place.
    if (library.camera && library.camera->session && library.camera->session->connected())
        return;
    std::unique_ptr<MCameraBackend> backend;
    std::error_code error;
    // The folder of samples goes first; if it is not a directory, the USB bus is tried. The
    // error_code overload keeps a bad path from throwing.
    if (!library.simulatedFolder.empty() && fs::is_directory(library.simulatedFolder, error))
        backend = std::make_unique<CSimulatedCamera>(library.simulatedFolder, "DCS Pro SLR/c");
    else if (kodakOnBus(library))
        backend = std::make_unique<CGPhotoCamera>();
    else
        return;
    auto state = std::make_shared<tCameraState>();
    state->session = std::make_unique<CCameraSession>(std::move(backend));
    state->session->connect();
    const auto deadline = std::chrono::steady_clock::now() + kConnectLimit;
    bool answered = false;
    // Ends at the first answer, good or bad, or at the deadline. Waiting in slices of 100 ms lets
    // the deadline be checked between reports.
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        state->session->waitForReport(std::chrono::milliseconds(100));
        for (const tCameraReport& report : state->session->takeReports()) {
            if (report.kind == tReportKind::connected) {
                state->model = report.model;
                answered = true;
            } else if (report.kind == tReportKind::connectFailed) {
                answered = true;
            }
        }
    }
    // On failure library.camera stays as it was, possibly a disconnected one, which is why
    // KPDCAllocCameraIterator checks the connection again.
    if (!state->session->connected())
        return;
    for (const char* name : kPropertyNames)
        state->properties[name] = 0;
    // Stored before the callback runs, so the library already owns the state whose address it
    // passes. A callback that allocates a camera iterator then finds a connected camera and does
    // not start a second connection.
    library.camera = std::move(state);
    if (library.cameraAdded)
        library.cameraAdded(library.camera.get(), library.cameraAddedContext);
}

} // namespace

// The one table of live objects. The entries below turn the host's refs into objects through it,
// and the kind asked for in find guards the cast to the concrete type.
CRegistry& registry() {
    static CRegistry objects;
    return objects;
}

// Takes the waiting reports from the session, lists new pictures and tells the host.
// KPDCAllocDirItemByPath and KPDCAllocDirectoryIterator call it, so the host's callback runs
// inside those calls, on the thread that made them.
void tCameraState::pump() {
    if (!session)
        return;
    for (const tCameraReport& report : session->takeReports()) {
        if (report.kind != tReportKind::pictureAdded)
            continue;
        // Listed before the events go out, so the count in the second event includes this picture:
        // the third one to arrive sends its own id, then a folder count of 3. Without a callback
        // the picture is still listed.
        pictures.push_back(report.item);
        if (events) {
            events(kEventFileAdded, report.item.id, report.item.name.c_str(), std::uint32_t(report.item.name.size()),
                   eventContext);
            events(kEventFolderContent, std::uint32_t(pictures.size()), memoryFolder.c_str(),
                   std::uint32_t(memoryFolder.size()), eventContext);
        }
    }
}

// Gets one picture into memory by way of a temporary file, waiting for the session's report on it.
// `bytes` is written only when the download succeeded.
bool tCameraState::fetch(const tCameraItem& item, std::vector<char>* bytes) {
    if (!session || !session->connected())
        return false;
    // The process id keeps two processes apart, and the atomic counter keeps two downloads in one
    // process apart.
    static std::atomic<unsigned> counter{0};
    const fs::path file =
        fs::temp_directory_path() / ("vorn-kodak-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    session->download(item, file);
    const auto deadline = std::chrono::steady_clock::now() + kDownloadLimit;
    std::optional<bool> done;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        session->waitForReport(std::chrono::milliseconds(100));
        for (const tCameraReport& report : session->takeReports()) {
            // takeReports empties the queue, so a picture that arrives during the wait has to be
            // listed here or it would never appear in the folder.
            if (report.kind == tReportKind::pictureAdded) {
                pictures.push_back(report.item);
            } else if ((report.kind == tReportKind::downloaded || report.kind == tReportKind::downloadFailed) &&
                       report.file == file) {
                done = report.kind == tReportKind::downloaded;
            }
        }
    }
    // `done` has three states: true, false, and empty when the time ran out. The last two both
    // count as failure.
    if (done.value_or(false)) {
        std::ifstream in(file, std::ios::binary);
        bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The file is removed after a failure or timeout too; an error in removing it does not change
    // the result.
    std::error_code ignored;
    fs::remove(file, ignored);
    // An empty file counts as a failed download.
    return done.value_or(false) && !bytes->empty();
}

} // namespace vorn::kodak

// Makes only the library object; no camera is looked for until KPDCAllocCameraIterator. Each call
// gives a library of its own, with its own camera and callback.
KPDC_EXPORT KPDCError KPDCInitialize(std::int32_t flags, KPDCRef* library) {
    if (!library)
        return kKPDCBadParameter;
    auto made = std::make_unique<tLibrary>();
    made->flags = flags;
    *library = registry().add(std::move(made));
    return kKPDCNoErr;
}

// Declared ahead because KPDCTerminate calls it.
KPDC_EXPORT KPDCError KPDCFreeRef(KPDCRef ref);

// The kind is checked first, so a ref to a camera or an iterator cannot be ended as if it were a
// library.
KPDC_EXPORT KPDCError KPDCTerminate(KPDCRef library) {
    return registry().find<tLibrary>(library, tKind::library) ? KPDCFreeRef(library) : kKPDCBadParameter;
}

// Works for a ref of any kind; one the registry does not know gives kKPDCBadParameter.
KPDC_EXPORT KPDCError KPDCFreeRef(KPDCRef ref) { return registry().remove(ref) ? kKPDCNoErr : kKPDCBadParameter; }

// The callback runs when connectCamera makes a new connection, not for a camera already connected,
// so it has to be set before the first KPDCAllocCameraIterator to hear of that camera. A null
// callback turns it off.
KPDC_EXPORT KPDCError KPDCSetCameraAddedNotification(KPDCRef libraryRef, KPDCCameraAddedProc proc, void* context) {
    tLibrary* library = registry().find<tLibrary>(libraryRef, tKind::library);
    if (!library)
        return kKPDCBadParameter;
    library->cameraAdded = proc;
    library->cameraAddedContext = context;
    return kKPDCNoErr;
}

// This is where a camera gets connected, so the call may block until kConnectLimit. Finding no
// camera is no error: the iterator is then empty, and the first KPDCIteratorNext returns
// kKPDCIterEnd.
KPDC_EXPORT KPDCError KPDCAllocCameraIterator(KPDCRef libraryRef, KPDCRef* iterator) {
    tLibrary* library = registry().find<tLibrary>(libraryRef, tKind::library);
    if (!library || !iterator)
        return kKPDCBadParameter;
    connectCamera(*library);
    auto made = std::make_unique<tCameraIterator>();
    if (library->camera && library->camera->session->connected())
        made->cameras.push_back(library->camera);
    *iterator = registry().add(std::move(made));
    return kKPDCNoErr;
}

// Serves three kinds of iterator, told apart by the kind stored in the object. Each success
// registers a new object, which the host releases with KPDCFreeRef. At the end or on a wrong ref
// the element is null.
KPDC_EXPORT KPDCError KPDCIteratorNext(KPDCRef iteratorRef, KPDCRef* element) {
    if (!element)
        return kKPDCBadParameter;
    *element = nullptr;
    tObject* object = registry().findAny(iteratorRef);
    if (!object)
        return kKPDCBadParameter;
    switch (object->kind) {
    case tKind::cameraIterator: {
        auto* iterator = static_cast<tCameraIterator*>(object);
        if (iterator->next >= iterator->cameras.size())
            return kKPDCIterEnd;
        *element = registry().add(std::make_unique<tCamera>(iterator->cameras[iterator->next++]));
        return kKPDCNoErr;
    }
    // Walks the fixed table of names, not the stored values, so the order does not depend on how
    // the values are kept.
    case tKind::propertyIterator: {
        auto* iterator = static_cast<tPropertyIterator*>(object);
        if (iterator->next >= std::size(kPropertyNames))
            return kKPDCIterEnd;
        *element = registry().add(std::make_unique<tProperty>(iterator->state, kPropertyNames[iterator->next++]));
        return kKPDCNoErr;
    }
    case tKind::folderIterator: {
        auto* iterator = static_cast<tFolderIterator*>(object);
        if (iterator->next >= iterator->items.size())
            return kKPDCIterEnd;
        *element = registry().add(std::make_unique<tPicture>(iterator->state, iterator->items[iterator->next++]));
        return kKPDCNoErr;
    }
    default:
        return kKPDCBadParameter;
    }
}

// Searches from the start whatever the iterator's position, and leaves that position alone. Only
// properties and pictures have names to search by; a camera iterator gives kKPDCBadParameter.
KPDC_EXPORT KPDCError KPDCIteratorFind(KPDCRef iteratorRef, const char* name, KPDCRef* element) {
    if (!element || !name)
        return kKPDCBadParameter;
    *element = nullptr;
    tObject* object = registry().findAny(iteratorRef);
    if (!object)
        return kKPDCBadParameter;
    if (object->kind == tKind::propertyIterator) {
        auto* iterator = static_cast<tPropertyIterator*>(object);
        for (const char* property : kPropertyNames)
            if (std::strcmp(property, name) == 0) {
                *element = registry().add(std::make_unique<tProperty>(iterator->state, property));
                return kKPDCNoErr;
            }
        return kKPDCIterItemNotFound;
    }
    if (object->kind == tKind::folderIterator) {
        auto* iterator = static_cast<tFolderIterator*>(object);
        // The first match wins. The items run from newest to oldest, so of two pictures with the
        // same name the newer is found.
        for (const tCameraItem& item : iterator->items)
            if (item.name == name) {
                *element = registry().add(std::make_unique<tPicture>(iterator->state, item));
                return kKPDCNoErr;
            }
        return kKPDCIterItemNotFound;
    }
    return kKPDCBadParameter;
}

// Only the position goes back. A folder iterator runs again over the list copied when it was made;
// newer pictures need a new iterator.
KPDC_EXPORT KPDCError KPDCIteratorReset(KPDCRef iteratorRef) {
    tObject* object = registry().findAny(iteratorRef);
    if (!object)
        return kKPDCBadParameter;
    if (object->kind == tKind::cameraIterator)
        static_cast<tCameraIterator*>(object)->next = 0;
    else if (object->kind == tKind::propertyIterator)
        static_cast<tPropertyIterator*>(object)->next = 0;
    else if (object->kind == tKind::folderIterator)
        static_cast<tFolderIterator*>(object)->next = 0;
    else
        return kKPDCBadParameter;
    return kKPDCNoErr;
}

namespace {

// The camera-side attributes; the image's are answered by the image part.
KPDCError cameraAttribute(tObject* object, std::uint32_t attribute, std::string* text, std::int32_t* number) {
    // Fills either `text` or `number` and leaves the other as the caller set it. An attribute that
    // does not fit the kind falls through to the return at the end.
    switch (object->kind) {
    case tKind::library:
        // The comma operator stores the value and then returns the code, here and in the cases
        // below.
        if (attribute == kFileTypeAttribute)
            return *number = kRawFileType, kKPDCNoErr;
        if (attribute == kSimulatedFolderAttribute)
            return *text = static_cast<tLibrary*>(object)->simulatedFolder.string(), kKPDCNoErr;
        break;
    case tKind::camera: {
        const tCameraState& state = *static_cast<tCamera*>(object)->state;
        if (attribute == kMemoryFolderAttribute)
            return *text = state.memoryFolder, kKPDCNoErr;
        if (attribute == kModelAttribute)
            return *text = state.model, kKPDCNoErr;
        break;
    }
    case tKind::property:
        if (attribute == kPropertyValueAttribute) {
            auto* property = static_cast<tProperty*>(object);
            // A name with no stored value yet is added to the map as 0 by this lookup.
            return *number = property->state->properties[property->name], kKPDCNoErr;
        }
        break;
    case tKind::picture: {
        const tCameraItem& item = static_cast<tPicture*>(object)->item;
        if (attribute == kPictureNameAttribute)
            return *text = item.name, kKPDCNoErr;
        // The size is 64 bits wide but the answer 32 and signed, so it stops at the largest
        // positive value: a picture of 3 GiB reports 2147483647.
        if (attribute == kPictureSizeAttribute)
            return *number = std::int32_t(std::min<std::uint64_t>(item.size, 0x7FFFFFFF)), kKPDCNoErr;
        break;
    }
    default:
        break;
    }
    return kKPDCNoSuchAttribute;
}

} // namespace

// Tells the host how large a buffer KPDCGetAttributeValue needs. Text counts its closing zero: a
// model name of 13 characters gives a count of 14.
KPDC_EXPORT KPDCError KPDCGetAttributeInfo(KPDCRef ref, std::uint32_t attribute, std::uint32_t* type,
                                           std::uint32_t* count) {
    tObject* object = registry().findAny(ref);
    if (!object || !type || !count)
        return kKPDCBadParameter;
    if (object->kind == tKind::image)
        return imageGetAttributeInfo(object, attribute, type, count);
    std::string text;
    std::int32_t number = -1;
    const KPDCError error = cameraAttribute(object, attribute, &text, &number);
    if (error != kKPDCNoErr)
        return error;
    *type = number != -1 ? kKPDCTypeInt32 : kKPDCTypeText;
    *count = number != -1 ? 1 : std::uint32_t(text.size() + 1);
    return kKPDCNoErr;
}

KPDC_EXPORT KPDCError KPDCGetAttributeValue(KPDCRef ref, std::uint32_t attribute, std::uint32_t type,
                                            std::uint32_t count, void* value) {
    tObject* object = registry().findAny(ref);
    if (!object)
        return kKPDCBadParameter;
    if (object->kind == tKind::image)
        return imageGetAttributeValue(object, attribute, type, count, value);
    std::string text;
    std::int32_t number = -1;
    const KPDCError error = cameraAttribute(object, attribute, &text, &number);
    if (error != kKPDCNoErr)
        return error;
    return type == kKPDCTypeText ? putText(text, type, count, value) : putInt(number, type, count, value);
}

// On the camera side only two things can be written: the library's folder of samples and a
// property's value. Anything else gives kKPDCNoSuchAttribute.
KPDC_EXPORT KPDCError KPDCSetAttributeValue(KPDCRef ref, std::uint32_t attribute, std::uint32_t type,
                                            std::uint32_t count, const void* value) {
    tObject* object = registry().findAny(ref);
    if (!object || !value)
        return kKPDCBadParameter;
    if (object->kind == tKind::image)
        return imageSetAttributeValue(object, attribute, type, count, value);
    if (object->kind == tKind::library && attribute == kSimulatedFolderAttribute && type == kKPDCTypeText) {
        auto* library = static_cast<tLibrary*>(object);
        // strnlen stops at the closing zero or at `count`, so the text may come with or without a
        // terminator.
        library->simulatedFolder =
            std::string(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), count));
        // Drops the library's camera so that the next KPDCAllocCameraIterator connects again and
        // takes the new folder into account.
        library->camera.reset();
        return kKPDCNoErr;
    }
    if (object->kind == tKind::property && attribute == kPropertyValueAttribute && count == 1 &&
        (type == kKPDCTypeInt32 || type == kKPDCTypeByte)) {
        auto* property = static_cast<tProperty*>(object);
        // Cleared first because a byte value fills only one of the four bytes. On a little-endian
        // machine the byte 0xFF is then stored as 255, not as -1.
        std::int32_t number = 0;
        std::memcpy(&number, value, type == kKPDCTypeByte ? 1 : sizeof number);
        // The value is kept in the shared camera state and read back from there; nothing is sent
        // to the camera.
        property->state->properties[property->name] = number;
        return kKPDCNoErr;
    }
    return kKPDCNoSuchAttribute;
}

// Asks for an exposure without waiting for the picture, which turns up later as a report that pump
// or a running fetch takes in.
KPDC_EXPORT KPDCError KPDCSendCommand(KPDCRef cameraRef, std::uint32_t command) {
    tCamera* camera = registry().find<tCamera>(cameraRef, tKind::camera);
    if (!camera)
        return kKPDCNoCamera;
    if (command != kGrabCommand)
        return kKPDCBadParameter;
    if (!camera->state->session->connected())
        return kKPDCNoCamera;
    camera->state->session->capture();
    return kKPDCNoErr;
}

// Kept in the camera's state, not in the ref, so it holds for other refs to the same camera. A
// later call replaces the callback, and null stops the events.
KPDC_EXPORT KPDCError KPDCSetCameraEventNotification(KPDCRef cameraRef, KPDCCameraEventProc proc, void* context) {
    tCamera* camera = registry().find<tCamera>(cameraRef, tKind::camera);
    if (!camera)
        return kKPDCNoCamera;
    camera->state->events = proc;
    camera->state->eventContext = context;
    return kKPDCNoErr;
}

// The iterator and the properties it hands out work on the camera's own state, so a value set
// through one property ref is seen through another of the same name.
KPDC_EXPORT KPDCError KPDCAllocPropertyIterator(KPDCRef cameraRef, KPDCRef* iterator) {
    tCamera* camera = registry().find<tCamera>(cameraRef, tKind::camera);
    if (!camera || !iterator)
        return kKPDCBadParameter;
    *iterator = registry().add(std::make_unique<tPropertyIterator>(camera->state));
    return kKPDCNoErr;
}

KPDC_EXPORT KPDCError KPDCAllocDirItemByPath(KPDCRef cameraRef, const char* path, KPDCRef* item) {
    tCamera* camera = registry().find<tCamera>(cameraRef, tKind::camera);
    if (!camera || !path || !item)
        return kKPDCBadParameter;
    // Runs before the path is compared, so waiting pictures are announced even when the path is
    // refused.
    camera->state->pump();
    // The only folder there is; a host can build this path from the text of attribute 501.
    if (path != camera->state->memoryFolder + "/MEMORY")
        return kKPDCIterItemNotFound;
    *item = registry().add(std::make_unique<tFolder>(camera->state));
    return kKPDCNoErr;
}

KPDC_EXPORT KPDCError KPDCAllocDirectoryIterator(KPDCRef folderRef, KPDCRef* iterator) {
    tFolder* folder = registry().find<tFolder>(folderRef, tKind::folder);
    if (!folder || !iterator)
        return kKPDCBadParameter;
    folder->state->pump();
    auto made = std::make_unique<tFolderIterator>(folder->state);
    // A copy, newest first: pictures that arrived as 1, 2, 3 are listed 3, 2, 1. Being a copy, it
    // is not disturbed when the host deletes pictures while it iterates.
    made->items.assign(folder->state->pictures.rbegin(), folder->state->pictures.rend());
    *iterator = registry().add(std::move(made));
    return kKPDCNoErr;
}

// The item is cleared so that a host which overlooks the error is not left with an old ref.
KPDC_EXPORT KPDCError KPDCCreateDirItem(KPDCRef, const char*, KPDCRef* item) {
    // The camera's memory folder takes pictures only from the camera.
    if (item)
        *item = nullptr;
    return kKPDCBadParameter;
}

// Capturing needs no session here: KPDCSendCommand works without one, so this and
// KPDCEndCaptureSession only check the ref.
KPDC_EXPORT KPDCError KPDCStartCaptureSession(KPDCRef cameraRef) {
    return registry().find<tCamera>(cameraRef, tKind::camera) ? kKPDCNoErr : kKPDCNoCamera;
}

KPDC_EXPORT KPDCError KPDCEndCaptureSession(KPDCRef cameraRef) {
    return registry().find<tCamera>(cameraRef, tKind::camera) ? kKPDCNoErr : kKPDCNoCamera;
}

KPDC_EXPORT KPDCError KPDCSetDirectoryUpdateNotification(KPDCRef cameraRef, KPDCDirectoryUpdateProc, void*) {
    return registry().find<tCamera>(cameraRef, tKind::camera) ? kKPDCNoErr : kKPDCNoCamera;
}

// A picture taken over leaves the memory folder; the backends keep it on the card itself, so a
// picture is never lost by a transfer that went wrong after it.
KPDC_EXPORT KPDCError KPDCDeleteDirItem(KPDCRef itemRef) {
    tPicture* picture = registry().find<tPicture>(itemRef, tKind::picture);
    if (!picture)
        return kKPDCBadParameter;
    std::vector<tCameraItem>& pictures = picture->state->pictures;
    // Matched by id, since the ref holds a copy of the item and places in the list shift as
    // pictures come and go.
    const auto found = std::find_if(pictures.begin(), pictures.end(),
                                    [&](const tCameraItem& item) { return item.id == picture->item.id; });
    // Deleting the same picture a second time ends here. The ref itself stays registered until
    // KPDCFreeRef.
    if (found == pictures.end())
        return kKPDCIterItemNotFound;
    pictures.erase(found);
    return kKPDCNoErr;
}

// Downloads the whole picture before it returns, blocking for up to kDownloadLimit; the later
// KPDCRead calls are served from memory.
KPDC_EXPORT KPDCError KPDCAllocIORef(KPDCRef itemRef, KPDCRef* io) {
    tPicture* picture = registry().find<tPicture>(itemRef, tKind::picture);
    if (!picture || !io)
        return kKPDCBadParameter;
    auto made = std::make_unique<tIO>();
    if (!picture->state->fetch(picture->item, &made->owned))
        return kCameraNotAnswering;
    // Taken only after fetch has filled the vector, because filling it may move its storage.
    made->data = made->owned.data();
    made->size = made->owned.size();
    made->camera = picture->state;
    *io = registry().add(std::move(made));
    return kKPDCNoErr;
}

// Descriptor 0 is valid, and any descriptor from 0 up sends KPDCRead and KPDCWrite to the file
// instead of to memory.
KPDC_EXPORT KPDCError KPDCAllocIORefFromFileHandleRef(KPDCRef libraryRef, std::int32_t descriptor, KPDCRef* io) {
    if (!registry().find<tLibrary>(libraryRef, tKind::library) || descriptor < 0 || !io)
        return kKPDCBadParameter;
    auto made = std::make_unique<tIO>();
    made->descriptor = descriptor;
    *io = registry().add(std::move(made));
    return kKPDCNoErr;
}

// The buffer is not copied: it must stay valid as long as the io ref is read. A size of 0 is
// accepted, and reads then return kEndOfData at once.
KPDC_EXPORT KPDCError KPDCAllocIORefFromPtr(KPDCRef libraryRef, void* data, std::uint64_t size, KPDCRef* io) {
    if (!registry().find<tLibrary>(libraryRef, tKind::library) || !data || !io)
        return kKPDCBadParameter;
    auto made = std::make_unique<tIO>();
    made->data = static_cast<char*>(data);
    made->size = size;
    *io = registry().add(std::move(made));
    return kKPDCNoErr;
}

// `length` is the number of bytes wanted on entry and the number delivered on return. With 10
// bytes in memory, position 8 and 4 wanted, 2 are copied, the position becomes 10 and the result
// is kEndOfData, so bytes that come with that code still count. A read that ends exactly at the
// end returns kKPDCNoErr.
KPDC_EXPORT KPDCError KPDCRead(KPDCRef ioRef, void* buffer, std::uint32_t* length) {
    tIO* io = registry().find<tIO>(ioRef, tKind::io);
    if (!io || !buffer || !length)
        return kKPDCBadParameter;
    if (io->descriptor >= 0) {
        // pread takes the position from the io object and leaves the descriptor's own offset where
        // the host had it.
        const ssize_t got = ::pread(io->descriptor, buffer, *length, io->position);
        if (got < 0)
            return *length = 0, kKPDCBadParameter;
        io->position += got;
        const bool short_ = std::uint32_t(got) < *length;
        *length = std::uint32_t(got);
        return short_ ? kEndOfData : kKPDCNoErr;
    }
    // KPDCSetPosition allows a position past the end; without the comparison the unsigned
    // subtraction would wrap to a huge count.
    const std::uint64_t left = io->position < std::int64_t(io->size) ? io->size - std::uint64_t(io->position) : 0;
    const std::uint32_t count = std::uint32_t(std::min<std::uint64_t>(left, *length));
    if (count > 0)
        std::memcpy(buffer, io->data + io->position, count);
    io->position += count;
    const bool short_ = count < *length;
    *length = count;
    return short_ ? kEndOfData : kKPDCNoErr;
}

KPDC_EXPORT KPDCError KPDCWrite(KPDCRef ioRef, const void* buffer, std::uint32_t* length) {
    tIO* io = registry().find<tIO>(ioRef, tKind::io);
    if (!io || !buffer || !length)
        return kKPDCBadParameter;
    if (io->descriptor < 0)
        return *length = 0, kKPDCBadParameter; // a camera's picture and a caller's buffer are read only
    std::uint32_t done = 0;
    // pwrite may take only part of the data, so the rest is sent again from where it stopped.
    while (done < *length) {
        const ssize_t wrote =
            ::pwrite(io->descriptor, static_cast<const char*>(buffer) + done, *length - done, io->position + done);
        // A result of 0 counts as failure too, or the loop might never end. Position and length
        // then cover what was written before the failure.
        if (wrote <= 0) {
            io->position += done;
            *length = done;
            return kKPDCBadParameter;
        }
        done += std::uint32_t(wrote);
    }
    io->position += done;
    return kKPDCNoErr;
}

// Only stores the number; nothing is checked against the size. Past the end, a read delivers 0
// bytes, while a write to a regular file leaves a gap that reads as zeros.
KPDC_EXPORT KPDCError KPDCSetPosition(KPDCRef ioRef, std::int64_t position) {
    tIO* io = registry().find<tIO>(ioRef, tKind::io);
    if (!io || position < 0)
        return kKPDCBadParameter;
    io->position = position;
    return kKPDCNoErr;
}

// This is the position of the io object itself; the offset of a file descriptor can differ from
// it.
KPDC_EXPORT KPDCError KPDCGetPosition(KPDCRef ioRef, std::int64_t* position) {
    tIO* io = registry().find<tIO>(ioRef, tKind::io);
    if (!io || !position)
        return kKPDCBadParameter;
    *position = io->position;
    return kKPDCNoErr;
}
