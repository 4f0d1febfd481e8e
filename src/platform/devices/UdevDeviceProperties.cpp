/*
 * Turns a block device node into a list of records read from udev, the device first and then each
 * parent up the tree. The node's device number, not its name, selects the udev device. Failures
 * along the way give an empty chain, with no separate error.
 */
#include "platform/devices/DeviceProperties.h"

#include <libudev.h>
#include <memory>
#include <sys/stat.h>

namespace {

struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};

// udev returns null for a fact it does not have, and building a std::string from null is
// undefined.
std::string textOf(const char* text) { return text ? std::string(text) : std::string(); }

tDeviceRecord recordOf(udev_device* device) {
    tDeviceRecord record;
    record.subsystem = textOf(udev_device_get_subsystem(device));
    record.devType = textOf(udev_device_get_devtype(device));
    record.driver = textOf(udev_device_get_driver(device));
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_device_get_properties_list_entry(device)) {
        record.properties[textOf(udev_list_entry_get_name(entry))] = textOf(udev_list_entry_get_value(entry));
    }
    // An attribute the device lacks gets no map entry at all, unlike a property without a value,
    // which is stored as empty text.
    for (const char* attribute : vorn::kReadDeviceAttributes) {
        if (const char* value = udev_device_get_sysattr_value(device, attribute))
            record.attributes[attribute] = value;
    }
    return record;
}

class TUdevDeviceProperties : public MDeviceProperties {
public:
    std::vector<tDeviceRecord> deviceChain(const std::string& deviceNode) override {
        struct stat status {};
        // stat follows symbolic links, so a /dev/disk/by-id name works as well. A mount source
        // that is no block device ends here.
        if (deviceNode.empty() || stat(deviceNode.c_str(), &status) != 0 || !S_ISBLK(status.st_mode))
            return {};
        std::unique_ptr<udev, UdevDeleter> context(udev_new());
        if (!context)
            return {};
        // Declared after the context, so it is released before it. A null device just skips the
        // loop and leaves the chain empty.
        std::unique_ptr<udev_device, UdevDeleter> device(
            udev_device_new_from_devnum(context.get(), 'b', status.st_rdev));
        std::vector<tDeviceRecord> chain;
        // Parents belong to their child and are released with it.
        for (udev_device* current = device.get(); current; current = udev_device_get_parent(current))
            chain.push_back(recordOf(current));
        return chain;
    }
};

// Static storage gives it a constant address, which the constinit initializer below needs.
TUdevDeviceProperties gUdevProperties;

} // namespace

// Not a question: udev answers in every program; tests install their own.
constinit vorn::Installed<MDeviceProperties*> gDeviceProperties{&gUdevProperties};
