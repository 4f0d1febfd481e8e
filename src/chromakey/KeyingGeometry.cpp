/*
 * Divides the directions around a key colour into 128 triangles, and derives from them the planes
 * and weights used to judge a pixel. An octahedron is subdivided twice into a shared table of unit
 * axes and vertex triples, built at first use and constant afterwards. A block supplies a centre
 * and a radius per axis; scaling the axes by those radii gives shells of flat triangles, whose
 * planes primcoef stores back in the block. For a single pixel, getsegment finds the triangle
 * code, getcontrib blends its three axes, and iocondition tells which side of a face the pixel
 * lies on.
 */
#include "chromakey/KeyingGeometry.h"

#include "platform/toolbox/Diagnostics.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Runs from vertex a to vertex b; the direction matters, because the subdivision and the final
// triples pick corners by it.
struct tEdge {
    int a = 0;
    int b = 0;
};

// e0, e1 and e2 index the edge list. Either e0 and e2 start at a common vertex, or they end at
// one; e1 joins their other ends.
struct tFace {
    int e0 = 0, e1 = 0, e2 = 0;
    int code = 0;
};

struct tTables {
    std::array<tKeyVector, kKeyAxisCount> axes;
    std::array<std::array<int, 3>, kKeyTriangleCount> triangles;
};

// Each pass turns one face into four: 8, 32, then 128. The vertices grow from 6 to 18 to 66, which
// both tables must have room for.
tTables buildTables() {
    std::vector<tKeyVector> vertices{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    std::vector<tEdge> edges{{1, 0}, {1, 5}, {1, 3}, {1, 2}, {0, 5}, {5, 3},
                             {3, 2}, {2, 0}, {0, 4}, {5, 4}, {3, 4}, {2, 4}};
    // The starting codes are octants: bit 0 is set for positive x, bit 1 for positive y, bit 2 for
    // positive z. Code 7 is the all-positive face, code 3 the one with only z negative.
    std::vector<tFace> faces{{0, 4, 1, 3}, {1, 5, 2, 2},  {2, 6, 3, 6},   {3, 7, 0, 7},
                             {9, 4, 8, 1}, {10, 5, 9, 0}, {11, 6, 10, 4}, {8, 7, 11, 5}};
    // The shift places each pass's two bits above the earlier ones: the first pass adds 0, 8, 16
    // or 24, the second 0, 32, 64 or 96, so codes fill 0 to 127 without gaps.
    for (const int s : {3, 5}) {
        const int step = 1 << s;
        std::vector<int> middle(edges.size());
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const tKeyVector& a = vertices[std::size_t(edges[i].a)];
            const tKeyVector& b = vertices[std::size_t(edges[i].b)];
            // One midpoint per edge, so the two faces sharing an edge also share the vertex. The
            // index is taken before the push, which may also move the vector and leave a and b
            // dangling.
            middle[i] = int(vertices.size());
            vertices.push_back({b.x + (a.x - b.x) * 0.5f, b.y + (a.y - b.y) * 0.5f, b.z + (a.z - b.z) * 0.5f});
        }
        std::vector<tEdge> newEdges;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            // Edge i becomes 2i, from its start to the middle, and 2i + 1, from the middle to its
            // end. The face loop relies on this numbering, so all halves go in before any inner
            // edge.
            newEdges.push_back({edges[i].a, middle[i]});
            newEdges.push_back({middle[i], edges[i].b});
        }
        std::vector<tFace> newFaces;
        for (const tFace& f : faces) {
            // Read before the insertion, so that n, n + 1 and n + 2 name the three inner edges
            // about to be added.
            const int n = int(newEdges.size());
            const int m0 = middle[std::size_t(f.e0)], m1 = middle[std::size_t(f.e1)], m2 = middle[std::size_t(f.e2)];
            const int first0 = 2 * f.e0, first1 = 2 * f.e1, first2 = 2 * f.e2;
            // The two branches handle the two edge layouts. Each corner child keeps its parent's
            // layout and the middle child gets the other one, hence the mirrored directions of the
            // inner edges. In both, the corner where e0 and e2 meet keeps the code, and the middle
            // takes 3 * step.
            if (edges[std::size_t(f.e0)].a == edges[std::size_t(f.e2)].a) {
                newEdges.insert(newEdges.end(), {{m2, m1}, {m0, m2}, {m0, m1}});
                newFaces.push_back({n, n + 1, n + 2, f.code + 3 * step});
                newFaces.push_back({first0, n + 1, first2, f.code});
                newFaces.push_back({first0 + 1, first1, n + 2, f.code + step});
                newFaces.push_back({n, first1 + 1, first2 + 1, f.code + 2 * step});
            } else {
                newEdges.insert(newEdges.end(), {{m1, m2}, {m2, m0}, {m1, m0}});
                newFaces.push_back({n, n + 1, n + 2, f.code + 3 * step});
                newFaces.push_back({first0 + 1, n + 1, first2 + 1, f.code});
                newFaces.push_back({first0, first1 + 1, n + 2, f.code + step});
                newFaces.push_back({n, first1, first2, f.code + 2 * step});
            }
        }
        edges = std::move(newEdges);
        faces = std::move(newFaces);
    }
    tTables tables;
    // In either layout these three edge ends are the three different corners; taking other ends
    // could name one corner twice.
    for (const tFace& f : faces)
        tables.triangles[std::size_t(f.code)] = {edges[std::size_t(f.e0)].a, edges[std::size_t(f.e1)].a,
                                                 edges[std::size_t(f.e2)].b};
    // Normalised only here, so the second pass halves the flat edges of the octahedron, not arcs;
    // normalising between the passes would move the axes.
    for (std::size_t v = 0; v < vertices.size(); ++v)
        unitvect(vertices[v], tables.axes[v]);
    return tables;
}

// Built once on the first call, even when several threads arrive together.
const tTables& tables() {
    static const tTables built = buildTables();
    return built;
}

const float* radiiFor(const fixcoef& block, const float* own, bool allFromMiddle, bool fromMiddle) {
    return allFromMiddle || fromMiddle ? block.l_mid : own;
}

// For each triangle, stores the plane through its three scaled corners and the two centre terms,
// so that a[t] / (normal · pixel - b[t]) is the ratio iocondition computes for one face.
void makePlanes(const fixcoef& block, const float* radii, tKeyPlane* planes, float* a, float* b) {
    const tKeyVector centre = keyCentre(block);
    for (int t = 0; t < kKeyTriangleCount; ++t) {
        triangle face;
        gettripoint(face, t, radii, centre);
        getplane(face, planes[t]);
        a[t] = precalc1(planes[t], block);
        b[t] = precalc2(planes[t], block);
    }
}

tKeyVector minus(const tKeyVector& u, const tKeyVector& v) { return {u.x - v.x, u.y - v.y, u.z - v.z}; }

} // namespace

// Only the x square is formed in double; those of y and z are rounded to float before being added.
// Changing this can shift results in the last bits.
float veclen(const tKeyVector& v) { return float(std::sqrt(double(v.x) * v.x + v.y * v.y + v.z * v.z)); }

// v must not have zero length, as nothing here guards the division.
void unitvect(const tKeyVector& v, tKeyVector& out) {
    const float length = veclen(v);
    out = {v.x / length, v.y / length, v.z / length};
}

float naiseki(const tKeyVector& u, const tKeyVector& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

void gaiseki(const tKeyVector& u, const tKeyVector& v, tKeyVector& out) {
    out = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

// Optional warm-up: the other functions build the table themselves when first needed.
void gen_axtable() { tables(); }

const std::array<tKeyVector, kKeyAxisCount>& keyAxisTable() { return tables().axes; }

const std::array<std::array<int, 3>, kKeyTriangleCount>& keyTriangles() { return tables().triangles; }

tKeyVector keyCentre(const fixcoef& block) { return {block.center_r, block.center_g, block.center_b}; }

// The mask keeps the index inside the table and works only because the triangle count is a power
// of two.
void getgroup(int code, int out[3]) {
    const auto& group = tables().triangles[std::size_t(code & (kKeyTriangleCount - 1))];
    out[0] = group[0], out[1] = group[1], out[2] = group[2];
}

// radii is indexed by axis, not by triangle corner, so it needs an entry for each axis.
void getcoord(const float* radii, int vertex, tKeyVector& out, const tKeyVector& centre) {
    getcd(vertex, out, centre, radii[vertex]);
}

void gettripoint(triangle& out, int code, const float* radii, const tKeyVector& centre) {
    int group[3];
    getgroup(code, group);
    for (int k = 0; k < 3; ++k)
        getcoord(radii, group[k], out.p[k], centre);
}

// Not normalised: its length is twice the triangle's area. It is zero when the corners coincide or
// lie on one line, for example when all radii are 0.
void getnormal(tKeyVector& out, const triangle& face) {
    gaiseki(minus(face.p[2], face.p[0]), minus(face.p[1], face.p[0]), out);
}

void getplane(const triangle& face, tKeyPlane& out) {
    tKeyVector normal;
    getnormal(normal, face);
    out.k = normal.x, out.l = normal.y, out.m = normal.z;
    // Chosen so that k·x + l·y + m·z + n is 0 at corner 0, and thereby on the whole plane.
    out.n = (-out.k) * face.p[0].x - out.l * face.p[0].y - out.m * face.p[0].z;
}

// Equals normal · (corner - centre), the distance from centre to plane scaled by the normal's
// length.
float precalc1(const tKeyPlane& p, const fixcoef& c) {
    return -(p.k * c.center_r + p.n + p.l * c.center_g + p.m * c.center_b);
}

float precalc2(const tKeyPlane& p, const fixcoef& c) { return p.k * c.center_r + p.l * c.center_g + p.m * c.center_b; }

// Has to run again whenever the centre, a radius or the flags change, because the stored planes
// are not refreshed elsewhere here. The inner shell takes the middle radii only under the first
// flag, the outer one under either.
int primcoef(fixcoef* block) {
    const bool all = (block->flag & kKeyAllFromMiddle) != 0;
    const bool outerFromMiddle = (block->flag & kKeyMiddleAndOuterFromMiddle) != 0;
    makePlanes(*block, radiiFor(*block, block->l_in, all, false), block->pl_in, block->a_in, block->b_in);
    makePlanes(*block, block->l_mid, block->pl_mid, block->a_mid, block->b_mid);
    makePlanes(*block, radiiFor(*block, block->l_out, all, outerFromMiddle), block->pl_out, block->a_out, block->b_out);
    return 1;
}

tKeyOrigin keyOrigin(const fixcoef& block) {
    // Key colours lie within 0 ... 65535; the clamp only keeps the conversion defined.
    auto truncated = [](float c) { return int(std::isnan(c) ? 0.0f : std::fmax(-1e9f, std::fmin(c, 1e9f))); };
    return {truncated(block.center_r), truncated(block.center_g), truncated(block.center_b)};
}

// The offset is taken from the truncated centre, whereas getcontrib measures from the exact one,
// so near a border the two can disagree about the triangle.
int getsegment(const pixeli& pixel, const fixcoef& block) {
    const tKeyOrigin o = keyOrigin(block);
    return keySegment(int(pixel.r) - o.r, int(pixel.g) - o.g, int(pixel.b) - o.b);
}

void getcd(int vertex, tKeyVector& out, const tKeyVector& centre, float radius) {
    const tKeyVector& axis = tables().axes[std::size_t(vertex)];
    out = {centre.x + axis.x * radius, centre.y + axis.y * radius, centre.z + axis.z * radius};
}

// Returns -1 when the pixel lies nearer the centre than the plane, otherwise 1. a / d is the
// factor that stretches the pixel's offset to reach the plane: with the plane 100 away, a pixel at
// 50 gives 2 and -1, one at 200 gives 0.5 and 1. The normal's length and sign cancel out.
int iocondition(const float radii[3], const int vertices[3], const pixeli& pixel, const fixcoef& block) {
    const tKeyVector centre = keyCentre(block);
    triangle face;
    for (int k = 0; k < 3; ++k)
        getcd(vertices[k], face.p[k], centre, radii[k]);
    tKeyPlane plane;
    getplane(face, plane);
    const float a = precalc1(plane, block);
    const float d =
        (plane.k * float(pixel.r) + plane.l * float(pixel.g) + plane.m * float(pixel.b)) - precalc2(plane, block);
    // The offset runs parallel to the plane, or is zero, so there is no crossing to divide for.
    if (d == 0)
        return 1;
    return a / d > 1.0f ? -1 : 1;
}

// Writes the weights only when it returns 1; the other returns leave them untouched, and the
// too-close one leaves vertices untouched as well.
int getcontrib(const pixeli& pixel, int vertices[3], float weights[3], const fixcoef& block) {
    const tKeyVector d{float(pixel.r) - block.center_r, float(pixel.g) - block.center_g,
                       float(pixel.b) - block.center_b};
    // So near the centre the direction means little, and a zero offset could not be normalised.
    if (veclen(d) < 1.0f)
        return kContribTooClose;
    getgroup(getsegment(pixel, block), vertices);
    const auto& axes = tables().axes;
    const tKeyVector& A0 = axes[std::size_t(vertices[0])];
    const tKeyVector& A1 = axes[std::size_t(vertices[1])];
    const tKeyVector& A2 = axes[std::size_t(vertices[2])];
    tKeyVector u;
    unitvect(d, u);

    auto setWeights = [&](float w0, float w1, float w2) { weights[0] = w0, weights[1] = w1, weights[2] = w2; };
    tKeyVector X;
    // A cross product of unit vectors near zero means the pixel points along that axis, which then
    // takes the full weight. A0 is tested last because X must keep A0 × u for the steps below.
    gaiseki(A1, u, X);
    if (veclen(X) < 0.0001) {
        setWeights(0, 1, 0);
        return 1;
    }
    gaiseki(A2, u, X);
    if (veclen(X) < 0.0001) {
        setWeights(0, 0, 1);
        return 1;
    }
    gaiseki(A0, u, X);
    if (veclen(X) < 0.0001) {
        setWeights(1, 0, 0);
        return 1;
    }
    const tKeyVector E = minus(A1, A2);
    // X is normal to the plane through A0 and u. A den near zero means that plane runs along the
    // edge A1-A2, so no usable crossing exists.
    const float den = naiseki(X, E);
    if (-0.0001 < den && den < 0.0001) {
        reportDiagnostic(eDiagnosticCategory::chromakey, "Error : Axis mis-definision (1)");
        return kContribAxisError1;
    }
    // f locates the crossing Q on that edge: 0 at A1, 1 at A2. Outside this range the plane misses
    // the edge.
    const float f = naiseki(X, A1) / den;
    if (f > 1.0f || f < 0.0f)
        return kContribOutsideEdge;
    const tKeyVector Q{A1.x - f * E.x, A1.y - f * E.y, A1.z - f * E.z};
    tKeyVector Y;
    // Y lies in the plane of A0 and u, at right angles to u, so the point between A0 and Q where
    // Y's product vanishes is on the pixel's line.
    gaiseki(u, X, Y);
    if (veclen(Y) < 0.00001) {
        reportDiagnostic(eDiagnosticCategory::chromakey, "Error : Axis mis-definision (2)");
        return kContribAxisError2;
    }
    const float den2 = naiseki(Y, minus(A0, Q));
    if (-0.00001 < den2 && den2 < 0.00001) {
        reportDiagnostic(eDiagnosticCategory::chromakey, "Error : Axis mis-definision (3)");
        return kContribAxisError3;
    }
    // g runs from 0 at A0 to 1 at Q; values beyond either end are held there. The weights add up
    // to 1: f = 0.25 and g = 0.5 give 0.5, 0.375 and 0.125.
    const float g = naiseki(Y, A0) / den2;
    if (g < 0)
        setWeights(1, 0, 0);
    else if (g > 1)
        setWeights(0, 1 - f, f);
    else
        setWeights(1 - g, (1 - f) * g, g * f);
    return 1;
}
