/*
 * Finds the user's home, configuration, data and desktop folders from the environment, the
 * password database and the user-dirs.dirs file. homeFolder is the base the others fall back on,
 * and an empty path means that no folder could be determined. Nothing here creates a folder or
 * checks that it exists.
 */
#include "platform/files/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHomeVariable = "$HOME";

// Stripping "\r" lets files with CRLF line ends parse too.
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The text between the double quotes of `"…"`, a backslash taking the character after it as it
// stands; nothing when the value is not one quoted word.
std::optional<std::string> unquoted(std::string_view value) {
    // The length test keeps a lone quote from serving as both the opening and the closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return std::nullopt;
    std::string text;
    for (size_t n = 1; n + 1 < value.size(); ++n) {
        if (value[n] == '"')
            return std::nullopt;
        // A backslash right before the closing quote has nothing to escape and is kept. Elsewhere
        // it is dropped: "a\"b" in the file gives a"b.
        if (value[n] == '\\' && n + 2 < value.size())
            ++n;
        text += value[n];
    }
    return text;
}

// An absolute folder the variable names, else `fallback` under the home.
fs::path baseFolder(const char* variable, const fs::path& fallback) {
    // A relative value is ignored, as the XDG base directory specification demands.
    if (const char* value = std::getenv(variable); value && *value == '/')
        return value;
    const fs::path home = homeFolder();
    return home.empty() ? home : home / fallback;
}

} // namespace

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // found points into entry and buffer, so the path is built from it before both go out of
    // scope.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return {};
}

fs::path configHomeFolder() { return baseFolder("XDG_CONFIG_HOME", ".config"); }

fs::path dataHomeFolder() { return baseFolder("XDG_DATA_HOME", fs::path(".local") / "share"); }

// Later lines override earlier ones, but a malformed line leaves the last good value in place.
fs::path userDirsEntry(std::string_view text, std::string_view key, const fs::path& home) {
    fs::path found;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The "=" must follow the key directly, so a longer name that merely begins with the key
        // doesn't match.
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '=')
            continue;
        const std::optional<std::string> value = unquoted(line.substr(key.size() + 1));
        if (!value)
            continue;
        const std::string_view path = *value;
        // The character after "$HOME" must be a slash or nothing, so "$HOMEWORK" is not taken for
        // the variable.
        if (path.starts_with(kHomeVariable) &&
            (path.size() == kHomeVariable.size() || path[kHomeVariable.size()] == '/')) {
            if (home.empty())
                continue;
            const std::string_view rest = path.substr(kHomeVariable.size());
            // The slash is cut off before joining, since appending an absolute path would replace
            // home: "$HOME/Desk" gives home / "Desk". Plain "$HOME" and "$HOME/" mean home itself.
            found = rest.size() <= 1 ? home : home / rest.substr(1);
        } else if (path.starts_with('/')) {
            found = fs::path(path);
        }
    }
    return found.lexically_normal();
}

fs::path userDesktopFolder() {
    const fs::path home = homeFolder();
    if (home.empty())
        return {};
    // If the file can't be opened, the text is empty, no entry is found and "Desktop" under the
    // home is the answer.
    std::ifstream file(configHomeFolder() / "user-dirs.dirs");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const fs::path named = userDirsEntry(text, "XDG_DESKTOP_DIR", home);
    return named.empty() ? home / "Desktop" : named;
}
