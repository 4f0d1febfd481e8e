#pragma once
// The named integer constants of the sources (enumerators, constexpr and const definitions) and the
// value of an expression over them, looked up the way the compiler would find a name from a
// file: its own definitions first, then those of the headers it includes, then a name that
// means one value everywhere.

#include "CodeText.h"

#include <optional>

class CNamedConstants {
public:
    explicit CNamedConstants(const std::vector<tSourceFile>& files);

    // The value of `expression` as written in `file`: integers, character constants ('abcd'),
    // fourCC("abcd"), names, casts, parentheses, + - | and <<. None when any part is unknown.
    std::optional<long long> evaluate(const std::string& expression, const std::string& file) const;

    // The element expressions of a constant array (`kCommands[] = {a, b + 1}`), with the file that
    // defines it; empty when there is no such array.
    std::pair<std::vector<std::string>, std::string> arrayElements(const std::string& name) const;

private:
    struct tDefinition {
        std::string file;
        std::string expression;
    };

    std::optional<long long> lookUp(const std::string& name, const std::string& file, int depth) const;
    std::optional<long long> lookUpUncached(const std::vector<tDefinition>& definitions, const std::string& file,
                                            int depth) const;
    std::optional<long long> evaluate(const std::string& expression, const std::string& file, int depth) const;
    const std::set<std::string>& reachableHeaders(const std::string& file) const;

    std::map<std::string, std::vector<tDefinition>> fDefinitions; // by name
    std::map<std::string, std::pair<std::vector<std::string>, std::string>> fArrays;
    std::map<std::string, std::vector<std::string>> fIncludes; // file → the project files it includes
    mutable std::map<std::string, std::set<std::string>> fReachable;
    mutable std::map<std::pair<std::string, std::string>, std::optional<long long>> fLookedUp; // (name, file)
};

// A four-character code of printable characters, as views are named ('ok  ', 'pop1').
bool isFourCharCode(long long value);
std::string fourCharText(long long value);
