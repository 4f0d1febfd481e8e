/*
 * Appends the subject to VORN_FIXTURES_DIR without checking that the folder exists.
 */
#include "support/Fixtures.h"

#include <string>

std::filesystem::path fixturesFolder(std::string_view subject) {
    return std::filesystem::path(VORN_FIXTURES_DIR) / std::string(subject);
}
