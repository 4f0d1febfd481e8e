#pragma once
// The spooler's drawing of a node: the node's own objects from the job, drawn upright into an
// offscreen of the node's rectangle that starts from the page under it, then turned by the
// node's rotation code (1 and 2 the quarter turns, 4 half, 3 none), mirrored, greyed and toned
// (with the job's sepia and old-time values) as the node asks, and laid onto the page. With the
// job's alpha switch the mattes of the node's keyed slots are turned and mirrored with it and
// join the page's.

#include "platform/graphics/QuickDraw.h"

struct tJobObject;
class TBGPrintView;

// True when the node is done: drawn, without objects, or left blank because its first object is
// an image slot named "No File". False when the node's offscreen cannot be made or one of its
// objects, turns or tones fails; the reason is logged. The node's image files are deleted with
// the job through the job's own image list, never from here.
bool spoolerDrawNode(const tJobObject& entry, GWorldPtr page, short dpi, TBGPrintView& view);
