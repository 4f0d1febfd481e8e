#pragma once
// Shaping the key from sampled pixels: each operation moves the radii of one polyhedron (or the
// key colour) so that the samples fall on the wanted side of it, and the polyhedra are made
// nested again afterwards. Only radii and the key colour change; the caller rebuilds the face
// planes (`primcoef`) before keying.

#include "chromakey/ChromaKeySettings.h"

#include <vector>

inline constexpr int kArtificialColourCount = 10000;

// The factory block (every field as the settings record gives it).
void initialize_data(fixcoef* block);
void setcentercolor(const pixeli& pixel, fixcoef* block);
// All 66 radii of one polyhedron: which 0 the inner, 1 the middle, any other the outer.
void makesphereshape(int radius, int which, fixcoef* block);

// Hexcone model, hue in sixths (0 ... 6).
void rgbtohsv(float r, float g, float b, float& h, float& s, float& v);
void hsvtorgb(float h, float s, float v, float& r, float& g, float& b);
// The colour class (0 to 8) of a key colour.
int def_backcolor(float h, float s, float v);
// Fills kArtificialColourCount artificial foreground colours for the class around the block's
// key colour; returns the count.
int gen_art_color(int colourClass, pixeli* buffer, const fixcoef& block, double spread);
// The artificial foreground of the block's key colour; empty when it cannot be allocated.
std::vector<pixeli> generate_fakefg(const fixcoef& block);

// Grow the inner (resp. outer) polyhedron so that it contains the pixels; jut_out first moves
// each pixel, in the caller's buffer, 10 % further from the key colour.
void jut_in(pixeli* pixels, long count, fixcoef* block);
void jut_out(pixeli* pixels, long count, fixcoef* block);
// Shrink the outer (resp. middle) polyhedron so that it excludes the pixels.
void dnt_out(const pixeli* pixels, long count, fixcoef* block);
void dnt_mid(const pixeli* pixels, long count, fixcoef* block);
// The three radii that put the pixel just inside (swell) or just outside (push) the face with
// these vertices and weights: 1, or -1 (radii unchanged) when the search leaves its range.
int swell_plane(const pixeli& pixel, const int vertices[3], const float weights[3], float radii[3], const fixcoef& block);
int push_plane(const pixeli& pixel, const int vertices[3], const float weights[3], float radii[3], const fixcoef& block);

// The radii of the pixel's triangle scaled by 1 + 0.07 w (jut) or 1 - 0.0654 w (dnt).
void ljut_in(pixeli pixel, fixcoef* block);
void ljut_mid(pixeli pixel, fixcoef* block);
void ljut_out(pixeli pixel, fixcoef* block);
void ldnt_in(pixeli pixel, fixcoef* block);
void ldnt_mid(pixeli pixel, fixcoef* block);
void ldnt_out(pixeli pixel, fixcoef* block);

// Makes inner <= middle <= outer along every axis, keeping the named polyhedron (0 inner,
// 1 middle, 2 outer; other values do nothing).
void remove_inconsistence(int which, fixcoef* block);

// The fine-tune state: the axes and weights of the last tuned colour and their radii when it
// was recorded. One for the process: the colour tuning window's preview keyer and the editor's
// keyer move the same axes.
struct tKeyTuneState {
    int tune_axis[3] = {0, 0, 0};
    float tune_contrib[3] = {0, 0, 0};
    float tune_core_in[3] = {0, 0, 0};
    float tune_core_mid[3] = {0, 0, 0};
    float tune_core_out[3] = {0, 0, 0};
};
extern tKeyTuneState gKeyTuneState;

// Records the pixel's triangle and weights (a pixel too near the key colour, or one whose
// weights cannot be found, leaves them), then refreshes the radii.
void registTuneaxis(const pixeli& pixel, int, int, const fixcoef* block);
void refresh_tune_core(const fixcoef* block);
