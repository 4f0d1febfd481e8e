#pragma once
// What a station killed mid-work leaves, cleared at its next start: jobs cut off while being
// written (set aside, never printed, the operator told which print), the hidden temporaries of
// interrupted copies in the image folders, of interrupted count updates in the spool folder and
// of pictures written into the station's own folders (the settings file's are cleared by the
// platform's start). Only what no running process owns is touched.

void clearCrashLeftovers();
