#include "chromakey/KeyAlgorithm.h"

#include "chromakey/DefocusCompositing.h"
#include "chromakey/KeyShaping.h"
#include "chromakey/KeyingGeometry.h"
#include "chromakey/PixelKeying.h"

PBSetup::PBSetup() {
    gen_axtable();
    pb_init();
}

void PBSetup::pb_init() {
    initialize_data(&fBlock);
    pb_spillproc(0);
    fBlock.trans.r = fBlock.trans.g = fBlock.trans.b = 32767;
    fDefocusRadius = 0, fShrink = 0, fInward = 0;
}

void PBSetup::pb_spillproc(int mode) {
    switch (mode) {
    case 0: fBlock.flag |= kKeyNoSpill; break;
    case 1: fBlock.flag = (fBlock.flag & ~kKeyNoSpill) | kKeySpillFromTransColor; break;
    case 2: fBlock.flag &= ~(kKeyNoSpill | kKeySpillFromTransColor); break;
    default: break;
    }
}

void PBSetup::translate() { primcoef(&fBlock); }

bool PBSetup::pb_select_bg(const pixeli* pixel) {
    fixcoef block = fBlock;
    setcentercolor(*pixel, &block);
    makesphereshape(1, 0, &block);
    makesphereshape(130560, 1, &block);
    makesphereshape(130560, 2, &block);
    const std::vector<pixeli> artificial = generate_fakefg(block);
    if (artificial.empty())
        return false;
    dnt_out(artificial.data(), long(artificial.size()), &block);
    remove_inconsistence(2, &block);
    fBlock = block;
    return true;
}

void PBSetup::pb_clean_bg(pixeli* pixels, long count) {
    jut_in(pixels, count, &fBlock);
    remove_inconsistence(0, &fBlock);
}

void PBSetup::pb_clean_fg(const pixeli* pixels, long count) {
    dnt_out(pixels, count, &fBlock);
    remove_inconsistence(2, &fBlock);
}

void PBSetup::pb_spill_minus(pixeli pixel) { ljut_out(pixel, &fBlock); }

void PBSetup::pb_spill_plus(pixeli pixel) {
    ldnt_out(pixel, &fBlock);
    remove_inconsistence(2, &fBlock);
}

void PBSetup::pb_matte_minus(pixeli pixel) {
    ljut_mid(pixel, &fBlock);
    remove_inconsistence(1, &fBlock);
}

void PBSetup::pb_matte_plus(pixeli pixel) {
    ldnt_mid(pixel, &fBlock);
    remove_inconsistence(1, &fBlock);
}

void PBSetup::pb_detail_minus(pixeli pixel) {
    ljut_in(pixel, &fBlock);
    remove_inconsistence(0, &fBlock);
}

void PBSetup::pb_detail_plus(pixeli pixel) { ldnt_in(pixel, &fBlock); }

void PBSetup::extmsk(int on) {
    if (on == 1)
        fBlock.flag |= kKeyExternalMask;
    else
        fBlock.flag &= ~kKeyExternalMask;
}

int PBSetup::pixelproc(const vorn::tKeySources& sources, pixeli* out) {
    return vorn::keyImage(sources, out, fBlock) ? kKeyingDone : kKeyingNoMemory;
}

int PBSetup::pixelproc(const pixeli* fg, pixeli* out, const pixeli* bg, const pixeli* mask, int width, int height) {
    return doPrimProc(fg, out, bg, mask, width, height, &fBlock);
}

bool PBSetup::maskpp(pixeli* map, int width, int height) {
    return doDefocusMask(map, width, height, fDefocusRadius, fInward, fShrink);
}

bool PBSetup::composite(const pixeli* keyed, const pixeli* bg, pixeli* out, pixeli* matte, int width, int height) {
    return doComposite(keyed, bg, out, matte, width, height);
}
