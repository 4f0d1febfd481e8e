#pragma once
// The committed fixtures, found through the source tree's path that the build passes in (a
// test's own __FILE__ may be relative under ccache and cannot be trusted to find them).

#include <filesystem>
#include <string_view>

std::filesystem::path fixturesFolder(std::string_view subject);
