#include "sittings/ImageObjectHost.h"

#include "sittings/ImageObjectQuestions.h"

namespace {

MImageObjectHost* gHost = nullptr;

class TCancellingQuestions : public MImageObjectQuestions {
public:
    bool AskGroupNumber(long*) override { return false; }
    bool AskNewFileName(const Str255&, Str255*) override { return false; }
};

TCancellingQuestions gCancellingQuestions;
MImageObjectQuestions* gQuestions = nullptr;

} // namespace

MImageObjectHost* getImageObjectHost() { return gHost; }

MImageObjectHost* setImageObjectHost(MImageObjectHost* host) {
    MImageObjectHost* before = gHost;
    gHost = host;
    return before;
}

MImageObjectQuestions* getImageObjectQuestions() { return gQuestions ? gQuestions : &gCancellingQuestions; }

MImageObjectQuestions* setImageObjectQuestions(MImageObjectQuestions* questions) {
    MImageObjectQuestions* before = gQuestions;
    gQuestions = questions;
    return before;
}
