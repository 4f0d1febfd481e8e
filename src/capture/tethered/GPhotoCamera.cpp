/*
 * Drives one USB camera through libgphoto2 and turns its result codes into the station's statuses.
 * open() connects and leaves a camera handle in the shared state; the methods that talk to the
 * camera answer notConnected while that handle is null. A shutter release only triggers: the
 * picture turns up later as an event in waitForEvents(), which gives it an id, and download()
 * looks that id up to find the folder and name on the camera. Settings go through a widget fetched
 * afresh for each read or write, and the code-based calls are built on the choice-based ones.
 */
#include "capture/tethered/GPhotoCamera.h"

#include "capture/tethered/ChoiceCodes.h"
#include "platform/devices/UsbBus.h"

#include <gphoto2/gphoto2.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace vorn::tethered {

namespace {

// What libgphoto2's result means to the station.
tCameraStatus statusOf(int result) {
    // libgphoto2 reports errors as negative numbers, so GP_OK and anything above it counts as
    // success.
    if (result >= GP_OK)
        return tCameraStatus::ok;
    // Lost or missing connections come first, then requests the camera turned down while still
    // attached. Any code not listed ends as failed, including ones a newer library might add.
    switch (result) {
    case GP_ERROR_MODEL_NOT_FOUND:
    case GP_ERROR_IO:
    case GP_ERROR_IO_USB_FIND:
    case GP_ERROR_IO_USB_CLAIM:
    case GP_ERROR_IO_INIT:
    case GP_ERROR_IO_READ:
    case GP_ERROR_IO_WRITE:
    case GP_ERROR_IO_LOCK:
        return tCameraStatus::notConnected;
    case GP_ERROR_CAMERA_BUSY:
    case GP_ERROR_NOT_SUPPORTED:
    case GP_ERROR_BAD_PARAMETERS:
    case GP_ERROR_DIRECTORY_NOT_FOUND:
    case GP_ERROR_FILE_NOT_FOUND:
        return tCameraStatus::refused;
    default:
        return tCameraStatus::failed;
    }
}

// The names the drivers give each setting, most common first.
const std::vector<const char*>& namesOf(tCameraSetting setting) {
    // Rows are picked by the setting's number, so their order must follow tCameraSetting; a row
    // out of place would read and write the wrong setting.
    static const std::array<std::vector<const char*>, kCameraSettingCount> names{{
        {"imagequality", "imageformat", "compressionsetting"},
        {"whitebalance"},
        {"expprogram", "autoexposuremode", "exposuremode"},
        {"exposurecompensation"},
        {"imagesize"},
        {"shutterspeed", "shutterspeed2"},
        {"f-number", "aperture"},
        {"iso", "isospeed"},
    }};
    return names[std::size_t(setting)];
}

// The download is delivered in blocks of this size.
constexpr std::size_t kBlock = 0x80000;

} // namespace

struct CGPhotoCamera::tState {
    GPContext* context = nullptr;
    Camera* camera = nullptr;
    std::string model;
    std::uint32_t nextId = 1;
    // Emptied by close() while nextId runs on, so an id from an earlier connection is refused by
    // download() instead of fetching a different picture.
    std::map<std::uint32_t, std::pair<std::string, std::string>> items; // id -> folder, name
    std::uint16_t usbVendor = 0;
    std::unique_ptr<CLibUsbBus> bus;

    // Whether a device of the camera's maker is on the bus now; always, with no maker given.
    bool makerOnBus() {
        if (usbVendor == 0)
            return true;
        // The bus is opened at the first check that needs it and kept for later ones, so repeated
        // open() calls do not set it up again.
        if (!bus)
            bus = std::make_unique<CLibUsbBus>(usbVendor);
        return bus->Available() && !bus->Devices(usbVendor).empty();
    }

    // The setting's widget, found by its first known name; the caller frees it.
    int widget(tCameraSetting setting, CameraWidget** found, const char** name) {
        // Any error moves on to the next name, and when no name works the caller gets the error of
        // the last one tried. On success `name` tells which one the camera accepted, which
        // writeSetting() needs to send the widget back.
        int result = GP_ERROR_NOT_SUPPORTED;
        for (const char* candidate : namesOf(setting)) {
            result = gp_camera_get_single_config(camera, candidate, found, context);
            if (result >= GP_OK) {
                *name = candidate;
                return result;
            }
        }
        return result;
    }

    // Runs `use` on the setting's widget, then frees it.
    template <class Use> tCameraStatus withWidget(tCameraSetting setting, Use&& use) {
        if (!camera)
            return tCameraStatus::notConnected;
        CameraWidget* found = nullptr;
        const char* name = nullptr;
        if (const int result = widget(setting, &found, &name); result < GP_OK)
            return statusOf(result);
        // Texts obtained from the widget belong to it and die with the free below, so `use` has to
        // copy whatever it wants to keep.
        const tCameraStatus status = use(found, name);
        gp_widget_free(found);
        return status;
    }
};

CGPhotoCamera::CGPhotoCamera() : fState(std::make_unique<tState>()) { fState->context = gp_context_new(); }

// Delegates first, so the context exists in both cases; a vendor of 0 behaves like the default
// constructor.
CGPhotoCamera::CGPhotoCamera(std::uint16_t usbVendor) : CGPhotoCamera() { fState->usbVendor = usbVendor; }

CGPhotoCamera::~CGPhotoCamera() {
    // Must come before the context is released, because leaving the camera still uses that
    // context.
    close();
    if (fState->context)
        gp_context_unref(fState->context);
}

std::string CGPhotoCamera::model() const { return fState->model; }

tCameraStatus CGPhotoCamera::open() {
    // A second open() starts from nothing: the old handle, model and item ids are dropped even if
    // the new attempt then fails.
    close();
    if (!fState->context)
        return tCameraStatus::failed;
    if (!fState->makerOnBus())
        return tCameraStatus::notConnected;
    if (gp_camera_new(&fState->camera) < GP_OK)
        return tCameraStatus::failed;
    // No model or port was set on the new handle, so libgphoto2 detects the camera itself here.
    // This is the costly step that the bus check above avoids.
    const int result = gp_camera_init(fState->camera, fState->context);
    if (result < GP_OK) {
        gp_camera_unref(fState->camera);
        // A null handle is how the other methods know there is no connection, so a camera that
        // failed to initialise must not stay here.
        fState->camera = nullptr;
        return result == GP_ERROR_MODEL_NOT_FOUND ? tCameraStatus::notConnected : statusOf(result);
    }
    CameraAbilities abilities;
    // The model name is optional: without abilities the camera is still open and model() stays
    // empty.
    if (gp_camera_get_abilities(fState->camera, &abilities) >= GP_OK)
        fState->model = abilities.model;
    return tCameraStatus::ok;
}

void CGPhotoCamera::close() {
    if (!fState->camera)
        return;
    gp_camera_exit(fState->camera, fState->context);
    gp_camera_unref(fState->camera);
    fState->camera = nullptr;
    fState->model.clear();
    fState->items.clear();
}

// Files the picture under a new id before asking for its details, so it can be downloaded even
// when the camera gives no information about it.
tCameraItem CGPhotoCamera::remember(const std::string& folder, const std::string& name) {
    tCameraItem item;
    item.id = fState->nextId++;
    item.name = name;
    fState->items[item.id] = {folder, name};
    CameraFileInfo info;
    // The size is taken only if the camera marked that field as filled in; otherwise the item
    // keeps its default size.
    if (gp_camera_file_get_info(fState->camera, folder.c_str(), name.c_str(), &info, fState->context) >= GP_OK &&
        (info.file.fields & GP_FILE_INFO_SIZE))
        item.size = info.file.size;
    return item;
}

tCameraStatus CGPhotoCamera::capture() {
    if (!fState->camera)
        return tCameraStatus::notConnected;
    // Returns once the release is triggered, without waiting for the picture, so ok does not mean
    // that a file exists yet.
    return statusOf(gp_camera_trigger_capture(fState->camera, fState->context));
}

// Handles at most one event per call, so several pictures need several calls. A timeout or an
// event of another kind also gives ok, with nothing added.
tCameraStatus CGPhotoCamera::waitForEvents(std::chrono::milliseconds wait, std::vector<tCameraItem>& added) {
    if (!fState->camera)
        return tCameraStatus::notConnected;
    CameraEventType type = GP_EVENT_UNKNOWN;
    void* data = nullptr;
    const int result = gp_camera_wait_for_event(fState->camera, int(wait.count()), &type, &data, fState->context);
    if (result < GP_OK) {
        std::free(data);
        return statusOf(result);
    }
    if (type == GP_EVENT_FILE_ADDED && data) {
        const auto* path = static_cast<const CameraFilePath*>(data);
        // remember() copies folder and name into strings, so the event data can be freed right
        // after.
        added.push_back(remember(path->folder, path->name));
    }
    // libgphoto2 allocates the event data and leaves it to the caller; freeing null is harmless
    // for events that carry none.
    std::free(data);
    return tCameraStatus::ok;
}

tCameraStatus CGPhotoCamera::download(const tCameraItem& item, const BlockSink& sink) {
    if (!fState->camera)
        return tCameraStatus::notConnected;
    const auto found = fState->items.find(item.id);
    if (found == fState->items.end())
        return tCameraStatus::refused;
    CameraFile* file = nullptr;
    if (gp_file_new(&file) < GP_OK)
        return tCameraStatus::failed;
    // Fetches the whole picture into memory first; the blocks handed to the sink below are slices
    // of that buffer, not separate reads from the camera.
    int result = gp_camera_file_get(fState->camera, found->second.first.c_str(), found->second.second.c_str(),
                                    GP_FILE_TYPE_NORMAL, file, fState->context);
    const char* data = nullptr;
    unsigned long size = 0;
    if (result >= GP_OK)
        result = gp_file_get_data_and_size(file, &data, &size);
    tCameraStatus status = statusOf(result);
    // A picture of 1,200,000 bytes goes out as 524,288, 524,288 and 151,424 bytes. A sink that
    // returns false stops the loop and makes the download failed.
    for (unsigned long offset = 0; status == tCameraStatus::ok && offset < size; offset += kBlock)
        if (!sink(offset, data + offset, std::size_t(std::min<unsigned long>(kBlock, size - offset))))
            status = tCameraStatus::failed;
    // An empty file never reaches the sink, so it is reported as failed here; otherwise it would
    // pass for a delivered picture.
    if (status == tCameraStatus::ok && size == 0)
        status = tCameraStatus::failed;
    // Frees the buffer the slices point into, so the sink must not keep its pointer after the
    // download.
    gp_file_unref(file);
    return status;
}

tCameraStatus CGPhotoCamera::readSetting(tCameraSetting setting, tSettingChoices& out) {
    return fState->withWidget(setting, [&](CameraWidget* widget, const char*) {
        out = {};
        const char* value = nullptr;
        const bool hasValue = gp_widget_get_value(widget, &value) >= GP_OK && value;
        // The count is a negative error for a widget that is not a list; it is raised to 0, which
        // ends in refused below.
        const int count = std::max(0, gp_widget_count_choices(widget));
        for (int n = 0; n < count; ++n) {
            const char* choice = nullptr;
            if (gp_widget_get_choice(widget, n, &choice) < GP_OK || !choice)
                continue;
            // Taken before the choice is appended, the size is the index this choice is about to
            // get in out.choices.
            if (hasValue && std::string(choice) == value)
                out.current = int(out.choices.size());
            out.choices.emplace_back(choice);
        }
        return out.choices.empty() ? tCameraStatus::refused : tCameraStatus::ok;
    });
}

tCameraStatus CGPhotoCamera::writeSetting(tCameraSetting setting, int choice) {
    return fState->withWidget(setting, [&](CameraWidget* widget, const char* name) {
        const char* value = nullptr;
        // An index outside the camera's list becomes GP_ERROR_BAD_PARAMETERS, which statusOf()
        // turns into refused, and nothing is sent.
        int result = choice >= 0 && choice < gp_widget_count_choices(widget)
                         ? gp_widget_get_choice(widget, choice, &value)
                         : GP_ERROR_BAD_PARAMETERS;
        // Setting the value changes only the local widget; the camera hears of it when the widget
        // is sent under the name it was found by.
        if (result >= GP_OK)
            result = gp_widget_set_value(widget, value);
        if (result >= GP_OK)
            result = gp_camera_set_single_config(fState->camera, name, widget, fState->context);
        return statusOf(result);
    });
}

tCameraStatus CGPhotoCamera::readCodes(tCameraSetting setting, tSettingCodes& out) {
    tSettingChoices choices;
    if (const tCameraStatus status = readSetting(setting, choices); status != tCameraStatus::ok)
        return status;
    out = {};
    for (std::size_t n = 0; n < choices.choices.size(); ++n)
        if (const std::optional<std::int32_t> code = canonCodeOfChoice(setting, choices.choices[n])) {
            out.codes.push_back(*code);
            // `current` stays empty when the camera's present choice has no code, even though
            // other codes are listed.
            if (int(n) == choices.current)
                out.current = *code;
        }
    return out.codes.empty() ? tCameraStatus::refused : tCameraStatus::ok;
}

// Reads the list from the camera again and writes the first choice whose words give this code.
// Choices without a code match nothing, and a code found nowhere is refused.
tCameraStatus CGPhotoCamera::writeCode(tCameraSetting setting, std::int32_t code) {
    tSettingChoices choices;
    if (const tCameraStatus status = readSetting(setting, choices); status != tCameraStatus::ok)
        return status;
    for (std::size_t n = 0; n < choices.choices.size(); ++n)
        if (canonCodeOfChoice(setting, choices.choices[n]) == code)
            return writeSetting(setting, int(n));
    return tCameraStatus::refused;
}

tCameraStatus CGPhotoCamera::writeFineTune(tFineTunePreset, int) {
    return fState->camera ? tCameraStatus::refused : tCameraStatus::notConnected;
}

} // namespace vorn::tethered
