/*
 * Defines the two slots through which image objects reach their surroundings. The host starts
 * null, so callers must check it; the questions start out cancelling.
 */
#include "sittings/ImageObjectHost.h"

#include "sittings/ImageObjectQuestions.h"

namespace {

class TCancellingQuestions : public MImageObjectQuestions {
public:
    bool AskGroupNumber(long*) override { return false; }
    bool AskNewFileName(const Str255&, Str255*) override { return false; }
};

TCancellingQuestions gCancellingQuestions;

} // namespace

constinit vorn::Installed<MImageObjectHost*> gImageObjectHost;
constinit vorn::Installed<MImageObjectQuestions*> gImageObjectQuestions{&gCancellingQuestions};
