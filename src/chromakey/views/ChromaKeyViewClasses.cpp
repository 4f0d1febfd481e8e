/*
 * The registration function has an empty body, so calling it once or repeatedly changes nothing.
 */
#include "chromakey/views/ChromaKeyViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"

void registerChromaKeyViewClasses() {}
