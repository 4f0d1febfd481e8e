#pragma once
// "Yearbook.read me": one tab-separated line per saved yearbook page, for the yearbook
// compiler's operator to match files to students. The first column is the name of the saved
// file, which is what its "File Name" heading promises.

#include "platform/toolbox/MacTypes.h"
#include "sittings/ImageFileList.h"

#include <filesystem>
#include <string_view>

inline constexpr const char* kYearbookLogName = "Yearbook.read me";

// Appends the line (with the heading line first when the log is new or empty): the first
// column, then slots 1 to 20, each followed by a tab, and a carriage return. noErr, or the
// error that kept the line from being written.
OSErr writeLogForYearbookFile(const std::filesystem::path& folder, const tRecordStruct& labels,
                              const tRecordStruct& values, std::string_view firstColumn);
