#include "printing/jobs/ComposedSubJob.h"

constinit vorn::Installed<MComposedSubJobSource*> gComposedSubJobSource{nullptr};
constinit vorn::Installed<MComposedSubJobSource*> gKeyTemplateSubJobSource{nullptr};
