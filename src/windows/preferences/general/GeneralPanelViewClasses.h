#pragma once

// Registers the classes of the general panels of the preferences window (options, CD writing and
// burning, combine sitting and upload, database); safe to call again.
void registerGeneralPanelViewClasses();
