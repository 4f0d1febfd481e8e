#pragma once
// Starting a sitting: the free-space check and the removal of old sitting folders, the choice
// between two settings sets, the camera handler's start functions in their fixed order, the
// input handler entering the sitting with a start-sitting handler, the transfer, and the end of
// the start when the camera or the transfer fails or finishes at once.
//
// A sitting does not start on a full disk, nor when its folder cannot be made, nor when the
// images' source folder is the sitting folder; each says why. The card is cleaned up only after
// a start that went through without error, and never when source and sitting folder are one.

// What became of a start.
enum class tSittingStartResult {
    started,    // the review window shows the sitting
    ended,      // the start ran and ended again (a camera that finished at once, no images, ...)
    notStarted, // stopped before the input handler entered the sitting
};

// Starts a sitting of the current input handler; the argument is not used.
tSittingStartResult NewPCCardSitting(short unused);
// Starts a sitting of the current input handler (camera, hot folder or card input).
tSittingStartResult StartDirectConnectWithoutCard();
// Starts a sitting that copies a camera card's images.
tSittingStartResult StartNewDirectConnectWithCard();
