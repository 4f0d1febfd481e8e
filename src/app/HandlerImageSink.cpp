/*
 * Adapts the image search's sink to whichever input handler is current. The one shared sink stores
 * no handler and asks for the current one on each call, so it follows a change of handler; with
 * none, adding answers false and the count is 0.
 */
#include "app/HandlerImageSink.h"

#include "sittings/VORNFileHandler.h"
#include "utilities/files/FileObject.h"

namespace {

class THandlerImageSink : public MFoundImageSink {
public:
    bool AddFileToList(const FSSpec& file) override {
        TVORNFileHandler* handler = getCurrentInputHandler();
        return handler && handler->AddFileToList(file);
    }
    bool AddToList(const FSSpec& file) override {
        TVORNFileHandler* handler = getCurrentInputHandler();
        return handler && handler->AddToList(makeFileObject(file));
    }
    long GetNumberOfFiles() override {
        TVORNFileHandler* handler = getCurrentInputHandler();
        return handler ? handler->GetNumberOfFiles() : 0;
    }
};

} // namespace

MFoundImageSink* currentInputHandlerSink() {
    static THandlerImageSink sink;
    return getCurrentInputHandler() ? &sink : nullptr;
}
