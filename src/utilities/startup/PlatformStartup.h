#pragma once
// What both programs set up before anything else: their name in log lines, the directory index
// they share (so each resolves the other's folder ids), their settings store (a property list
// named after the program), and the processor job pool.

// Answers false when the job pool could not start; the programs still run, single-threaded.
bool startPlatform(const char* programFileName);

// The shared index of folder ids, inside the run-data folder.
inline constexpr const char* kDirectoryIndexFileName = ".directory-index";
