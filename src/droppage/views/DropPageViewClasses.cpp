/*
 * Defines a registration function whose body is empty, so calling it changes nothing.
 */
#include "droppage/views/DropPageViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"

void registerDropPageViewClasses() {
}
