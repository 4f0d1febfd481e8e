#pragma once
// The marching ants of selection frames, rubber bands and drag outlines: two striped 8 x 8
// one-bit patterns (byte 0 the top row, the high bit the left pixel) whose stripes walk one
// pixel per step. Each comes with its step pattern, the exclusive-or of the pattern before and
// after one step, for outlines drawn in exclusive-or. Eight steps bring every pattern back.
// Headless: the designer's views turn a pattern into a brush and step it from a timer.

#include <array>
#include <cstddef>
#include <cstdint>

using tAntsPattern = std::array<std::uint8_t, 8>;

// Rotations of a byte by one bit; the bit shifted out comes back at the other end.
constexpr std::uint8_t rotateLeft(std::uint8_t b) { return std::uint8_t((b << 1) | (b >> 7)); }
constexpr std::uint8_t rotateRight(std::uint8_t b) { return std::uint8_t((b >> 1) | (b << 7)); }

// The pattern exclusive-or the pattern one step back (each row rotated right by one bit).
tAntsPattern makeWalkPattern(const tAntsPattern& ants);

struct tMarchingAnts {
    tAntsPattern selection{0x0F, 0x1E, 0x3C, 0x78, 0xF0, 0xE1, 0xC3, 0x87};
    tAntsPattern selectionWalk = makeWalkPattern(selection);
    tAntsPattern feedback{0x77, 0xDD, 0xBB, 0xEE, 0x77, 0xDD, 0xBB, 0xEE};
    tAntsPattern feedbackWalk = makeWalkPattern(feedback);

    // One step: every row of the four patterns rotated left by one bit.
    void Rotate();
};

// The ants every designer view draws with; one step moves them everywhere.
tMarchingAnts& marchingAnts();
