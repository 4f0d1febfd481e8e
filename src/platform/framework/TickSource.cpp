/*
 * Wraps TickCount in a callable that reads the clock at each call.
 */
#include "platform/framework/TickSource.h"

#include "platform/toolbox/Clock.h"

TickSource systemTickSource() {
    return [] { return TickCount(); };
}
