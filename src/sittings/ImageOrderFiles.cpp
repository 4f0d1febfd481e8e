/*
 * Defines the order-file slot, null until installed, so callers must check.
 */
#include "sittings/ImageOrderFiles.h"

constinit vorn::Installed<MImageOrderFiles*> gImageOrderFiles;
