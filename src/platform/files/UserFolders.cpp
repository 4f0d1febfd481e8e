#include "platform/files/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHomeVariable = "$HOME";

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
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return std::nullopt;
    std::string text;
    for (size_t n = 1; n + 1 < value.size(); ++n) {
        if (value[n] == '"')
            return std::nullopt;
        if (value[n] == '\\' && n + 2 < value.size())
            ++n;
        text += value[n];
    }
    return text;
}

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir)
        return user->pw_dir;
    return {};
}

fs::path userDirsFile(const fs::path& home) {
    // The base-directory rules ignore a relative XDG_CONFIG_HOME.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return fs::path(config) / "user-dirs.dirs";
    return home / ".config" / "user-dirs.dirs";
}

} // namespace

fs::path userDirsEntry(std::string_view text, std::string_view key, const fs::path& home) {
    fs::path found;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '=')
            continue;
        const std::optional<std::string> value = unquoted(line.substr(key.size() + 1));
        if (!value)
            continue;
        const std::string_view path = *value;
        if (path.starts_with(kHomeVariable) &&
            (path.size() == kHomeVariable.size() || path[kHomeVariable.size()] == '/')) {
            if (home.empty())
                continue;
            const std::string_view rest = path.substr(kHomeVariable.size());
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
    std::ifstream file(userDirsFile(home));
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const fs::path named = userDirsEntry(text, "XDG_DESKTOP_DIR", home);
    return named.empty() ? home / "Desktop" : named;
}
