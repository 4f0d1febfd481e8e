#pragma once
// The print record a job of the system printer carries: resource 'PRNT' 128 "PrintRec" of the
// job file, written by the station and read by the spooler.

#include <filesystem>
#include <vector>

// Stores the record in the job file's resource fork; false when it could not (nothing for an
// empty record).
bool storeJobPrintRecord(const std::filesystem::path& job, const std::vector<unsigned char>& record);
// The record the job carries; empty when it has none.
std::vector<unsigned char> readJobPrintRecord(const std::filesystem::path& job);
