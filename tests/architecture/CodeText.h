#pragma once
// C++ source read as text, enough to follow command numbers without compiling: comments taken
// out (strings kept), function definitions with their class, parameters and body, the classes'
// bases, the calls of a function and the switch each case label belongs to.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

struct tSourceFile {
    std::string path;                  // relative to the project root, e.g. "src/app/CommandDispatch.cpp"
    std::string code;                  // comments blanked, line breaks and strings kept
    std::string shape;                 // the code with the insides of string and character literals blanked too
    std::vector<std::string> includes; // quoted includes as written
};

struct tFunction {
    const tSourceFile* file = nullptr;
    std::string className; // empty for a free function
    std::string name;
    std::string parameters; // the text between the parentheses
    size_t bodyBegin = 0;   // just after the opening brace, in file->code
    size_t bodyEnd = 0;     // at the closing brace
    int line = 0;

    std::string body() const { return file->code.substr(bodyBegin, bodyEnd - bodyBegin); }
    std::string qualifiedName() const { return className.empty() ? name : className + "::" + name; }
};

// A call `name(arguments)` inside some code; the arguments split at their top-level commas.
struct tCall {
    std::string name;
    std::vector<std::string> arguments;
    size_t at = 0;
};

// A `case` label with the subject of the switch it belongs to (empty when none was found).
struct tCaseLabel {
    std::string label;
    std::string subject;
};

// A class or struct definition: its name, its body from the opening to the closing brace (in
// the file's shape) and the last names of its bases.
struct tClassRange {
    std::string name;
    size_t begin = 0;
    size_t end = 0;
    std::set<std::string> bases;
};

// Comments become spaces (line breaks stay, so positions keep their lines); string and character
// literals are kept as written, or blanked inside their quotes when `literalsToo`.
std::string blankComments(const std::string& text, bool literalsToo = false);

std::string readWholeFile(const std::filesystem::path& file);

// Reads every .h and .cpp below the given folders of the project root.
std::vector<tSourceFile> readSources(const std::filesystem::path& root, const std::vector<std::string>& folders);

// The class and struct definitions of a file, nested ones too.
std::vector<tClassRange> classRanges(const tSourceFile& file);

// The function definitions of a file (lambdas and control statements are not functions).
std::vector<tFunction> functionsOf(const tSourceFile& file);

// Class name → the base classes named in its definitions, over all files.
std::map<std::string, std::set<std::string>> classBases(const std::vector<tSourceFile>& files);

// Struct or class name → its data members in declaration order, over all files.
std::map<std::string, std::vector<std::string>> dataMembers(const std::vector<tSourceFile>& files);

// The brace initialisers `Type{a, b}` of a type in `code`, each with its elements.
std::vector<std::vector<std::string>> braceInitialisers(const std::string& code, const std::string& type);

// Calls in `code`, each with its arguments (a call's name is its last identifier: `a->b(x)` is b).
std::vector<tCall> callsIn(const std::string& code);

std::vector<tCaseLabel> caseLabelsIn(const std::string& code);

// The parameter names of a parameter list, in order ("long command, TView* view" → command, view).
std::vector<std::string> parameterNames(const std::string& parameters);

// The text of string literals in `code`, unescaped only as far as \" and \\.
std::vector<std::string> stringLiterals(const std::string& code);

// Where `word` stands as a whole word in `code`.
std::vector<size_t> wordPositions(const std::string& code, const std::string& word);

std::string trimmed(const std::string& text);
