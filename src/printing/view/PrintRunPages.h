#pragma once
// The page number and total of the run of pages being written: process-wide, started afresh
// by every print request and counted by the job writer.

struct tPrintRunPages {
    long current = 1;
    long total = 0; // 0 until the first page of a run counts the run
};

tPrintRunPages& printRunPages();
void resetPrintRunPages();
