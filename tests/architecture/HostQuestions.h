#pragma once
// The questions a model asks its host, read from the source: the `M…` interfaces of the models
// with their virtual methods, the station's classes that answer them (vorn-x's windows, its
// wiring and the photo station's own code), and the service slots (`vorn::Installed`).
//
// A station class leaves a method unanswered when it does not override it (the interface's
// default answers), or overrides it with nothing but a constant, an empty body or a forward to
// the same method of another object (the cancelling stand-in, mostly). A slot is unanswered when
// no program's code installs it. Each is fine only with its reason on the line before the
// override, the forward, the interface's default or the slot's definition, in the form
// `// Not a question: <why>.`

#include <filesystem>
#include <map>
#include <string>

struct tUnanswered {
    std::string where; // file:line of the override, default or slot
    std::string what;  // how it is left: "forwards to another object", "the interface's default", …
};

// Keyed "Class::Method" for a method and "slot gName" for a slot, over the project below `root`
// (its src/ and apps/ folders).
std::map<std::string, tUnanswered> readUnansweredQuestions(const std::filesystem::path& root);
