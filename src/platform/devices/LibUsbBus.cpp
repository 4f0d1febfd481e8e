/*
 * Reaches USB devices through libusb, opening the library at first use. Devices scans the bus and
 * keeps references to the watched vendor's devices, and ControlRequest opens one of those when it
 * is first addressed and reuses the handle. Hot-plug callbacks only note departures and arrivals
 * in the shared state. A departed address is refused until the next Devices call releases what was
 * held for it.
 */
#include "platform/devices/UsbBus.h"

#include <libusb.h>

#include <map>
#include <set>

namespace {

// Bus number in the high byte, device address in the low one: bus 1, device 5 gives 0x0105.
UInt16 addressOf(libusb_device* device) {
    return UInt16(libusb_get_bus_number(device) << 8 | libusb_get_device_address(device));
}

} // namespace

struct CLibUsbBus::CState {
    // Has to be set before the first Open, which registers the hot-plug callback for this vendor.
    UInt16 watchedVendor = 0;
    libusb_context* context = nullptr;
    // Set at the first attempt, so a failed start of libusb is not tried again.
    bool triedToOpen = false;
    bool hotplug = false;
    libusb_hotplug_callback_handle hotplugHandle = 0;
    // The watched vendor's devices of the last scan, referenced, and their handles once opened.
    std::map<UInt16, libusb_device*> devices;
    std::map<UInt16, libusb_device_handle*> handles;
    // Pulled out since the last scan, as the hot-plug news told.
    std::set<UInt16> departed;
    bool scanned = false;
    // Set by the callback and cleared by the next scan.
    bool arrived = false;

    // Handles are closed and references dropped while the context still exists; libusb_exit has to
    // come last.
    ~CState() {
        if (!context)
            return;
        for (auto& [address, handle] : handles)
            libusb_close(handle);
        for (auto& [address, device] : devices)
            libusb_unref_device(device);
        if (hotplug)
            libusb_hotplug_deregister_callback(context, hotplugHandle);
        libusb_exit(context);
    }

    // Runs while libusb handles events, so it only takes notes. Closing the handle is left to
    // Forget, outside the callback.
    static int LIBUSB_CALL hotplugNews(libusb_context*, libusb_device* device, libusb_hotplug_event event, void* self) {
        auto* state = static_cast<CState*>(self);
        if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT)
            state->departed.insert(addressOf(device));
        else
            state->arrived = true;
        return 0; // stay registered
    }

    bool Open() {
        if (triedToOpen)
            return context != nullptr;
        triedToOpen = true;
        if (libusb_init(&context) != LIBUSB_SUCCESS) {
            context = nullptr;
            return false;
        }
        // One registration for the bus's life; finding the board again never adds another.
        if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG))
            hotplug = libusb_hotplug_register_callback(
                          context, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT,
                          LIBUSB_HOTPLUG_NO_FLAGS, watchedVendor, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
                          &CState::hotplugNews, this, &hotplugHandle) == LIBUSB_SUCCESS;
        return true;
    }

    // Takes the hot-plug news that arrived, without waiting for any.
    void TakeNews() {
        // A zero timeout makes libusb handle what is pending and return at once.
        timeval none{0, 0};
        libusb_handle_events_timeout_completed(context, &none, nullptr);
    }

    // Closes the handle before giving up the device reference. An address that was never opened,
    // or never kept, is simply passed over.
    void Forget(UInt16 address) {
        if (auto handle = handles.find(address); handle != handles.end()) {
            libusb_close(handle->second);
            handles.erase(handle);
        }
        if (auto device = devices.find(address); device != devices.end()) {
            libusb_unref_device(device->second);
            devices.erase(device);
        }
    }

    std::vector<tUsbDevice> Scan(UInt16 vendor) {
        std::vector<tUsbDevice> found;
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(context, &list);
        for (ssize_t i = 0; i < count; ++i) {
            libusb_device_descriptor descriptor{};
            if (libusb_get_device_descriptor(list[i], &descriptor) != LIBUSB_SUCCESS || descriptor.idVendor != vendor)
                continue;
            found.push_back({descriptor.idVendor, descriptor.idProduct, addressOf(list[i])});
            // Takes one reference for each address, however often it is scanned, to match the
            // single unref in Forget. Without it the device would be released along with the list
            // below.
            if (vendor == watchedVendor && !devices.count(found.back().address))
                devices[found.back().address] = libusb_ref_device(list[i]);
        }
        // A negative count is an error, and then there is no list to free.
        if (count >= 0)
            libusb_free_device_list(list, 1);
        return found;
    }
};

CLibUsbBus::CLibUsbBus(UInt16 watchedVendor) : fState(std::make_unique<CState>()) {
    fState->watchedVendor = watchedVendor;
}

CLibUsbBus::~CLibUsbBus() = default;

bool CLibUsbBus::Available() { return fState->Open(); }

std::vector<tUsbDevice> CLibUsbBus::Devices(UInt16 vendor) {
    if (!fState->Open())
        return {};
    // News is taken before the departed are forgotten, so a board pulled out just now loses its
    // old handle before the scan can find its address in use again.
    if (fState->hotplug)
        fState->TakeNews();
    // A new scan starts from what is attached now: a departed board found again is a new one.
    for (UInt16 address : fState->departed)
        fState->Forget(address);
    fState->departed.clear();
    fState->scanned = true;
    fState->arrived = false;
    return fState->Scan(vendor);
}

bool CLibUsbBus::MayHaveNewDevices() {
    if (!fState->Open() || !fState->hotplug)
        return true;
    fState->TakeNews();
    // The registration does not announce devices already attached, so before the first scan the
    // answer has to be yes. Without hot-plug support it is yes every time.
    return !fState->scanned || fState->arrived;
}

// With hot-plug the answer rests on the departures noted, so an address never seen also counts as
// attached. Without it the bus is scanned at each call.
bool CLibUsbBus::IsAttached(UInt16 address) {
    if (!fState->Open())
        return false;
    if (fState->hotplug) {
        fState->TakeNews();
        return !fState->departed.count(address);
    }
    for (const tUsbDevice& device : fState->Scan(fState->watchedVendor))
        if (device.address == address)
            return true;
    // Noted as the callback would have done it, so ControlRequest refuses the address and the next
    // Devices call releases it.
    fState->departed.insert(address);
    return false;
}

// Gives the number of bytes moved or a negative libusb error. The address has to come from a scan
// that covered the watched vendor, as other devices are not kept.
int CLibUsbBus::ControlRequest(UInt16 address, UInt8 requestType, UInt8 request, UInt16 value, UInt16 index,
                               UInt8* data, UInt16 length) {
    if (!fState->Open() || fState->departed.count(address))
        return LIBUSB_ERROR_NO_DEVICE;
    auto handle = fState->handles.find(address);
    if (handle == fState->handles.end()) {
        const auto device = fState->devices.find(address);
        if (device == fState->devices.end())
            return LIBUSB_ERROR_NO_DEVICE;
        libusb_device_handle* opened = nullptr;
        if (const int result = libusb_open(device->second, &opened); result != LIBUSB_SUCCESS)
            return result;
        handle = fState->handles.emplace(address, opened).first;
    }
    return libusb_control_transfer(handle->second, requestType, request, value, index, data, length, kRequestTimeoutMs);
}

int CLibUsbBus::HotplugRegistrations() const { return fState->hotplug ? 1 : 0; }
