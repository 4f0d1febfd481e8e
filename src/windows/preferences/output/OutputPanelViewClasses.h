#pragma once
// Registers the output group's panels of the preferences window (previews, output files,
// resizing, chroma-key mode, colour, orders, looks, slide show, log, barcode, external displays)
// and their windows with the framework; safe to call again.
void registerOutputPanelViewClasses();
