#include "platform/codecs/JpegSupport.h"

#include <cstring>

namespace vorn {

namespace {

tJpegErrors& errorsOf(j_common_ptr info) { return *reinterpret_cast<tJpegErrors*>(info->err); }

[[noreturn]] void fail(j_common_ptr info) {
    tJpegErrors& errors = errorsOf(info);
    (*info->err->format_message)(info, errors.text);
    std::longjmp(errors.jump, 1);
}

void emit(j_common_ptr info, int level) {
    if (level >= 0)
        return; // trace messages
    // Warnings are counted, never printed; running out of data is a failure of its own.
    if (info->err->msg_code == JWRN_JPEG_EOF)
        errorsOf(info).truncated = true;
    info->err->num_warnings++;
}

void silent(j_common_ptr) {}

} // namespace

jpeg_error_mgr* installJpegErrors(tJpegErrors& errors) {
    static_assert(offsetof(tJpegErrors, manager) == 0);
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = fail;
    errors.manager.emit_message = emit;
    errors.manager.output_message = silent;
    return &errors.manager;
}

} // namespace vorn
