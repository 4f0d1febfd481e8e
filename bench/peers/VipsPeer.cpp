#include "peers/ImagePeers.h"

#include <vips/vips.h>

namespace bench::peers {

namespace {

// Started once; no operation cache, or a repeated read would be answered from memory.
bool vipsStarted() {
    static const bool started = [] {
        if (VIPS_INIT("vorn_bench") != 0)
            return false;
        vips_cache_set_max(0);
        return true;
    }();
    return started;
}

std::string vipsError(const char* what) {
    std::string text = std::string(what) + ": " + vips_error_buffer();
    vips_error_clear();
    return text;
}

} // namespace

std::string vipsReadResizeWrite(const std::string& in, const std::string& out, int width, int height, bool reduced) {
    if (!vipsStarted())
        return vipsError("vips did not start");
    VipsImage* resized = nullptr;
    if (reduced) {
        if (vips_thumbnail(in.c_str(), &resized, width, "height", height, "size", VIPS_SIZE_FORCE, nullptr) != 0)
            return vipsError("vips_thumbnail");
    } else {
        VipsImage* full = vips_image_new_from_file(in.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
        if (!full)
            return vipsError("vips_image_new_from_file");
        const int result = vips_resize(full, &resized, double(width) / full->Xsize, "vscale",
                                       double(height) / full->Ysize, "kernel", VIPS_KERNEL_LANCZOS3, nullptr);
        g_object_unref(full);
        if (result != 0)
            return vipsError("vips_resize");
    }
    const int saved = vips_jpegsave(resized, out.c_str(), "Q", 75, nullptr);
    g_object_unref(resized);
    return saved == 0 ? std::string() : vipsError("vips_jpegsave");
}

} // namespace bench::peers
