/*
 * Times libvips on two jobs: a file read, resized and written as JPEG, and a four-band picture in
 * memory resized with Lanczos3. Both entries go through vipsStarted first, and both describe a
 * failure as text, empty on success. Operations only build a pipeline; the pixels are mostly
 * computed at the final save or write to memory, so that is where a late read error shows up.
 */
#include "peers/ImagePeers.h"

#include <vips/vips.h>

namespace bench::peers {

namespace {

// Started once; no operation cache, or a repeated read would be answered from memory.
bool vipsStarted() {
    // A failed start is remembered as well and not tried again.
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
        // The thumbnail call may let the decoder shrink while loading. The forced size gives
        // exactly width by height, even if that changes the proportions.
        if (vips_thumbnail(in.c_str(), &resized, width, "height", height, "size", VIPS_SIZE_FORCE, nullptr) != 0)
            return vipsError("vips_thumbnail");
    } else {
        // Sequential access suits a single pass from top to bottom.
        VipsImage* full = vips_image_new_from_file(in.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
        if (!full)
            return vipsError("vips_image_new_from_file");
        const int result = vips_resize(full, &resized, double(width) / full->Xsize, "vscale",
                                       double(height) / full->Ysize, "kernel", VIPS_KERNEL_LANCZOS3, nullptr);
        // The resized image holds its own reference to its source, so this one can go before the
        // save.
        g_object_unref(full);
        if (result != 0)
            return vipsError("vips_resize");
    }
    const int saved = vips_jpegsave(resized, out.c_str(), "Q", 75, nullptr);
    g_object_unref(resized);
    return saved == 0 ? std::string() : vipsError("vips_jpegsave");
}

std::string vipsResizeLanczos3(const std::uint8_t* pixels, int width, int height, int outWidth, int outHeight,
                               int threads, std::vector<std::uint8_t>& out) {
    if (!vipsStarted())
        return vipsError("vips did not start");
    // This setting is for the whole process and stays in force after the call.
    vips_concurrency_set(threads);
    // The pixels are not copied, so the caller's buffer must stay valid until the write below.
    VipsImage* in = vips_image_new_from_memory(pixels, std::size_t(width) * std::size_t(height) * 4, width, height, 4,
                                               VIPS_FORMAT_UCHAR);
    if (!in)
        return vipsError("vips_image_new_from_memory");
    VipsImage* resized = nullptr;
    const int result = vips_resize(in, &resized, double(outWidth) / width, "vscale", double(outHeight) / height,
                                   "kernel", VIPS_KERNEL_LANCZOS3, nullptr);
    g_object_unref(in);
    if (result != 0)
        return vipsError("vips_resize");
    // The size comes from rounding a scale, so it is checked before the caller relies on it.
    if (resized->Xsize != outWidth || resized->Ysize != outHeight || resized->Bands != 4) {
        g_object_unref(resized);
        return "vips_resize made another size";
    }
    std::size_t size = 0;
    void* memory = vips_image_write_to_memory(resized, &size);
    // The written bytes are a separate buffer, freed with g_free after the copy.
    g_object_unref(resized);
    if (!memory)
        return vipsError("vips_image_write_to_memory");
    const auto* bytes = static_cast<const std::uint8_t*>(memory);
    out.assign(bytes, bytes + size);
    g_free(memory);
    return {};
}

} // namespace bench::peers
