/*
 * Collects named integer constants, enumerators and brace-initialised arrays from source texts,
 * and works out the value of an expression that uses them. The constructor keeps each definition
 * only as text together with its file; nothing is calculated until a value is asked for.
 * Evaluation then splits the text into tokens, parses them, and calls back into the name lookup
 * for each constant met, which evaluates that constant's own text in turn. An empty result means
 * unknown and spreads through the whole expression. Lookups and reachable headers are cached by
 * const methods, so the set of definitions has to be complete before the first question.
 */
#include "NamedConstants.h"

#include <cctype>
#include <functional>

namespace {

// Ends definitions that lead back to themselves, such as A = B with B = A: names are followed at
// depths 0 to 24, and the next one counts as unknown.
constexpr int kDepthLimit = 24;

// Character literals count as numbers, with their value in number_. A text token holds its
// characters without the quotes, and a default-made token marks the end.
struct tToken {
    enum Kind { number, name, text, punctuation, end } kind = end;
    std::string value;
    long long number_ = 0;
};

// Expects the literal with its quotes, which the loop bounds leave out. Characters are packed with
// the first one highest, so 'AB' gives 0x41 << 8 | 0x42 = 0x4142.
long long characterValue(const std::string& quoted) {
    long long value = 0;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(quoted[i]);
        if (c == '\\' && i + 2 < quoted.size()) {
            const char escaped = quoted[++i];
            if (escaped == 'x') {
                size_t digits = 0;
                c = static_cast<unsigned char>(std::stoi(quoted.substr(i + 1), &digits, 16));
                i += digits;
            } else if (std::isdigit(static_cast<unsigned char>(escaped))) {
                size_t digits = 0;
                c = static_cast<unsigned char>(std::stoi(quoted.substr(i), &digits, 8));
                // Here i already stands on the first digit, while after \x it stands on the x. One
                // step less leaves it on the last digit, and the loop's own step moves past it.
                i += digits - 1;
            } else {
                c = escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped == 't' ? '\t' : escaped;
            }
        }
        value = (value << 8) | c;
    }
    return value;
}

std::vector<tToken> tokenize(const std::string& text) {
    std::vector<tToken> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (std::isdigit(c)) {
            size_t used = 0;
            // Base 0 lets the prefix choose: 0x10 is 16, 010 is 8 and 10 is 10. A literal such as
            // 1.5 falls into 1, a dot and 5, which whole() rejects as left over.
            tToken token{tToken::number, {}, std::stoll(text.substr(i), &used, 0)};
            i += used;
            // A suffix left in place would become a name token of its own and make 16UL unknown.
            while (i < text.size() && (text[i] == 'u' || text[i] == 'U' || text[i] == 'l' || text[i] == 'L'))
                ++i;
            tokens.push_back(token);
        } else if (c == '\'' || c == '"') {
            size_t k = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal.
            while (k < text.size() && text[k] != char(c))
                k += text[k] == '\\' ? 2 : 1;
            const std::string quoted = text.substr(i, k + 1 - i);
            if (c == '\'')
                tokens.push_back({tToken::number, quoted, characterValue(quoted)});
            else
                tokens.push_back({tToken::text, quoted.substr(1, quoted.size() - 2)});
            i = k + 1;
        } else if (std::isalpha(c) || c == '_' || c == ':') {
            size_t k = i;
            while (k < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_' || text[k] == ':'))
                ++k;
            std::string word = text.substr(i, k - i);
            // Only the part after the last colon stays, because definitions are stored under their
            // plain names: vorn::kSize is looked up as kSize.
            tokens.push_back(
                {tToken::name, word.substr(word.rfind(':') == std::string::npos ? 0 : word.rfind(':') + 1)});
            i = k;
        } else if (text.compare(i, 2, "<<") == 0) {
            // The shift is one token, so that a single < remains free to open the type of a
            // static_cast.
            tokens.push_back({tToken::punctuation, "<<"});
            i += 2;
        } else {
            tokens.push_back({tToken::punctuation, std::string(1, char(c))});
            ++i;
        }
    }
    // whole() recognises by this token that the expression was used up, and primary() returns on
    // it without advancing.
    tokens.push_back({});
    return tokens;
}

// A small recursive descent over the tokens; any part it does not know makes the whole unknown.
class CExpression {
public:
    using LookUp = std::function<std::optional<long long>(const std::string&)>;
    CExpression(std::vector<tToken> tokens, LookUp lookUp) : fTokens(std::move(tokens)), fLookUp(std::move(lookUp)) {}

    // A value counts only when no token is left over: 3 * 4 parses as 3, stops at the star and is
    // therefore unknown, not 3.
    std::optional<long long> whole() {
        std::optional<long long> value = orExpression();
        return fTokens[fAt].kind == tToken::end ? value : std::nullopt;
    }

private:
    const tToken& peek() const { return fTokens[fAt]; }
    // Advances only on a match, so callers can try one punctuation after another at the same
    // place.
    bool accept(const std::string& punctuation) {
        if (peek().kind != tToken::punctuation || peek().value != punctuation)
            return false;
        ++fAt;
        return true;
    }
    static std::optional<long long> both(std::optional<long long> a, std::optional<long long> b,
                                         long long (*op)(long long, long long)) {
        return a && b ? std::optional<long long>(op(*a, *b)) : std::nullopt;
    }

    // The loosest operator comes first and each level calls the next tighter one, as in C++: 1 <<
    // 2 + 1 | 1 is read as (1 << (2 + 1)) | 1 = 9.
    std::optional<long long> orExpression() {
        std::optional<long long> value = shift();
        while (accept("|"))
            value = both(value, shift(), [](long long a, long long b) { return a | b; });
        return value;
    }
    std::optional<long long> shift() {
        std::optional<long long> value = sum();
        while (accept("<<"))
            value = both(value, sum(), [](long long a, long long b) { return a << b; });
        return value;
    }
    // The loop groups from the left: 10 - 3 - 2 is 5, where recursion on the right side would give
    // 9.
    std::optional<long long> sum() {
        std::optional<long long> value = unary();
        for (;;) {
            if (accept("+"))
                value = both(value, unary(), [](long long a, long long b) { return a + b; });
            else if (accept("-"))
                value = both(value, unary(), [](long long a, long long b) { return a - b; });
            else
                return value;
        }
    }
    std::optional<long long> unary() {
        if (accept("-")) {
            const std::optional<long long> value = unary();
            return value ? std::optional<long long>(-*value) : std::nullopt;
        }
        return primary();
    }
    std::optional<long long> primary() {
        const tToken token = peek();
        if (token.kind == tToken::end)
            return std::nullopt;
        ++fAt;
        if (token.kind == tToken::number)
            return token.number_;
        if (token.kind == tToken::punctuation && token.value == "(") {
            std::optional<long long> value = orExpression();
            return accept(")") ? value : std::nullopt;
        }
        if (token.kind != tToken::name)
            return std::nullopt;
        // The target type is skipped up to the first > and has no effect on the value.
        if (token.value == "static_cast" && accept("<")) {
            while (peek().kind != tToken::end && !accept(">"))
                ++fAt;
        }
        // A bracket after the name tells a call or conversion from a plain constant; only the
        // latter goes to the lookup.
        const bool call = accept("(");
        if (!call && !accept("{"))
            return token.value == "static_cast" ? std::nullopt : fLookUp(token.value);
        if (token.value == "fourCC") {
            const tToken text = peek();
            ++fAt;
            if (text.kind != tToken::text || text.value.size() != 4 || !accept(")"))
                return std::nullopt;
            // The quotes are put back because characterValue() leaves out the first and last
            // character: fourCC("ABCD") gives 0x41424344.
            return characterValue("'" + text.value + "'");
        }
        // A cast or a conversion to a named type: the value inside.
        std::optional<long long> value = orExpression();
        // The closing bracket must match the opening one. Nothing is narrowed, so uint8_t(300)
        // stays 300, and a second argument makes the call unknown because a comma stands where the
        // bracket should.
        return accept(call ? ")" : "}") ? value : std::nullopt;
    }

    std::vector<tToken> fTokens;
    LookUp fLookUp;
    size_t fAt = 0;
};

// Refuses text that was cut across a bracket. In f(const int a = 3) { g(); } the text up to the
// semicolon is "3) { g()", which falls below zero at once.
bool balanced(const std::string& text) {
    int depth = 0;
    for (char c : text) {
        depth += (c == '(' || c == '{') - (c == ')' || c == '}');
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

// The range check also drops negative values and those above 32 bits, whose upper bits the loop
// does not look at. The loop is still needed: 0x41007A7A lies in the range but holds a zero byte.
bool isFourCharCode(long long value) {
    if (value < 0x20202020 || value > 0x7E7E7E7E)
        return false;
    for (int shift = 0; shift < 32; shift += 8) {
        const long long c = (value >> shift) & 0xFF;
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// Undoes the packing of characterValue() for four plain characters: 0x41424344 becomes "ABCD".
std::string fourCharText(long long value) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char((value >> shift) & 0xFF);
    return text;
}

// Positions are searched in a file's shape and then used to cut its code, so both texts must keep
// the same offsets.
CNamedConstants::CNamedConstants(const std::vector<tSourceFile>& files) {
    // All paths are gathered first, so that an include also resolves to a file that comes later in
    // the list.
    std::set<std::string> known;
    for (const tSourceFile& file : files)
        known.insert(file.path);
    for (const tSourceFile& file : files) {
        // Without a slash rfind() gives npos, and adding 1 wraps it to 0, which leaves the folder
        // empty.
        const std::string folder = file.path.substr(0, file.path.rfind('/') + 1);
        for (const std::string& include : file.includes)
            for (const std::string& candidate : {"src/" + include, folder + include})
                if (known.count(candidate))
                    fIncludes[file.path].push_back(candidate);

        const std::string& shape = file.shape;
        for (const size_t at : wordPositions(shape, "enum")) {
            // Whichever of these comes first decides: a brace opens a list of enumerators, while a
            // semicolon or parenthesis means that enum is only declared or mentioned here.
            const size_t brace = shape.find_first_of("{;()", at);
            if (brace == std::string::npos || shape[brace] != '{')
                continue;
            const size_t open = brace + 1;
            const size_t close = shape.find('}', open);
            // Makes a first enumerator without a value "(-1) + 1", that is 0.
            std::string previous = "-1";
            size_t start = open;
            // Runs up to and including the closing brace, which ends the last enumerator as a
            // comma ends the others.
            for (size_t i = open; i <= close; ++i) {
                if (i < close && shape[i] != ',')
                    continue;
                const std::string entry = trimmed(file.code.substr(start, i - start));
                start = i + 1;
                if (entry.empty())
                    continue;
                const size_t equals = entry.find('=');
                const std::string name = trimmed(entry.substr(0, equals));
                // The parentheses keep the previous expression whole: after A = 1 | 2 the next is
                // (1 | 2) + 1 = 4, where 1 | 2 + 1 would give 3.
                const std::string expression =
                    equals == std::string::npos ? "(" + previous + ") + 1" : trimmed(entry.substr(equals + 1));
                fDefinitions[name].push_back({file.path, expression});
                previous = expression;
            }
        }
        for (size_t bracket = shape.find("[]"); bracket != std::string::npos; bracket = shape.find("[]", bracket + 2)) {
            // name[] = { elements }
            size_t nameEnd = bracket;
            while (nameEnd > 0 && shape[nameEnd - 1] == ' ')
                --nameEnd;
            size_t nameBegin = nameEnd;
            while (nameBegin > 0 &&
                   (std::isalnum(static_cast<unsigned char>(shape[nameBegin - 1])) || shape[nameBegin - 1] == '_'))
                --nameBegin;
            const size_t equals = shape.find_first_not_of(' ', bracket + 2);
            const size_t brace = equals == std::string::npos ? equals : shape.find_first_not_of(" \n", equals + 1);
            if (nameBegin == nameEnd || brace == std::string::npos || shape[equals] != '=' || shape[brace] != '{')
                continue;
            const size_t open = brace + 1;
            const size_t close = shape.find('}', open);
            const std::string body = file.code.substr(open, close - open);
            // With nested braces the first closing brace would end an inner element, not the
            // array, so such arrays are left out.
            if (close == std::string::npos || shape.substr(open, close - open).find('{') != std::string::npos)
                continue;
            // Dressed up as a call so that callsIn() splits the elements as it splits arguments.
            const std::vector<tCall> list = callsIn("list(" + body + ")");
            // Arrays are kept by name alone: a later one of the same name replaces the earlier.
            fArrays[shape.substr(nameBegin, nameEnd - nameBegin)] = {list.front().arguments, file.path};
        }
        std::vector<size_t> constants = wordPositions(shape, "const");
        const std::vector<size_t> constexprs = wordPositions(shape, "constexpr");
        constants.insert(constants.end(), constexprs.begin(), constexprs.end());
        for (const size_t at : constants) {
            const size_t semicolon = shape.find(';', at);
            if (semicolon == std::string::npos)
                continue;
            const std::string statement = shape.substr(at, semicolon - at);
            const size_t equals = statement.find('=');
            if (equals == std::string::npos || statement.compare(equals, 2, "==") == 0)
                continue;
            const std::string declarator = statement.substr(0, equals);
            // Parentheses point to a function or parameter, a comma to several names in one
            // declaration, and a square bracket to an array; none of them gives one name with one
            // value.
            if (declarator.find_first_of("(),[{") != std::string::npos)
                continue;
            const std::string expression = trimmed(file.code.substr(at + equals + 1, semicolon - at - equals - 1));
            if (!balanced(expression))
                continue;
            const std::string name = trimmed(declarator);
            // The name is the last word of the declarator, also when a * or & touches it: "const
            // long long kSize" gives kSize.
            const size_t nameBegin =
                name.find_last_of(" \t\n*&") == std::string::npos ? 0 : name.find_last_of(" \t\n*&") + 1;
            fDefinitions[name.substr(nameBegin)].push_back({file.path, expression});
        }
    }
}

// The file comes along so that the elements can be evaluated with the names seen from there. An
// unknown array gives an empty list and an empty path.
std::pair<std::vector<std::string>, std::string> CNamedConstants::arrayElements(const std::string& name) const {
    auto found = fArrays.find(name);
    return found == fArrays.end() ? std::pair<std::vector<std::string>, std::string>() : found->second;
}

const std::set<std::string>& CNamedConstants::reachableHeaders(const std::string& file) const {
    auto found = fReachable.find(file);
    if (found != fReachable.end())
        return found->second;
    std::set<std::string> reached;
    std::vector<std::string> waiting = {file};
    while (!waiting.empty()) {
        const std::string next = waiting.back();
        waiting.pop_back();
        auto includes = fIncludes.find(next);
        if (includes == fIncludes.end())
            continue;
        // Only a header not met before is queued, which ends the walk when headers include each
        // other.
        for (const std::string& header : includes->second)
            if (reached.insert(header).second)
                waiting.push_back(header);
    }
    return fReachable[file] = reached;
}

std::optional<long long> CNamedConstants::lookUp(const std::string& name, const std::string& file, int depth) const {
    auto found = fDefinitions.find(name);
    if (found == fDefinitions.end() || depth > kDepthLimit)
        return std::nullopt;
    // The file belongs to the key because the same name can have different values seen from
    // different files.
    const auto key = std::make_pair(name, file);
    if (auto known = fLookedUp.find(key); known != fLookedUp.end())
        return known->second;
    const std::optional<long long> value = lookUpUncached(found->second, file, depth);
    fLookedUp[key] = value;
    return value;
}

std::optional<long long> CNamedConstants::lookUpUncached(const std::vector<tDefinition>& definitions,
                                                         const std::string& file, int depth) const {
    const std::set<std::string>& headers = reachableHeaders(file);
    // The nearest definitions that give a value, and their value when they agree.
    for (int scope = 0; scope < 3; ++scope) {
        std::optional<long long> value;
        bool agreed = true;
        for (const tDefinition& definition : definitions) {
            const bool inScope = scope == 0   ? definition.file == file
                                 : scope == 1 ? headers.count(definition.file) != 0
                                              : true;
            if (!inScope)
                continue;
            // Evaluated from the defining file, so that the names inside mean what they mean
            // there. This is the one place where the depth grows.
            const std::optional<long long> candidate = evaluate(definition.expression, definition.file, depth + 1);
            if (!candidate)
                continue;
            // Two headers that both say 4 give 4; with 4 and 5 the name is unknown, and the wider
            // scope is not asked.
            agreed = agreed && (!value || *value == *candidate);
            value = candidate;
        }
        if (value)
            return agreed ? value : std::nullopt;
    }
    return std::nullopt;
}

std::optional<long long> CNamedConstants::evaluate(const std::string& expression, const std::string& file,
                                                   int depth) const {
    return CExpression(tokenize(expression), [&](const std::string& name) { return lookUp(name, file, depth); })
        .whole();
}

std::optional<long long> CNamedConstants::evaluate(const std::string& expression, const std::string& file) const {
    return evaluate(expression, file, 0);
}
