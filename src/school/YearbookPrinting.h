#pragma once
// The yearbook photos of a folder printed through the print-to-file printer: one job each on the
// canvas of that printer the database settings name, the first marked as the start of the
// yearbook folder (named after the compiled folder) and the others as its followers, for the
// spooler to file them there. The photos are put into the input handler's list for the run,
// which is cleared at the end; the printer type and the special method come back as they were.
// With the student database in use, nothing prints unless the operator confirms it.

#include <filesystem>
#include <string>
#include <vector>

class TVORNFileHandler;

enum class YearbookPrint { printed, noPhotos, notConfirmed, noCanvas, failed };

// `canvasSlot`: the print-to-file canvas (1 to 40).
YearbookPrint printYearbookPhotos(TVORNFileHandler& handler, const std::vector<std::filesystem::path>& photos,
                                  const std::string& folderName, short canvasSlot);
