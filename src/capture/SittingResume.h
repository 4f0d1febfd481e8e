#pragma once
// A capture enters its sitting once, also when the program was ended during the sitting and
// started again on it: the hot-folder handler's memory of the files it has taken is gone then,
// so before it takes what the hot folder holds (the sitting start's import, the idle pass's
// first poll), every file of the hot folder that already has a byte-identical copy in the
// sitting folder is remembered as taken (and as safe for the hot folder's clean-up).

class TDummyCameraHandler;

// The number of hot-folder files found already copied into the sitting. Nothing when the
// handler has no hot folder or sitting folder, or either cannot be read.
long rememberCapturesAlreadyInSitting(TDummyCameraHandler& handler);
