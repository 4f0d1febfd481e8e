#include "platform/resources/ResourceManager.h"

#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultCodes.h"

namespace {

thread_local OSErr gResError = noErr;

} // namespace

OSErr ResError() { return gResError; }

void ReleaseResource(Handle resource) {
    if (!resource) {
        gResError = nilHandleErr;
        return;
    }
    if (!(HGetState(resource) & kHandleIsResourceMask)) {
        gResError = resNotFound;
        return;
    }
    DisposeHandle(resource);
    gResError = noErr;
}
