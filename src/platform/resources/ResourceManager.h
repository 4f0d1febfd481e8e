#pragma once
// The resource manager's calls on typed resources. So far only releasing and the result code.

#include "platform/toolbox/MacTypes.h"

// The result of the last resource call on this thread.
OSErr ResError();

// Frees the memory of a resource handle (one marked as a resource). A handle that is not a
// resource is left alone with resNotFound; a null handle gives nilHandleErr.
void ReleaseResource(Handle resource);
