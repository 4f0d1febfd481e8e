/*
 * Starts the slot on a quiet shell, so inputHandlerShell() has an object to dereference.
 */
#include "sittings/InputHandlerShell.h"

namespace {

TQuietInputHandlerShell gQuietShell;

} // namespace

constinit vorn::Installed<MInputHandlerShell*> gInputHandlerShell{&gQuietShell};
