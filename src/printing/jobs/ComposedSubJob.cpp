/*
 * Defines two sub-job sources, both null until installed, and derives a sub-job's placement from
 * the job header and its block.
 */
#include "printing/jobs/ComposedSubJob.h"

constinit vorn::Installed<MComposedSubJobSource*> gComposedSubJobSource{nullptr};
constinit vorn::Installed<MComposedSubJobSource*> gKeyTemplateSubJobSource{nullptr};

tFinishedPicturePlacement subJobPlacement(const tJobFileHeader& header, const tJobSubJob& block) {
    return {header.matchRotationForPrint != 0, header.rotationForPrint, block.resizeMode == 1, header.finalCropWhere};
}
