#pragma once
// Student orders through the print request: every ordered package of an image becomes the jobs
// of its items (for the spooler, or printed at once). One image's order, or the orders of many
// images in turn: every image of the sitting (print all orders) or every order of a student's
// summary. A run over many images can be stopped between images, and an order that failed asks
// whether the others are to be printed; the one order the operator chose says why it failed.

#include "printing/request/GeneralPrintHandler.h"
#include "school/StudentOrderFiles.h"

#include <filesystem>
#include <vector>

class TVORNFileHandler;

inline constexpr short kOrderFailedAlert = 1078; // item 2 leaves the other orders unprinted
inline constexpr short kOneOrderFailedAlert = 1081; // the one order chosen, with OK
inline constexpr short kStopOtherOrdersItem = 2;
inline constexpr short kPrintAllOrdersProgressWindow = 9003;

// The order as the print request takes it: entry n-1 is package n.
tStudentOrderStruct printOrderOf(const tStudentOrder& order);

// Prints the order of image `imageNumber` of the current input handler's list (0: the image the
// review window prints). Nothing ordered prints nothing and answers kPrintCancelled. The
// request's result. `allOrders`: one order of a run over many (the drop page prints the image).
short printStudentOrder(const tStudentOrder& order, short imageNumber, bool spool, bool allOrders = false);

struct tOrdersPrinted {
    int printed = 0; // orders whose jobs were all written
    int failed = 0;
    bool stopped = false; // the operator stopped the run, or chose not to go on after a failure
};

// Prints the order file of each image in turn. The image is looked up in the current input
// handler's list as it comes (a print may take printed images out of the list, which moves the
// later ones up); an image no longer listed, or without a sound order file, is passed over.
tOrdersPrinted printOrdersOfImages(const std::vector<std::filesystem::path>& images, bool spool);

// Print all orders: the orders of every image of the handler's list, through the spooler. Nothing
// prints for an empty list, when the operator does not confirm the student database, or cancels
// while the group photos are shown (`stopped` then).
tOrdersPrinted printAllOrdersOfSitting(const TVORNFileHandler& handler);

// The orders of a student's summary ('pral'): printed images stay in the list for the run (the
// operator is told when the settings would remove them).
tOrdersPrinted printOrdersOfSummary(const std::vector<std::filesystem::path>& images, bool spool);
// The order of one image of the summary ('prnt'), with no run around it: a failure is said as
// this order's, with OK.
tOrdersPrinted printOneOrderOfSummary(const std::filesystem::path& image, bool spool);
