#pragma once
// The geometry of the keying in 16-bit RGB space: 66 fixed unit axes and 128 triangles around
// the key colour, three nested star-shaped polyhedra given by one radius per axis, their face
// planes with the precomputed terms the pixel loop needs, the triangle of a colour direction
// and the weights of a direction inside its triangle.

#include "chromakey/ChromaKeySettings.h"

#include <array>

struct tKeyVector {
    float x = 0;
    float y = 0;
    float z = 0;
};

// Three points of one face, P0, P1, P2.
struct triangle {
    tKeyVector p[3];
};

// Length in double precision (x squared in double, y and z in single), returned as float.
float veclen(const tKeyVector& v);
void unitvect(const tKeyVector& v, tKeyVector& out);
float naiseki(const tKeyVector& u, const tKeyVector& v);
void gaiseki(const tKeyVector& u, const tKeyVector& v, tKeyVector& out);

// The process-wide tables, built once on first use (every later call finds them built).
void gen_axtable();
const std::array<tKeyVector, kKeyAxisCount>& keyAxisTable();           // axtable
const std::array<std::array<int, 3>, kKeyTriangleCount>& keyTriangles(); // surax

tKeyVector keyCentre(const fixcoef& block);
void getgroup(int code, int out[3]);
void getcoord(const float* radii, int vertex, tKeyVector& out, const tKeyVector& centre);
void gettripoint(triangle& out, int code, const float* radii, const tKeyVector& centre);
void getnormal(tKeyVector& out, const triangle& face);
void getplane(const triangle& face, tKeyPlane& out);
float precalc1(const tKeyPlane& plane, const fixcoef& block);
float precalc2(const tKeyPlane& plane, const fixcoef& block);
// Fills every face plane and term of the three polyhedra from the radii and key colour.
int primcoef(fixcoef* block);

// The truncated key colour that the triangle lookup measures directions from.
struct tKeyOrigin {
    int r = 0;
    int g = 0;
    int b = 0;
};
tKeyOrigin keyOrigin(const fixcoef& block);

// The triangle code (0 to 127) of the direction (dr, dg, db) from the truncated key colour.
inline int keySegment(int dr, int dg, int db) {
    const int q = (dr > 0 ? 1 : 0) | (dg > 0 ? 2 : 0) | (db > 0 ? 4 : 0);
    const int X = dr < 0 ? -dr : dr, Y = dg < 0 ? -dg : dg, Z = db < 0 ? -db : db;
    // Integer sums of 16-bit channels are exact in single precision, so the comparisons are
    // made on the integers.
    const bool swapped = q == 1 || q == 2 || q == 4 || q == 7;
    const int A = Y, B = swapped ? Z : X, C = swapped ? X : Z;
    const int S1 = B + C, S2 = A + C, S3 = A + B;
    if (A > S1)
        return A > 3 * S1 ? q : 3 * B > S2 ? q + 32 : 3 * C > S3 ? q + 64 : q + 96;
    if (B > S2)
        return 3 * A > S1 ? q + 8 : B > 3 * S2 ? q + 40 : 3 * C > S3 ? q + 72 : q + 104;
    if (C > S3)
        return 3 * A > S1 ? q + 16 : 3 * B > S2 ? q + 48 : C > 3 * S3 ? q + 80 : q + 112;
    return S1 > 3 * A ? q + 24 : S2 > 3 * B ? q + 56 : S3 > 3 * C ? q + 88 : q + 120;
}
int getsegment(const pixeli& pixel, const fixcoef& block);

void getcd(int vertex, tKeyVector& out, const tKeyVector& centre, float radius);
// -1 when the pixel lies inside the plane through the three vertices at these radii, else 1.
int iocondition(const float radii[3], const int vertices[3], const pixeli& pixel, const fixcoef& block);

// Results of getcontrib.
enum : int {
    kContribTooClose = -1,  // nearer than 1.0 to the key colour
    kContribAxisError1 = -2,
    kContribOutsideEdge = -3,
    kContribAxisError2 = -4,
    kContribAxisError3 = -5,
};
// The pixel's triangle and the barycentric weights of its direction in it: 1, or a code above.
int getcontrib(const pixeli& pixel, int vertices[3], float weights[3], const fixcoef& block);
