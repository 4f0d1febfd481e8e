/*
 * Keeps one function-local counter, built on first use and reset by assignment.
 */
#include "printing/view/PrintRunPages.h"

tPrintRunPages& printRunPages() {
    static tPrintRunPages pages;
    return pages;
}

void resetPrintRunPages() { printRunPages() = tPrintRunPages{}; }
