#pragma once
// The string-list entries that the mask, turning, grey, size and buffer routines show.

inline constexpr short kWholeImageMessages = 4106;

enum : short {
    // list 4106
    kWholeImageMissingEntry = 1,
    // list 4101 (kOffscreenMessages)
    kConversionBufferMissingEntry = 1,
    kConversionImageMissingEntry = 2,
    kPixelsNotLockedEntry = 3,
    kNoPixelMemoryEntry = 4,
    kNot32BitPixelsEntry = 9,
    kConversionBufferTooSmallEntry = 12,
    kCopySourceMissingEntry = 13,
    kCopyDestinationMissingEntry = 14,
    kTurnSourceMissingEntry = 17,
    kTurnDestinationMissingEntry = 18,
    kTurnDestinationMisshapenEntry = 19,
};
