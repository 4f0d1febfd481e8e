#pragma once
// The programs' version, from the build.

const char* vornVersionString();
