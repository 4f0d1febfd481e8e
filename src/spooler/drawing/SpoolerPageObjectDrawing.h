#pragma once
// The spooler's drawing of texts (fixed, editable and database texts), stamps, file graphics
// and background colours. Texts and stamps arrive final in the job: the photo station put the
// predefined, database and stamp words into the records, so nothing here looks anything up.

#include "platform/graphics/QuickDraw.h"

#include <filesystem>

class TBaseTextObject;
class TFileOverlayObject;
class TBackColorObject;

// The text laid out in its rectangle: straight at resolution / 72 times its point size, shrunk
// to fit; turned texts through the object's text offscreen, white left out. False when the
// rectangle is too large or a turned text's offscreen cannot be made.
bool spoolerDrawText(TBaseTextObject& text, GWorldPtr page, short dpi);

// The graphic from the category folder of "VORN GRAPHICS FOLDER ƒ" in the spool folder, drawn
// into its rectangle through the mask of its alpha. A graphic without category or file name
// (cut-outs go into jobs that way) draws nothing and is done. One that cannot be found or read
// draws nothing either, as the station's screen showed it, and is noted as left out
// (spoolerLeftOut); a spool folder without its graphics folder gets it made again. Names that
// are not single file names, and a graphic that cannot be copied onto the page, fail.
bool spoolerDrawFileGraphic(TFileOverlayObject& graphic, GWorldPtr page, short dpi,
                            const std::filesystem::path& spoolFolder);

// The colour painted into [lround(r x), lround(r (x + w) + 0.5)) across and the same down, the
// products in single precision: one inch at 300 dpi from 0 covers columns 0 to 300.
bool spoolerDrawBackground(const TBackColorObject& background, GWorldPtr page, short dpi);
