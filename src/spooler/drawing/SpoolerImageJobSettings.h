#pragma once
// What the spooler's image renderers read of the job beyond the view's own accessors: the two
// resampling filters of the header, the alpha switch of a print-to-file item, the sub-job.

class TBGPrintView;

struct tSpoolerFilters {
    short reduce = 0;  // placements that shrink in both directions (old renderer only)
    short enlarge = 0; // every other placement
};

tSpoolerFilters spoolerJobFilters(const TBGPrintView& view);
// Keyed slots also write their matte into the page's alpha channel: the alpha switch of the
// job's print-to-file item (printer types 25 to 28); off for every other type.
bool spoolerAlphaSwitch(const TBGPrintView& view);
// The job has a sub-job and it is not the sub-job's own objects being drawn now.
bool spoolerPlacesSubJob(const TBGPrintView& view);
