#pragma once
// The face of the keying algorithm that a keying manager embeds: the working parameter block
// and the matte-defocus settings, with one operation per sampling move.

#include "chromakey/ImageKeying.h"

#include <array>

class PBSetup {
public:
    // Builds the axis tables and the factory block.
    PBSetup();

    void pb_init();
    // 1: spill mode 1 (reference `trans`); 2: spill mode 0 (defocused background); 0: no spill.
    void pb_spillproc(int mode);
    void set(const fixcoef* block) { fBlock = *block; }
    void get(fixcoef* block) const { *block = fBlock; }
    const fixcoef& block() const { return fBlock; }
    // Rebuilds the face planes.
    void translate();

    // Centres the key on the pixel and carves the outer polyhedron away from artificial
    // foreground colours; false (block unchanged) when they cannot be allocated.
    bool pb_select_bg(const pixeli* pixel);
    // Grows the inner polyhedron over backdrop colours. After a pick here, the inner polyhedron
    // reaches on every side at least half as far again as the nearest tenth of the cleaned
    // colours, the
    // first stroke brings the middle and outer polyhedra in to a ramp's width beyond it, and
    // each later one takes them along where it grows it (never past where the pick carved
    // them), so that the figure is opaque from backdrop samples alone.
    void pb_clean_bg(pixeli* pixels, long count);
    // Forgets the last pick: cleaning then grows the inner polyhedron alone (a loaded block).
    void forgetPick() { fPicked = false; }
    void pb_clean_fg(const pixeli* pixels, long count);
    void pb_spill_minus(pixeli pixel);
    void pb_spill_plus(pixeli pixel);
    void pb_matte_minus(pixeli pixel);
    void pb_matte_plus(pixeli pixel);
    void pb_detail_minus(pixeli pixel);
    void pb_detail_plus(pixeli pixel);

    void extmsk(int on);
    void defocus(int radius) { fDefocusRadius = radius; }
    void shrink_val(float shrink) { fShrink = shrink; }
    void inward_flag(int inward) { fInward = inward; }
    int defocusRadius() const { return fDefocusRadius; }
    float shrink() const { return fShrink; }
    int inward() const { return fInward; }

    // Keys the sources with the working block: kKeyingDone or kKeyingNoMemory.
    [[nodiscard]] int pixelproc(const vorn::tKeySources& sources, pixeli* out);
    [[nodiscard]] int pixelproc(const pixeli* fg, pixeli* out, const pixeli* bg, const pixeli* mask, int width,
                                int height);
    // Defocuses, moves and shrinks the matte of a keyed map; false when out of memory.
    [[nodiscard]] bool maskpp(pixeli* map, int width, int height);
    // The composite of doComposite; false when a band failed.
    [[nodiscard]] bool composite(const pixeli* keyed, const pixeli* bg, pixeli* out, pixeli* matte, int width,
                                 int height);

private:
    fixcoef fBlock;
    // The outer radii the last pick carved, the farthest the middle and outer polyhedra follow
    // the inner one; valid while fPicked.
    std::array<float, kKeyAxisCount> fPickReach{};
    bool fPicked = false;
    // How far the backdrop colours cleaned since the pick lie from the key colour, in bins of
    // kCleanedBinWidth: the lit backdrop's reach clears every direction alike.
    static constexpr int kCleanedBins = 256;
    static constexpr float kCleanedBinWidth = 512.0f;
    std::array<UInt32, kCleanedBins> fCleaned{};
    UInt32 fCleanedCount = 0;
    float cleanedReach(const pixeli* pixels, long count);
    SInt32 fDefocusRadius = 0;
    float fShrink = 0;
    SInt32 fInward = 0;
};
