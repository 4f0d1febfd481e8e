/*
 * Reads C++ as text, with pattern searches instead of a parser. The base is a pair of copies of
 * the same length: `code`, with comments blanked, and `shape`, with the insides of literals
 * blanked too. Brackets, words and separators are looked for in `shape`, and text that must keep
 * its literals is then cut from `code` at the same offsets, so nothing may change the length of
 * one copy alone. readSources makes both copies for each file, while the functions that take a
 * plain string, such as callsIn, make their own `shape`. The body text found through functionsOf
 * can be handed on to callsIn, caseLabelsIn or stringLiterals.
 */
#include "CodeText.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The cast is needed because std::isalnum is undefined for negative values, which bytes above 127
// give where char is signed.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Words that can stand right before a parenthesis without naming a call. calledName turns them
// away, so `if (x) {` becomes neither a function in functionsOf nor a call in callsIn.
const std::set<std::string>& keywords() {
    static const std::set<std::string> words = {"if",     "for",      "while",   "switch",   "catch",         "return",
                                                "sizeof", "decltype", "alignof", "noexcept", "static_assert", "case",
                                                "new",    "delete",   "throw",   "operator", "defined"};
    return words;
}

// The position of the bracket that pairs with the one at `at`: forward from an opening bracket,
// backward from a closing one, in code whose literals are blanked.
size_t matching(const std::string& shape, size_t at) {
    // The two strings run in parallel: a bracket and its partner share an index. `at` must stand
    // on one of these six characters, or the lookup below has no valid index.
    static const std::string opening = "({[", closing = ")}]";
    const bool forward = opening.find(shape[at]) != std::string::npos;
    const char self = shape[at];
    const char pair = forward ? closing[opening.find(self)] : opening[closing.find(self)];
    int depth = 0;
    // Only brackets of the starting one's kind are counted, and the starting one itself brings the
    // depth to 1. In "(a(b))" from position 0 the depth goes 1, 2 at position 2, 1 at 4 and 0 at
    // 5, so 5 is returned. An unpaired bracket gives npos, which callers test for.
    for (size_t i = at; i < shape.size(); forward ? ++i : --i) {
        if (shape[i] == self)
            ++depth;
        else if (shape[i] == pair && --depth == 0)
            return i;
        // The index is unsigned, so a step back from 0 would wrap round to a huge number.
        if (!forward && i == 0)
            break;
    }
    return std::string::npos;
}

// Takes and returns an exclusive end, so 0 means that nothing but white space stands before it.
size_t skipSpaceBack(const std::string& shape, size_t end) {
    while (end > 0 && std::isspace(static_cast<unsigned char>(shape[end - 1])))
        --end;
    return end;
}

// The word ending at `end` (exclusive), with :: and ~ inside it.
std::string wordBefore(const std::string& shape, size_t end) {
    // The result is empty when the character before `end` belongs to no word, as with the `]` of a
    // lambda before its parameter list. That empty name is what later drops lambdas.
    size_t begin = end;
    while (begin > 0 && (isWordChar(shape[begin - 1]) || shape[begin - 1] == ':' || shape[begin - 1] == '~'))
        --begin;
    return shape.substr(begin, end - begin);
}

// The parts of code[begin, end) between the separators that stand outside brackets; `shape` is the
// code with its literals blanked, so that a separator inside a string does not count.
// The name a declaration declares: its last word ("const TView* view" → view).
std::string declaredName(const std::string& declaration) {
    // Trailing spaces and symbols are passed over first. A parameter without a name therefore
    // yields the last word of its type: "const TView*" gives "TView".
    size_t end = declaration.size();
    while (end > 0 && !isWordChar(declaration[end - 1]))
        --end;
    size_t begin = end;
    while (begin > 0 && isWordChar(declaration[begin - 1]))
        --begin;
    return declaration.substr(begin, end - begin);
}

// The name a call or definition stands for ("a::b" → "b"); empty for a keyword or a number.
std::string calledName(const std::string& word) {
    // For "a::b" the last colon is at 2, so the name starts at 3. Without a colon the whole word
    // is taken. The empty test has to come first, as name[0] is read after it.
    const std::string name = word.substr(word.rfind(':') == std::string::npos ? 0 : word.rfind(':') + 1);
    if (name.empty() || keywords().count(name) || std::isdigit(static_cast<unsigned char>(name[0])))
        return {};
    return name;
}

// `code` and `shape` must have the same offsets. Separators are found in `shape` and the parts are
// cut from `code`, trimmed, with their strings intact. Only round, square and curly brackets nest.
std::vector<std::string> splitTopLevel(const std::string& code, const std::string& shape, size_t begin, size_t end,
                                       char separator) {
    std::vector<std::string> parts;
    int depth = 0;
    size_t start = begin;
    for (size_t i = begin; i < end; ++i) {
        const char c = shape[i];
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}')
            --depth;
        else if (c == separator && depth == 0) {
            parts.push_back(trimmed(code.substr(start, i - start)));
            start = i + 1;
        }
    }
    std::string last = trimmed(code.substr(start, end - start));
    // Empty parts are kept once there is a separator, so that positions hold: "a,,b" gives three
    // parts with an empty one in the middle. Text that is blank throughout gives no parts, which
    // is how `f()` comes to have zero arguments.
    if (!last.empty() || !parts.empty())
        parts.push_back(std::move(last));
    return parts;
}

std::vector<std::string> splitTopLevel(const std::string& code, char separator) {
    return splitTopLevel(code, blankComments(code, true), 0, code.size(), separator);
}

} // namespace

std::vector<tClassRange> classRanges(const tSourceFile& file) {
    static const std::regex head(R"(^(?:class|struct)\s+(\w+)(?:\s+final)?\s*(:[^{;()]*)?\{$)");
    std::vector<size_t> starts = wordPositions(file.shape, "class");
    const std::vector<size_t> structs = wordPositions(file.shape, "struct");
    starts.insert(starts.end(), structs.begin(), structs.end());
    std::vector<tClassRange> ranges;
    for (const size_t start : starts) {
        // Only the head up to its brace is matched, which keeps the expression off the whole file.
        const size_t stop = file.shape.find_first_of("{;()", start);
        // A head that stops at a semicolon or parenthesis is a forward declaration, a variable or
        // a parameter, and has no body to record.
        if (stop == std::string::npos || file.shape[stop] != '{')
            continue;
        const std::string text = file.shape.substr(start, stop + 1 - start);
        std::smatch match;
        if (!std::regex_match(text, match, head))
            continue;
        tClassRange range;
        range.name = match[1].str();
        range.begin = stop;
        range.end = matching(file.shape, range.begin);
        // The group holds the base list with its leading colon, which substr(1) drops. Each base
        // then loses its access words and whatever follows a `<`, and last its qualifiers: "public
        // ns::CBase<T>" ends as "CBase". A class without bases gives an empty list.
        for (std::string base : splitTopLevel(match[2].str().empty() ? "" : match[2].str().substr(1), ',')) {
            static const std::regex access(R"(\b(public|protected|private|virtual)\b|<.*)");
            base = std::regex_replace(base, access, "");
            if (const std::string name = trimmed(base); !name.empty())
                range.bases.insert(name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1));
        }
        // A body whose brace never closes is dropped, so users of a range can take `end` as a real
        // position.
        if (range.end != std::string::npos)
            ranges.push_back(range);
    }
    return ranges;
}

std::string readWholeFile(const fs::path& file) {
    // Binary mode keeps the bytes as they are, carriage returns included. A file that cannot be
    // opened reads as an empty string, with no error raised.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<size_t> wordPositions(const std::string& code, const std::string& word) {
    std::vector<size_t> positions;
    // Both neighbours must be non-word characters or the edge of the text. In "lowercase case_x
    // case" the word "case" is found only at 17. Positions come out in ascending order.
    for (size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1))
        if ((at == 0 || !isWordChar(code[at - 1])) &&
            (at + word.size() >= code.size() || !isWordChar(code[at + word.size()])))
            positions.push_back(at);
    return positions;
}

std::string trimmed(const std::string& text) {
    // The early return for blank text also guarantees that the search for the last character below
    // finds one.
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

std::string blankComments(const std::string& text, bool literalsToo) {
    // The scan reads `text` and writes to `out`, so what is already blanked never affects how the
    // rest is read. Characters are overwritten, never removed, which keeps every offset valid in
    // both copies.
    std::string out = text;
    size_t i = 0;
    // The range is half open and cut off at the end of the text, so callers may pass a `to` beyond
    // it.
    const auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n')
                out[k] = ' ';
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // The line break itself is left for the next round, as it is not part of the comment.
            const size_t end = text.find('\n', i);
            blank(i, end == std::string::npos ? text.size() : end);
            i = end == std::string::npos ? text.size() : end;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? text.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' && (i == 0 || !isWordChar(text[i - 1]))) {
            // Raw strings come before ordinary ones because a backslash or a quote inside them has
            // no special meaning. The closing mark is rebuilt from the opening one: R"x( ends at
            // )x". Only the text between the parentheses is blanked, so that pair stays balanced
            // for `matching`.
            const size_t open = text.find('(', i + 2);
            const std::string delimiter = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const size_t end = text.find(delimiter, open);
            const size_t stop = end == std::string::npos ? text.size() : end + delimiter.size();
            if (literalsToo)
                blank(open + 1, stop - delimiter.size());
            i = stop;
        } else if (c == '"' ||
                   (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])) &&
                                   i + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))))) {
            // An apostrophe between two hexadecimal digits, as in 1'000, is a digit separator and
            // does not get here. A backslash skips the character after it, so an escaped quote
            // does not end the literal. Stopping at a line break keeps a lone quote from
            // swallowing the lines below.
            size_t k = i + 1;
            while (k < text.size() && text[k] != c && text[k] != '\n')
                k += text[k] == '\\' ? 2 : 1;
            // The quotes themselves stay, and stringLiterals relies on them to find where each
            // literal begins and ends.
            if (literalsToo)
                blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<tSourceFile> readSources(const fs::path& root, const std::vector<std::string>& folders) {
    std::vector<tSourceFile> files;
    for (const std::string& folder : folders) {
        // A folder that does not exist is passed over, where the iterator below would throw.
        if (!fs::is_directory(root / folder))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp"))
                continue;
            const std::string text = readWholeFile(path);
            tSourceFile file;
            // The generic form has forward slashes on every platform, so paths can be compared
            // with prefixes such as "src/platform/".
            file.path = fs::relative(path, root).generic_string();
            file.code = blankComments(text);
            file.shape = blankComments(text, true);
            // This searches `code`, because `shape` has the file name blanked, and includes that
            // were commented out are already gone. The searched text is 10 characters long, so the
            // name begins at `at + 10`.
            for (size_t at = file.code.find("#include \""); at != std::string::npos;
                 at = file.code.find("#include \"", at + 1)) {
                const size_t open = at + 10;
                file.includes.push_back(file.code.substr(open, file.code.find('"', open) - open));
            }
            files.push_back(std::move(file));
        }
    }
    // Directory iteration has no specified order. Sorting makes results repeatable, including
    // which definition dataMembers keeps when a name occurs twice.
    std::sort(files.begin(), files.end(), [](const tSourceFile& a, const tSourceFile& b) { return a.path < b.path; });
    return files;
}

// Works backward from each opening brace: over trailing words such as `const`, to a closing
// parenthesis, to its partner and to the name before that. Whatever breaks this chain is not
// recorded.
std::vector<tFunction> functionsOf(const tSourceFile& file) {
    static const std::set<std::string> trailing = {"const", "override", "noexcept", "final", "mutable"};
    const std::string& shape = file.shape;
    const std::vector<tClassRange> classes = classRanges(file);
    std::vector<size_t> lineStarts = {0};
    for (size_t at = shape.find('\n'); at != std::string::npos; at = shape.find('\n', at + 1))
        lineStarts.push_back(at + 1);
    std::vector<tFunction> functions;
    for (size_t open = shape.find('{'); open != std::string::npos; open = shape.find('{', open + 1)) {
        size_t end = skipSpaceBack(shape, open);
        // Each round takes off one trailing word. At the closing parenthesis wordBefore returns an
        // empty string, which is not in the set, and the loop ends.
        for (std::string word = wordBefore(shape, end); trailing.count(word); word = wordBefore(shape, end))
            end = skipSpaceBack(shape, end - word.size());
        // Braces of classes, namespaces and `= {` initialisers fall out here, as no parenthesis
        // stands before them.
        if (end == 0 || shape[end - 1] != ')')
            continue;
        const size_t parenOpen = matching(shape, end - 1);
        if (parenOpen == std::string::npos)
            continue;
        const std::string name = wordBefore(shape, skipSpaceBack(shape, parenOpen));
        const std::string last = calledName(name);
        if (last.empty())
            continue;
        const size_t close = matching(shape, open);
        if (close == std::string::npos)
            continue;
        tFunction function;
        // The result points into the caller's tSourceFile, and body() reads through that pointer.
        // The file must outlive the functions and stay where it is in memory, so a vector of files
        // must not grow or be sorted afterwards.
        function.file = &file;
        function.name = last;
        const size_t colons = name.rfind("::");
        if (colons != std::string::npos) {
            // For "ns::C::f" the owner is "ns::C" and the class name "C", the same unqualified
            // form that classRanges gives.
            const std::string owner = name.substr(0, colons);
            function.className = owner.substr(owner.rfind(':') == std::string::npos ? 0 : owner.rfind(':') + 1);
        } else {
            for (const tClassRange& range : classes)
                if (range.begin < open && open < range.end)
                    function.className = range.name; // the innermost comes last
        }
        // `end - 1` is the closing parenthesis, so the length leaves out both brackets. The text
        // comes from `code`, which keeps default values that are strings.
        function.parameters = file.code.substr(parenOpen + 1, end - 1 - parenOpen - 1);
        function.bodyBegin = open + 1;
        function.bodyEnd = close;
        function.line = int(std::upper_bound(lineStarts.begin(), lineStarts.end(), open) - lineStarts.begin());
        functions.push_back(function);
    }
    return functions;
}

std::map<std::string, std::set<std::string>> classBases(const std::vector<tSourceFile>& files) {
    std::map<std::string, std::set<std::string>> bases;
    // Classes are told apart by unqualified name alone, so the bases of equal names in different
    // files are merged. A class without bases still gets an entry, with an empty set.
    for (const tSourceFile& file : files)
        for (const tClassRange& range : classRanges(file))
            bases[range.name].insert(range.bases.begin(), range.bases.end());
    return bases;
}

std::map<std::string, std::vector<std::string>> dataMembers(const std::vector<tSourceFile>& files) {
    std::map<std::string, std::vector<std::string>> members;
    for (const tSourceFile& file : files)
        for (const tClassRange& range : classRanges(file)) {
            std::vector<std::string>& names = members[range.name];
            // A later definition of the same name replaces the earlier one. Appending would shift
            // the positions, which are matched by index with the elements of a brace initialiser.
            names.clear();
            int depth = 0;
            size_t start = range.begin + 1;
            for (size_t i = range.begin + 1; i < range.end; ++i) {
                const char c = file.shape[i];
                // Each comparison counts as 0 or 1, so the depth rises on an opening bracket and
                // falls on a closing one. A `}` that brings it back to 0 closes something nested
                // directly in the class.
                depth += (c == '{' || c == '(') - (c == '}' || c == ')');
                if (depth != 0 || (c != ';' && c != '}'))
                    continue;
                // A statement at the class's own level: a member when it declares no function.
                static const std::regex access(R"(\b(public|protected|private)\s*:)");
                std::string statement = std::regex_replace(file.shape.substr(start, i - start), access, "");
                start = i + 1;
                // Text that ends at a `}` is dropped, so inline functions and nested types leave
                // no names. A parenthesis marks the declaration of a function. `start` has already
                // moved on, so the next statement begins clean.
                if (c == '}' || statement.find('(') != std::string::npos)
                    statement.clear();
                // The default value is cut off before the name is taken: "size_t begin = 0"
                // becomes "size_t begin" and gives "begin".
                statement = trimmed(statement.substr(0, statement.find_first_of("={")));
                if (statement.empty() || wordPositions(statement, "using").size() ||
                    wordPositions(statement, "static").size())
                    continue;
                // A lone word declares nothing (a macro, a stray name).
                if (const std::string name = declaredName(statement); name != statement)
                    names.push_back(name);
            }
        }
    return members;
}

std::vector<std::vector<std::string>> braceInitialisers(const std::string& code, const std::string& type) {
    const std::string shape = blankComments(code, true);
    std::vector<std::vector<std::string>> initialisers;
    for (const size_t at : wordPositions(shape, type)) {
        // Only spaces may stand between the type and its brace, so `Type x{1}` is not counted. A
        // mention of the type inside a string is blank in `shape` and never found.
        const size_t brace = shape.find_first_not_of(' ', at + type.size());
        if (brace == std::string::npos || shape[brace] != '{')
            continue;
        const size_t close = matching(shape, brace);
        if (close != std::string::npos)
            initialisers.push_back(splitTopLevel(code, shape, brace + 1, close, ','));
    }
    return initialisers;
}

std::vector<tCall> callsIn(const std::string& code) {
    const std::string shape = blankComments(code, true);
    std::vector<tCall> calls;
    // The search goes on right after the opening parenthesis, not after the closing one, so nested
    // calls are found too: `f(g(1))` gives f with "g(1)", then g with "1".
    for (size_t open = shape.find('('); open != std::string::npos; open = shape.find('(', open + 1)) {
        const std::string name = calledName(wordBefore(shape, skipSpaceBack(shape, open)));
        if (name.empty())
            continue;
        const size_t close = matching(shape, open);
        if (close == std::string::npos)
            continue;
        // The recorded position is that of the opening parenthesis, so the text before it still
        // includes the call's name.
        calls.push_back({name, splitTopLevel(code, shape, open + 1, close, ','), open});
    }
    return calls;
}

std::vector<tCaseLabel> caseLabelsIn(const std::string& code) {
    const std::string shape = blankComments(code, true);
    std::vector<std::pair<size_t, bool>> keywords; // position, whether a switch
    for (const size_t at : wordPositions(shape, "switch"))
        keywords.emplace_back(at, true);
    for (const size_t at : wordPositions(shape, "case"))
        keywords.emplace_back(at, false);
    // Sorting by position puts each switch ahead of its own cases, so it is already in `switches`
    // when they look for it.
    std::sort(keywords.begin(), keywords.end());
    struct tSwitch {
        std::string subject;
        size_t begin, end;
    };
    std::vector<tSwitch> switches;
    std::vector<tCaseLabel> labels;
    for (const auto& [at, isSwitch] : keywords) {
        if (isSwitch) {
            // A failed step hands npos on to the next one, so the single test on `brace` covers
            // all three.
            const size_t open = shape.find('(', at);
            const size_t close = open == std::string::npos ? open : matching(shape, open);
            const size_t brace = close == std::string::npos ? close : shape.find('{', close);
            if (brace == std::string::npos)
                continue;
            switches.push_back({trimmed(code.substr(open + 1, close - open - 1)), brace, matching(shape, brace)});
            continue;
        }
        // Starts after the four letters of "case" and steps over `::` as a pair. In "case a::b:"
        // it jumps from 6 to 8 and stops at the colon at 9, which gives "a::b". Using `shape`
        // keeps a colon in a character literal from ending the label.
        size_t colon = at + 4;
        while (colon < shape.size() && (shape[colon] != ':' || (colon + 1 < shape.size() && shape[colon + 1] == ':')))
            colon += shape[colon] == ':' ? 2 : 1;
        tCaseLabel label{trimmed(code.substr(at + 4, colon - at - 4)), {}};
        // Of the switches whose braces enclose the label, the one that begins last is the
        // innermost. A nested switch that has already closed fails the test on `end`, so later
        // cases go back to the outer one.
        size_t innermost = std::string::npos;
        for (const tSwitch& candidate : switches)
            if (candidate.begin < at && at < candidate.end &&
                (innermost == std::string::npos || candidate.begin > innermost)) {
                innermost = candidate.begin;
                label.subject = candidate.subject;
            }
        labels.push_back(label);
    }
    return labels;
}

std::vector<std::string> parameterNames(const std::string& parameters) {
    std::vector<std::string> names;
    // There is one entry per parameter, so an index here matches the position of an argument in a
    // call. Default values are cut off first, or "int a = b" would be named b.
    for (std::string parameter : splitTopLevel(parameters, ',')) {
        names.push_back(declaredName(parameter.substr(0, parameter.find('='))));
    }
    return names;
}

std::vector<std::string> stringLiterals(const std::string& code) {
    std::vector<std::string> literals;
    const std::string shape = blankComments(code, true);
    // Escaped quotes are blank in `shape`, so the next quote found is the one that closes the
    // literal. The text itself is read from `code`.
    for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] != '"' || (i > 0 && shape[i - 1] == '\''))
            continue;
        const size_t end = shape.find('"', i + 1);
        if (end == std::string::npos)
            break;
        std::string text;
        // A backslash before a quote is left out and the quote kept, while `\n` stays as its two
        // characters.
        for (size_t k = i + 1; k < end; ++k)
            if (!(code[k] == '\\' && k + 1 < end && (code[k + 1] == '"' || code[k + 1] == '\\')))
                text += code[k];
        literals.push_back(text);
        // Continuing from the closing quote keeps it from being taken as the start of another
        // literal.
        i = end;
    }
    return literals;
}
