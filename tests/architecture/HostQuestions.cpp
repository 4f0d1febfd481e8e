#include "HostQuestions.h"

#include "CodeText.h"

#include <algorithm>
#include <deque>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Must open its comment line, and at least two characters of reason must follow on that same line,
// or reasonAbove() does not count it.
const std::string kReason = "// Not a question:";

// The station's own code: vorn-x's windows and wiring, the photo station and the programs.
bool isStationFile(const std::string& path) {
    // Tests for a leading match: rfind with position 0 can match nowhere but at the start. The
    // closing slashes keep a sibling such as src/application/ from passing as src/app/.
    for (const char* prefix : {"src/windows/", "src/wiring/", "src/app/", "apps/"})
        if (path.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// Leaves out just windows and wiring, so a file under src/app/ is both station code and model
// code: an interface declared there still counts as one.
bool isModelFile(const std::string& path) {
    return path.rfind("src/", 0) == 0 && path.rfind("src/windows/", 0) != 0 && path.rfind("src/wiring/", 0) != 0;
}

// An M followed by a capital, as in MQuestions; a word like Main fails on its second letter. Names
// ending in _AC are turned down even when they have that shape.
bool isHostInterfaceName(const std::string& name) {
    static const std::regex shape(R"(M[A-Z]\w*)");
    return std::regex_match(name, shape) && !(name.size() > 3 && name.compare(name.size() - 3, 3, "_AC") == 0);
}

// Ties offsets in the processed code to lines of the raw file, where the reason comments can still
// be read. This works as long as both have the same line breaks.
struct tFileText {
    // Points into the reader's fFiles, so that vector must not grow or be reordered once the texts
    // are built.
    const tSourceFile* file = nullptr;
    std::vector<std::string> rawLines; // as written, comments kept
    std::vector<size_t> lineStarts;    // in file->code

    int lineAt(size_t at) const {
        return int(std::upper_bound(lineStarts.begin(), lineStarts.end(), at) - lineStarts.begin());
    }
    // Whether the comment block just above the line (1-based) gives the reason. A declaration
    // whose type stands on a line of its own is looked at from that line.
    bool reasonAbove(int line) const {
        int above = line - 1;
        // Takes 1-based numbers, so callers must check for at least 1 before asking.
        const auto text = [this](int number) { return trimmed(rawLines[size_t(number - 1)]); };
        if (above >= 1 && !text(above).empty() && text(above).rfind("//", 0) != 0 &&
            std::string(";{}:").find(text(above).back()) == std::string::npos)
            --above;
        // Climbs while the lines are // comments, so the marker may stand on any line of the
        // block, with more comment text below it. A blank line or a line of code ends the block.
        for (; above >= 1 && text(above).rfind("//", 0) == 0; --above)
            if (text(above).rfind(kReason, 0) == 0 && trimmed(text(above).substr(kReason.size())).size() > 1)
                return true;
        return false;
    }
    std::string where(size_t at) const { return file->path + ":" + std::to_string(lineAt(at)); }
};

tFileText textOf(const fs::path& root, const tSourceFile& file) {
    tFileText text;
    text.file = &file;
    std::istringstream raw(readWholeFile(root / file.path));
    for (std::string line; std::getline(raw, line);)
        text.rawLines.push_back(line);
    // The text after a final line break has an entry in lineStarts, but getline gives no line for
    // it. The extra empty line keeps rawLines from being the shorter of the two.
    text.rawLines.emplace_back();
    text.lineStarts.push_back(0);
    for (size_t at = file.code.find('\n'); at != std::string::npos; at = file.code.find('\n', at + 1))
        text.lineStarts.push_back(at + 1);
    return text;
}

// The index of the bracket that closes the one at `open`, or npos when the text ends first. Only
// brackets of the same kind are counted, and an opener other than { or ( is treated as <, so
// callers must pass the position of a real opener.
size_t closingOf(const std::string& shape, size_t open) {
    const char opener = shape[open];
    const char closer = opener == '{' ? '}' : opener == '(' ? ')' : '>';
    int depth = 0;
    for (size_t at = open; at < shape.size(); ++at) {
        if (shape[at] == opener)
            ++depth;
        else if (shape[at] == closer && --depth == 0)
            return at;
    }
    return std::string::npos;
}

// A member declared in a class body, outside the bodies of its functions and nested classes.
struct tMember {
    std::string name;
    // First character that is not white space, so that its line is the one reasonAbove() has to
    // look above.
    size_t at = 0;         // where its declaration starts
    size_t nameAt = 0;     // where its name stands
    // Set when the word itself is written. An override declared without it stays false, which does
    // no harm because the flag is asked of interface members alone.
    bool isVirtual = false;
    bool pure = false;
    size_t bodyBegin = 0;  // just inside its inline body's brace; 0 when it has none
    size_t bodyEnd = 0;
};

// The members of a class that are functions, in declaration order.
std::vector<tMember> memberFunctions(const tSourceFile& file, const tClassRange& range) {
    // Walks the class body once, with `statement` holding the start of the declaration being read.
    // What is not a function is passed over by moving `statement` on; a function is recognised by
    // its first parenthesis, and the walk then jumps behind its end, so parameters and bodies are
    // not read as members.
    const std::string& shape = file.shape;
    std::vector<tMember> members;
    size_t statement = range.begin + 1;
    for (size_t at = range.begin + 1; at < range.end; ++at) {
        const char c = shape[at];
        if (c == ';' || c == '}') {
            statement = at + 1;
            continue;
        }
        // Both neighbours are looked at so that neither colon of a :: is taken for a label, which
        // would cut a qualified return type off its declaration.
        if (c == ':' && (at + 1 >= shape.size() || shape[at + 1] != ':') && (at == 0 || shape[at - 1] != ':')) {
            statement = at + 1; // an access label
            continue;
        }
        // A brace met before any parenthesis opens a nested type or a braced initialiser. It is
        // skipped whole, so the functions of a nested class are not credited to the outer one.
        if (c == '{') {
            const size_t close = closingOf(shape, at);
            if (close == std::string::npos)
                break;
            at = close;
            statement = at + 1;
            continue;
        }
        if (c != '(')
            continue;
        // The first parenthesis of a declaration: the function's name stands before it.
        size_t nameEnd = at;
        // Reads the name backwards from the parenthesis: white space first, then letters, digits
        // and underscores, and no further back than the start of the declaration.
        while (nameEnd > statement && std::isspace(static_cast<unsigned char>(shape[nameEnd - 1])))
            --nameEnd;
        size_t nameBegin = nameEnd;
        while (nameBegin > statement && (std::isalnum(static_cast<unsigned char>(shape[nameBegin - 1])) ||
                                         shape[nameBegin - 1] == '_'))
            --nameBegin;
        const size_t close = closingOf(shape, at);
        if (close == std::string::npos || close > range.end)
            break;
        // Passes over const, override or = 0 up to the semicolon or the brace of an inline body.
        // The text in between is the tail in which the pure mark is looked for.
        size_t end = close + 1;
        while (end < range.end && shape[end] != ';' && shape[end] != '{')
            ++end;
        tMember member;
        member.name = shape.substr(nameBegin, nameEnd - nameBegin);
        const std::string head = shape.substr(statement, at - statement);
        // `statement` begins right behind the previous semicolon, often still on that line.
        // Without skipping the white space, the member would be placed a line or more too high and
        // its reason comment missed.
        member.at = statement + (head.find_first_not_of(" \t\r\n") == std::string::npos
                                     ? 0
                                     : head.find_first_not_of(" \t\r\n"));
        member.nameAt = nameBegin;
        member.isVirtual = !wordPositions(head, "virtual").empty();
        const std::string tail = shape.substr(close + 1, end - close - 1);
        static const std::regex pure(R"(=\s*0\s*$)");
        member.pure = std::regex_search(tail, pure);
        // The name stops at the tilde, which is no name character, so a destructor would otherwise
        // have the name of its class.
        const bool destructor = nameBegin > statement && shape[nameBegin - 1] == '~';
        if (end < range.end && shape[end] == '{') {
            member.bodyBegin = end + 1;
            member.bodyEnd = closingOf(shape, end);
            at = member.bodyEnd;
        } else {
            at = end;
        }
        // The loop's own increment steps over the closing character, so the branch that normally
        // resets `statement` does not see it; it has to be moved on here.
        statement = at + 1;
        // Drops what cannot answer a question: constructors, destructors and operators. An
        // operator== leaves an empty name, since = is no name character, and operator() leaves the
        // word operator.
        if (!member.name.empty() && !destructor && member.name != range.name && member.name != "operator")
            members.push_back(member);
    }
    return members;
}

// One class body with the functions declared in it. Classes of the same name in different files
// each have their own entry.
struct tClass {
    const tSourceFile* file = nullptr;
    tClassRange range;
    std::vector<tMember> members;
};

// How a body answers: empty `how` when it does something of its own; for a forward, the
// expression of the object it is passed to.
struct tLeft {
    std::string how;
    // Filled for a forward and empty for the other outcomes; checkMethod() relies on this to know
    // when the target's type has to be looked up.
    std::string target;
};

// Judges a body by its text alone. An empty one does nothing; a single statement may be a constant
// or a forward; whatever fits neither comes back with an empty `how` and counts as a real answer.
tLeft leftAs(const std::string& method, std::string body) {
    body = trimmed(body);
    if (body.empty())
        return {"does nothing", {}};
    // More than one semicolon, or a brace, means more than a single plain statement, and such a
    // body is taken as doing something of its own.
    if (body.back() != ';' || std::count(body.begin(), body.end(), ';') != 1 || body.find('{') != std::string::npos)
        return {};
    std::string statement = trimmed(body.substr(0, body.size() - 1));
    // Looks at the character behind the word so that a statement starting with a name like
    // returnValue keeps its beginning.
    if (statement.rfind("return", 0) == 0 && (statement.size() == 6 || !std::isalnum(static_cast<unsigned char>(statement[6]))))
        statement = trimmed(statement.substr(6));
    // Matches the whole statement, so `-1` or `kNone` is a constant while `kNone + offset()` is
    // not. A qualified name such as an enumerator also counts.
    static const std::regex constant(
        R"(^(true|false|nullptr|std::nullopt|\{\}|-?\d+\w*|k[A-Z]\w*|\w+::\w+|'[^']*'|"[^"]*"|noErr|userCanceledErr)$)");
    if (std::regex_match(statement, constant))
        return {"answers a constant", {}};
    // A call of the same method on another object, as the whole statement.
    for (const char* arrow : {".", "->"})
        for (size_t at = statement.find(arrow); at != std::string::npos; at = statement.find(arrow, at + 1)) {
            // For method `ask` and statement `fOthers.ask(name)`, the dot is at 7, the name at 8
            // and the parenthesis at 11. That parenthesis closes on the last character, so it is a
            // forward with target `fOthers`. `fOthers.askAll(name)` fails because an A follows the
            // name, and `fOthers.ask(name) + 1` because something follows the call.
            const size_t name = statement.find_first_not_of(" \t\r\n", at + std::string(arrow).size());
            if (name == std::string::npos || statement.compare(name, method.size(), method) != 0)
                continue;
            const size_t open = statement.find_first_not_of(" \t\r\n", name + method.size());
            if (open != std::string::npos && statement[open] == '(' && closingOf(statement, open) == statement.size() - 1)
                return {"passes it on to another answer of the same question", trimmed(statement.substr(0, at))};
        }
    return {};
}

// Holds the parsed sources and the findings for one run. The classes and texts keep pointers to
// elements of fFiles, which is filled once in the constructor and not changed afterwards.
class CReader {
public:
    explicit CReader(const fs::path& root) : fRoot(root), fFiles(readSources(root, {"src", "apps"})) {
        for (const tSourceFile& file : fFiles) {
            fTexts.emplace(file.path, textOf(root, file));
            for (const tClassRange& range : classRanges(file))
                fClasses.emplace(range.name, tClass{&file, range, memberFunctions(file, range)});
            for (const tFunction& function : functionsOf(file))
                if (!function.className.empty())
                    fDefinitions.emplace(function.qualifiedName(), function);
        }
        readSlots();
    }

    // The station classes that answer in the end: those no other station class derives from (a
    // base's answers are looked at through them), headless answers and stand-ins left out.
    std::map<std::string, tUnanswered> findings() {
        // Collects base names from station files only, so a model class that derives from another
        // does not take its base off the list to be checked.
        std::set<std::string> derivedFrom;
        for (const auto& [name, c] : fClasses)
            if (isStationFile(c.file->path))
                derivedFrom.insert(c.range.bases.begin(), c.range.bases.end());
        for (const auto& [name, station] : fClasses)
            if (isStationFile(station.file->path) && !derivedFrom.count(name) &&
                name.find("Headless") == std::string::npos && !fStandIns.count(name))
                checkStationClass(station);
        return fFindings;
    }

private:
    const tFileText& text(const tSourceFile& file) const { return fTexts.at(file.path); }

    // Names are compared without their namespaces, so several classes may come back; a name not
    // found in the sources gives an empty list.
    std::vector<const tClass*> classesNamed(const std::string& name) const {
        std::vector<const tClass*> found;
        for (auto [it, end] = fClasses.equal_range(name); it != end; ++it)
            found.push_back(&it->second);
        return found;
    }

    // Takes both the place and the name: a class with an interface's name in a window file is
    // treated as an answering class instead.
    bool isInterface(const tClass& c) const { return isModelFile(c.file->path) && isHostInterfaceName(c.range.name); }

    // The slots: each defined slot installed by some program's code, or said to need none; the
    // stand-ins they name are no station's answers.
    void readSlots() {
        // "gName.install(" and "Install(gName, ": the name before the one and after the other.
        static const std::regex before(R"((g\w+)\s*\.\s*$)");
        static const std::regex after(R"(^\s*(?:\w+::)*(g\w+)\s*,)");
        std::set<std::string> installed;
        for (const tSourceFile& file : fFiles)
            for (const char* call : {"install", "Install"})
                for (const size_t at : wordPositions(file.code, call)) {
                    std::smatch match;
                    // Both spellings have seven letters, so the same offset leads to the
                    // parenthesis of either call.
                    const size_t open = file.code.find_first_not_of(" \t\r\n", at + 7);
                    if (open == std::string::npos || file.code[open] != '(')
                        continue;
                    // Up to 80 characters before the call and 120 behind the parenthesis are
                    // enough to find the slot's name. For `gThing.install(` the head ends in
                    // `gThing.`, and for `Install(gThing, ` the tail begins with `gThing,`; either
                    // way the name is group 1.
                    const std::string head = file.code.substr(at < 80 ? 0 : at - 80, at < 80 ? at : 80);
                    const std::string tail = file.code.substr(open + 1, 120);
                    if (std::regex_search(head, match, before) || std::regex_search(tail, match, after))
                        installed.insert(match[1].str());
                }
        for (const tSourceFile& file : fFiles) {
            // Slots are judged where they are defined, so declarations in headers are not looked
            // at.
            if (file.path.size() < 4 || file.path.compare(file.path.size() - 4, 4, ".cpp") != 0)
                continue;
            for (const size_t at : wordPositions(file.shape, "Installed")) {
                const size_t open = at + 9;
                if (open >= file.shape.size() || file.shape[open] != '<')
                    continue;
                const size_t close = closingOf(file.shape, open);
                if (close == std::string::npos)
                    continue;
                // Wants a name, perhaps a braced initialiser, and then the semicolon. A parameter
                // or a function returning the type does not end that way and is passed over. Group
                // 2 is the initialiser and is empty when there is none.
                static const std::regex definition(R"(^\s*(g\w+)\s*(\{[^;]*\}|)\s*;)");
                std::smatch match;
                const std::string after = file.shape.substr(close + 1, 200);
                if (!std::regex_search(after, match, definition))
                    continue;
                // On a file's first line rfind finds no break and gives npos; adding 1 wraps it to
                // 0, the right start.
                const size_t lineBegin = file.shape.rfind('\n', at) + 1;
                if (file.shape.substr(lineBegin, at - lineBegin).find("extern") != std::string::npos)
                    continue;
                const std::string name = match[1].str();
                // Reduces `const MThings*` to `MThings`, the form in which classes are indexed.
                // Without a closing star no type is recorded, and forwards through that slot's
                // get() stay unresolved.
                std::string pointee = trimmed(file.shape.substr(open + 1, close - open - 1));
                if (pointee.rfind("const ", 0) == 0)
                    pointee = trimmed(pointee.substr(6));
                if (!pointee.empty() && pointee.back() == '*')
                    fSlotTypes[name] = trimmed(pointee.substr(0, pointee.size() - 1));
                static const std::regex standIn(R"(&\s*(\w+))");
                const std::string initialiser = file.code.substr(close + 1 + size_t(match.position(2)), size_t(match.length(2)));
                for (std::sregex_iterator it(initialiser.begin(), initialiser.end(), standIn), end; it != end; ++it)
                    if (const std::string type = typeOfObject(file, (*it)[1].str()); !type.empty())
                        fStandIns.insert(type);
                if (!installed.count(name) && !text(file).reasonAbove(text(file).lineAt(lineBegin)))
                    fFindings["slot " + name] = {text(file).where(lineBegin), "installed by no program"};
            }
        }
    }

    // The type an object of the file is defined with ("TQuiet gQuiet;" → TQuiet).
    static std::string typeOfObject(const tSourceFile& file, const std::string& object) {
        // Only an occurrence followed by a semicolon or a brace is considered, so taking the
        // object's address inside an initialiser is not mistaken for its definition.
        for (const size_t at : wordPositions(file.shape, object)) {
            const size_t after = file.shape.find_first_not_of(" \t\r\n", at + object.size());
            if (after == std::string::npos || (file.shape[after] != ';' && file.shape[after] != '{'))
                continue;
            size_t end = at;
            while (end > 0 && std::isspace(static_cast<unsigned char>(file.shape[end - 1])))
                --end;
            size_t begin = end;
            while (begin > 0 && (std::isalnum(static_cast<unsigned char>(file.shape[begin - 1])) || file.shape[begin - 1] == '_'))
                --begin;
            if (begin < end)
                return file.shape.substr(begin, end - begin);
        }
        return {};
    }

    // The type named before an object's name in its declaration in `code` ("Type& fOthers;").
    static std::string declaredTypeIn(const std::string& code, size_t begin, size_t end, const std::string& object) {
        // The positions found are relative to the cut-out piece, so `begin` is added before
        // looking into `code`. A use such as `fOthers.ask` is skipped because a dot follows the
        // name.
        for (const size_t at : wordPositions(code.substr(begin, end - begin), object)) {
            const size_t after = code.find_first_not_of(" \t\r\n", begin + at + object.size());
            if (after == std::string::npos || std::string(";{=),").find(code[after]) == std::string::npos)
                continue;
            size_t stop = begin + at;
            // Steps back over spaces, & and * so that a reference or a pointer gives the bare
            // class name.
            while (stop > begin && (std::isspace(static_cast<unsigned char>(code[stop - 1])) || code[stop - 1] == '&' ||
                                    code[stop - 1] == '*'))
                --stop;
            size_t start = stop;
            while (start > begin && (std::isalnum(static_cast<unsigned char>(code[start - 1])) || code[start - 1] == '_'))
                --start;
            if (start < stop)
                return code.substr(start, stop - start);
        }
        return {};
    }

    // The type of the object a forward goes to: a member, a global, a slot's `get()`, or what a
    // function without arguments answers ("questions()" declared "MQuestions& questions()").
    std::string typeOfTarget(const tClass& c, std::string target) const {
        // Takes off dereferencing: `(*fOthers)` loses its opening parenthesis and star, then the
        // closing parenthesis that is left over. A closing parenthesis stays while an opening one
        // remains, since it then belongs to a call.
        while (!target.empty() && (target[0] == '*' || target[0] == '('))
            target.erase(0, 1);
        while (!target.empty() && target.back() == ')' && target.find('(') == std::string::npos)
            target.pop_back();
        static const std::regex name(R"(^(?:\w+::)*(\w+)$)");
        static const std::regex call(R"(^(?:\w+::)*(\w+)\s*\(\s*\)$)");
        static const std::regex slot(R"(^(?:\w+::)*(\w+)\s*\.\s*get\s*\(\s*\)$)");
        std::smatch match;
        if (std::regex_match(target, match, slot)) {
            const auto it = fSlotTypes.find(match[1].str());
            return it == fSlotTypes.end() ? std::string() : it->second;
        }
        if (std::regex_match(target, match, name)) {
            // The class body is searched before the whole file, so a member wins over a global of
            // the same name.
            if (std::string type = declaredTypeIn(c.file->shape, c.range.begin, c.range.end, match[1].str()); !type.empty())
                return type;
            return declaredTypeIn(c.file->shape, 0, c.file->shape.size(), match[1].str());
        }
        if (std::regex_match(target, match, call)) {
            const std::string function = match[1].str();
            for (const tSourceFile& file : fFiles)
                for (const size_t at : wordPositions(file.shape, function)) {
                    const size_t open = file.shape.find_first_not_of(" \t\r\n", at + function.size());
                    if (open == std::string::npos || file.shape[open] != '(')
                        continue;
                    const size_t close = file.shape.find_first_not_of(" \t\r\n", open + 1);
                    if (close == std::string::npos || file.shape[close] != ')')
                        continue;
                    size_t stop = at;
                    while (stop > 0 && std::isspace(static_cast<unsigned char>(file.shape[stop - 1])))
                        --stop;
                    if (stop == 0 || (file.shape[stop - 1] != '&' && file.shape[stop - 1] != '*'))
                        continue;
                    if (std::string type = declaredTypeIn(file.shape, file.shape.rfind('\n', at) + 1, at + function.size() + 1,
                                                          function);
                        !type.empty())
                        return type;
                }
        }
        return {};
    }

    // Whether the forward's target is an answer of the interface that asks: the interface itself
    // or a class derived from it.
    bool answersSame(const tClass& c, const std::string& target, const tClass& host) const {
        // A target whose type cannot be found counts as a different question. The forward is then
        // taken as answered and gives no finding.
        const std::string type = typeOfTarget(c, target);
        if (type.empty())
            return false;
        if (type == host.range.name)
            return true;
        for (const tClass* typed : classesNamed(type))
            for (const tClass* base : ancestors(*typed))
                if (base->range.name == host.range.name)
                    return true;
        return false;
    }

    // The classes a class derives from, nearest first, each once.
    std::vector<const tClass*> ancestors(const tClass& start) const {
        // Goes breadth first, which puts direct bases before their own bases. Since `seen` starts
        // with the class itself, a base reached by two paths is listed once and a circle of names
        // still ends. Bases not found in the sources drop out.
        std::vector<const tClass*> found;
        std::set<const tClass*> seen{&start};
        std::deque<const tClass*> next{&start};
        while (!next.empty()) {
            const tClass* c = next.front();
            next.pop_front();
            for (const std::string& base : c->range.bases)
                for (const tClass* b : classesNamed(base))
                    if (seen.insert(b).second) {
                        found.push_back(b);
                        next.push_back(b);
                    }
        }
        return found;
    }

    // Divides the class and its ancestors into those that ask and those that answer. The station
    // class stands first among the answering ones and the order of ancestors() is kept, so
    // checkMethod() meets the most derived body first.
    void checkStationClass(const tClass& station) {
        const std::vector<const tClass*> chain = ancestors(station);
        std::vector<const tClass*> answering{&station};
        std::vector<const tClass*> interfaces;
        for (const tClass* c : chain)
            (isInterface(*c) ? interfaces : answering).push_back(c);
        std::set<std::string> looked;
        for (const tClass* host : interfaces)
            for (const tMember& method : host->members) {
                // Methods are told apart by name alone: overloads are checked once, and a name
                // found in two interfaces is judged against the nearer one.
                if (!method.isVirtual || !looked.insert(method.name).second)
                    continue;
                checkMethod(station, answering, *host, method);
            }
    }

    // The first answering class that declares the name settles the matter, and bases behind it are
    // not looked at. Its body is read inline or from its definition elsewhere. If no class
    // declares it, the interface's default stands as the answer, which is a finding unless a
    // reason is given.
    void checkMethod(const tClass& station, const std::vector<const tClass*>& answering, const tClass& host,
                     const tMember& declared) {
        for (const tClass* c : answering)
            for (const tMember& member : c->members) {
                if (member.name != declared.name)
                    continue;
                const tFileText& in = text(*c->file);
                std::string body;
                size_t where = member.nameAt;
                const tFileText* whereText = &in;
                // The reason may stand above the declaration or, for a body defined elsewhere,
                // above that definition; one of the two is enough.
                bool reason = in.reasonAbove(in.lineAt(member.at));
                if (member.bodyBegin) {
                    body = c->file->code.substr(member.bodyBegin, member.bodyEnd - member.bodyBegin);
                } else if (auto it = fDefinitions.find(c->range.name + "::" + member.name); it != fDefinitions.end()) {
                    const tFunction& f = it->second;
                    body = f.body();
                    whereText = &text(*f.file);
                    // Searches back from the body for the class name in front of the method, so
                    // the finding and the search for a reason start at the definition's head
                    // instead of its brace, which may be lines further down.
                    const size_t name = f.file->shape.rfind(c->range.name, f.bodyBegin);
                    where = name == std::string::npos ? f.bodyBegin : name;
                    reason = reason || whereText->reasonAbove(whereText->lineAt(where));
                } else {
                    return; // defined where the reader cannot see: taken as answered
                }
                const tLeft left = leftAs(member.name, body);
                // A forward leaves the question only when it goes to another answer of the same
                // interface (what answered before the windows: the stand-in); passed to a window or
                // to another host's interface, it is answered there.
                const bool left_ = !left.how.empty() && (left.target.empty() || answersSame(*c, left.target, host));
                if (left_ && !reason)
                    fFindings[station.range.name + "::" + member.name] = {whereText->where(where), left.how};
                return;
            }
        // A pure method has no default to fall back on, so there is nothing to report for the
        // interface.
        if (declared.pure)
            return; // an abstract station class leaves it to the classes below
        const tFileText& in = text(*host.file);
        // Here the reason is looked for above the interface's own declaration, so one comment
        // there excuses each station class that keeps the default.
        if (!in.reasonAbove(in.lineAt(declared.at)))
            fFindings[station.range.name + "::" + declared.name] = {in.where(declared.nameAt),
                                                                     "left to " + host.range.name + "'s default"};
    }

    fs::path fRoot;
    std::vector<tSourceFile> fFiles;
    // Keyed by path, which is how text() gets from a source file to its raw lines.
    std::map<std::string, tFileText> fTexts;
    std::multimap<std::string, tClass> fClasses;
    // Keyed by qualified name. Overloads share a key, and checkMethod() reads the first one it
    // finds.
    std::multimap<std::string, tFunction> fDefinitions;
    std::set<std::string> fStandIns;
    std::map<std::string, std::string> fSlotTypes; // slot → the interface it holds
    // Keyed `slot <name>` or `<class>::<method>`; a second finding under the same key replaces the
    // first.
    std::map<std::string, tUnanswered> fFindings;
};

} // namespace

// Each call builds a new reader and reads the sources again, so nothing is carried over from an
// earlier run.
std::map<std::string, tUnanswered> readUnansweredQuestions(const fs::path& root) { return CReader(root).findings(); }
