/*
 * Each set() records the variable's earlier state before changing it, and the destructor works
 * through those records to undo the changes.
 */
#pragma once
// Sets or clears environment variables for one test and puts them back afterwards.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Environment {
public:
    Environment() = default;
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment() {
        // Newest first, so the oldest state wins: a variable holding 1, set to 2 and then 3, goes
        // back to 2, then 1.
        for (auto saved = fSaved.rbegin(); saved != fSaved.rend(); ++saved) {
            if (saved->second)
                setenv(saved->first.c_str(), saved->second->c_str(), 1);
            else
                unsetenv(saved->first.c_str());
        }
    }
    void set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        // nullopt marks a variable that was unset, as distinct from empty.
        fSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> fSaved;
};
