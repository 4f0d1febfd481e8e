#include "CommandReachability.h"

#include "CodeText.h"
#include "NamedConstants.h"
#include "ResourceCommands.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace {

// The calls that send a command number to a handler, and which argument carries it.
const std::map<std::string, size_t>& commandSenders() {
    static const std::map<std::string, size_t> senders = {
        {"TPostMenuCommand", 0}, {"TPostWindowMenuCommand", 1}, {"TPostViewMenuCommand", 1},
        {"postMenuCommand", 0},  {"postWindowMenuCommand", 1},  {"postViewMenuCommand", 1},
        {"PostMenuCommand", 0},  {"DoMenuCommand", 0},          {"HandleMenuCommand", 0},
        {"MenuChoice", 0},       {"PerformWindowCommand", 0},   {"PostToActiveLayoutView", 0},
    };
    return senders;
}

// The calls that put a menu on the bar.
const std::map<std::string, size_t>& menuInstallers() {
    static const std::map<std::string, size_t> installers = {{"InstallNewMenu", 0}};
    return installers;
}

// The calls that make a window or view from its view resource.
const std::map<std::string, size_t>& viewMakers() {
    static const std::map<std::string, size_t> makers = {
        {"NewTemplateWindow", 0}, {"NewTemplateWindowOrNull", 0}, {"NewTemplateView", 0}};
    return makers;
}

const char* const kMissingTexts[] = {"Comes with", "not available in this version"};

// The print spooler is a program of its own: its menu bar's items are enabled by its own code only,
// and the photo station's by the rest.
constexpr int kSpoolerMenuBar = 7128;
bool isSpoolerCode(const std::string& path) {
    return path.rfind("src/spooler/", 0) == 0 || path.rfind("src/windows/spooler/", 0) == 0 ||
           path.rfind("apps/vorn-processor/", 0) == 0;
}

// A function with what the reader asks of it more than once.
struct tRead {
    tFunction function;
    std::string body;
    std::vector<tCall> calls;
    std::vector<std::string> parameters;
};

struct tRange {
    long long first, last;
    std::string where;
};

class CReader {
public:
    explicit CReader(const fs::path& root)
        : fRoot(root), fFiles(readSources(root, {"src", "apps"})), fConstants(fFiles),
          fResources(readResources(root / "resources")), fBases(classBases(fFiles)), fMembers(dataMembers(fFiles)) {
        for (const tSourceFile& file : fFiles)
            for (const tFunction& function : functionsOf(file)) {
                const std::string body = function.body();
                fFunctions.push_back({function, body, callsIn(body), parameterNames(function.parameters)});
            }
    }

    std::map<std::string, tFinding> findings() {
        readHandledCommands();
        readSentCommands();
        readEnabledCommands();
        readMenuItems();
        readMissingViews();
        readEventIdentifiers();
        readDisabledControls();
        readMissingTexts();
        return fFindings;
    }

private:
    void add(const std::string& key, const std::string& where) {
        tFinding& finding = fFindings[key];
        finding.key = key;
        finding.where = finding.where.empty() ? where : finding.where + "; " + where;
    }

    bool isHandled(long long command) const {
        return std::any_of(fHandled.begin(), fHandled.end(),
                           [&](const tRange& range) { return range.first <= command && command <= range.last; });
    }

    // A number as it is written in the code: four characters as 'abcd'.
    static std::string numberText(long long number) {
        return isFourCharCode(number) ? "'" + fourCharText(number) + "'" : std::to_string(number);
    }

    static std::string rangeText(const tRange& range) {
        return range.first == range.last ? numberText(range.first)
                                         : numberText(range.first) + "-" + numberText(range.last);
    }

    std::string whereOf(const tFunction& function) const {
        return function.file->path + ":" + std::to_string(function.line) + " " + function.qualifiedName();
    }

    std::optional<long long> value(const std::string& expression, const tFunction& function) const {
        return fConstants.evaluate(expression, function.file->path);
    }

    // The value of an operand written as a constant: a literal, a four-character code or a name of
    // the constants' shape (kName, cName, mName), cast or not. A local variable compared with the
    // command is not a command, even where a constant elsewhere has its name.
    std::optional<long long> constantValue(const std::string& operand, const tFunction& function) const {
        static const std::regex constant(
            R"(^(?:[\w:]+\()?\s*(?:\d\w*|'[^']*'|fourCC\("[^"]*"\)|(?:\w+::)*[kcm][A-Z]\w*)\s*\)?$)");
        return std::regex_match(operand, constant) ? value(operand, function) : std::nullopt;
    }

    // The parameter that carries a command number, when the function takes one.
    static std::optional<std::string> commandParameter(const tFunction& function) {
        // Menu set-up and predicates about commands decide nothing about where a command goes.
        static const std::regex setUp("Enable|Setup|SetUp|CanPerform|^is[A-Z]|^Is[A-Z]");
        static const std::regex commandNamed(R"((^|,)\s*(?:const\s+)?(long|CommandNumber)\s+command\b)");
        static const std::regex firstIsNumber(R"(^\s*(long|CommandNumber)\s)");
        // Do…Command: a dispatch of command numbers, whatever its parameter is called.
        const bool named = function.name.rfind("Do", 0) == 0 && function.name.size() >= 9 &&
                           function.name.compare(function.name.size() - 7, 7, "Command") == 0;
        if ((!named && function.parameters.find("ommand") == std::string::npos) ||
            std::regex_search(function.name, setUp))
            return std::nullopt;
        if (std::regex_search(function.parameters, commandNamed))
            return std::string("command");
        if (const size_t at = function.parameters.find("CommandNumber"); at != std::string::npos) {
            const std::vector<std::string> rest = parameterNames(function.parameters.substr(at + 13));
            if (!rest.empty() && !rest.front().empty())
                return rest.front();
        }
        const std::vector<std::string> names = parameterNames(function.parameters);
        if (named && !names.empty() && std::regex_search(function.parameters, firstIsNumber))
            return names.front();
        return std::nullopt;
    }

    static std::string itemText(const tMenuItem& item) {
        return "menu " + std::to_string(item.menu) + " item " + std::to_string(item.item) + " \"" + item.text + "\"";
    }

    // Handled commands nothing sends; menu items no handler takes or no set-up enables.
    void readMenuItems() {
        const std::set<int> menusShown = menusOnBars();
        std::set<long long> sent = fSent;
        for (const tMenuItem& item : fResources.menuItems)
            if (item.command != 0 && menusShown.count(item.menu))
                sent.insert(item.command);
        for (const tRange& handled : fHandled) {
            const auto inside = sent.lower_bound(handled.first);
            if (inside == sent.end() || *inside > handled.last)
                add("unposted " + rangeText(handled), handled.where);
        }
        const auto spoolerBar = fResources.menuBars.find(kSpoolerMenuBar);
        const std::set<int> spoolerMenus = spoolerBar == fResources.menuBars.end()
                                               ? std::set<int>()
                                               : std::set<int>(spoolerBar->second.begin(), spoolerBar->second.end());
        for (const tMenuItem& item : fResources.menuItems) {
            if (item.command == 0 || !menusShown.count(item.menu))
                continue;
            if (!isHandled(item.command))
                add("unhandled " + std::to_string(item.command), itemText(item));
            if (!fEnabled[spoolerMenus.count(item.menu) != 0].count(item.command))
                add("never-enabled " + std::to_string(item.command), itemText(item));
        }
    }

    void readMissingViews() {
        std::set<int> views;
        for (const tViewWidget& widget : fResources.widgets)
            views.insert(widget.view);
        for (const auto& [view, where] : valuesSentTo(withWrappers(viewMakers())))
            if (!views.count(int(view)))
                add("missing-view " + std::to_string(view), where);
    }

    // Case labels of the switches on the command, comparisons with it and ranges it is tested in.
    void readHandledCommands() {
        for (const tRead& read : fFunctions) {
            const tFunction& function = read.function;
            const std::optional<std::string> parameter = commandParameter(function);
            if (!parameter)
                continue;
            const std::string& body = read.body;
            const std::string where = whereOf(function);
            for (const tCaseLabel& label : caseLabelsIn(body))
                if (label.subject == *parameter)
                    if (const std::optional<long long> number = value(label.label, function))
                        fHandled.push_back({*number, *number, where});
            // `command != X` guards the code that handles X as much as `command == X` leads to it.
            const std::regex compared("\\b" + *parameter + R"(\s*[!=]=\s*([\w:]+(?:\([^()]*\))?))");
            const std::regex comparedBack(R"(([\w:]+(?:\([^()]*\))?)\s*[!=]=\s*)" + *parameter + "\\b");
            for (const std::regex& pattern : {compared, comparedBack})
                for (std::sregex_iterator it(body.begin(), body.end(), pattern), end; it != end; ++it)
                    if (const std::optional<long long> number = constantValue((*it)[1].str(), function))
                        fHandled.push_back({*number, *number, where});
            const std::regex range("\\b" + *parameter + R"(\s*>=\s*([\w:]+)\s*&&\s*)" + *parameter +
                                   R"(\s*<=\s*([\w:]+))");
            for (std::sregex_iterator it(body.begin(), body.end(), range), end; it != end; ++it) {
                const std::optional<long long> first = value((*it)[1].str(), function);
                const std::optional<long long> last = value((*it)[2].str(), function);
                if (first && last)
                    fHandled.push_back({*first, *last, where});
            }
        }
    }

    // The functions that pass one of their parameters on to a sender become senders of it too.
    std::map<std::string, size_t> withWrappers(std::map<std::string, size_t> senders) const {
        for (bool grew = true; grew;) {
            grew = false;
            for (const tRead& read : fFunctions) {
                if (senders.count(read.function.name))
                    continue;
                const std::vector<std::string>& parameters = read.parameters;
                for (const tCall& call : read.calls) {
                    auto sender = senders.find(call.name);
                    if (sender == senders.end() || sender->second >= call.arguments.size())
                        continue;
                    const auto passed = std::find(parameters.begin(), parameters.end(), call.arguments[sender->second]);
                    if (passed != parameters.end() && !passed->empty()) {
                        senders[read.function.name] = size_t(passed - parameters.begin());
                        grew = true;
                        break;
                    }
                }
            }
        }
        return senders;
    }

    // Every value the calls give their sender's argument, with where each call is.
    std::vector<std::pair<long long, std::string>> valuesSentTo(const std::map<std::string, size_t>& senders) const {
        std::vector<std::pair<long long, std::string>> sent;
        for (const tRead& read : fFunctions)
            for (const tCall& call : read.calls) {
                auto sender = senders.find(call.name);
                if (sender != senders.end() && sender->second < call.arguments.size())
                    if (const std::optional<long long> number = value(call.arguments[sender->second], read.function))
                        sent.emplace_back(*number, whereOf(read.function));
            }
        return sent;
    }

    void readSentCommands() {
        for (const auto& [number, where] : valuesSentTo(withWrappers(commandSenders())))
            fSent.insert(number);
        // A function that names a command for its caller to send: what it returns.
        static const std::regex naming(R"(CommandNumber$|CommandFor$)");
        static const std::regex returned(R"(\breturn\s+([^;]+);)");
        for (const tRead& read : fFunctions) {
            const tFunction& function = read.function;
            if (!std::regex_search(function.name, naming))
                continue;
            const std::string& body = read.body;
            for (std::sregex_iterator it(body.begin(), body.end(), returned), end; it != end; ++it) {
                std::string expression = (*it)[1].str();
                std::vector<std::string> alternatives = {expression};
                if (const size_t question = expression.find('?'); question != std::string::npos) {
                    const std::string branches = expression.substr(question + 1);
                    const size_t colon = branches.rfind(':');
                    alternatives = {branches.substr(0, colon), branches.substr(colon + 1)};
                }
                for (const std::string& alternative : alternatives)
                    if (const std::optional<long long> number = value(alternative, function))
                        fSent.insert(*number);
            }
        }
    }

    // Enable(command, on) and EnableCheck with a command, a list the command runs through, or a
    // constant array of commands; a call that only ever turns the command off enables nothing.
    void readEnabledCommands() {
        for (const tRead& read : fFunctions) {
            const tFunction& function = read.function;
            const std::string& body = read.body;
            for (const tCall& call : read.calls) {
                if ((call.name != "Enable" && call.name != "EnableCheck") || call.arguments.size() < 2 ||
                    call.arguments[1] == "false")
                    continue;
                std::vector<std::string> commands = loopValues(body.substr(0, call.at), call.arguments[0]);
                if (commands.empty())
                    commands.push_back(call.arguments[0]);
                for (const std::string& command : commands)
                    if (const std::optional<long long> number = value(command, function))
                        fEnabled[isSpoolerCode(function.file->path)].insert(*number);
            }
        }
    }

    // The elements a range-for gives `variable`, from the last such loop before the call.
    std::vector<std::string> loopValues(const std::string& before, const std::string& variable) const {
        const std::regex loop("for\\s*\\([^:;()]*\\b" + variable + R"(\s*:\s*(\{[^}]*\}|[\w:]+)\s*\))");
        std::vector<std::string> elements;
        for (std::sregex_iterator it(before.begin(), before.end(), loop), end; it != end; ++it) {
            const std::string source = (*it)[1].str();
            if (source.front() == '{') {
                elements = callsIn("list(" + source.substr(1, source.size() - 2) + ")").front().arguments;
            } else {
                const auto [array, file] = fConstants.arrayElements(source.substr(source.rfind(':') + 1));
                elements.clear();
                for (const std::string& element : array)
                    if (const std::optional<long long> number = fConstants.evaluate(element, file))
                        elements.push_back(std::to_string(*number));
            }
        }
        return elements;
    }

    std::set<int> menusOnBars() const {
        std::set<int> menus;
        for (const auto& [bar, ids] : fResources.menuBars)
            menus.insert(ids.begin(), ids.end());
        for (const auto& [number, where] : valuesSentTo(withWrappers(menuInstallers())))
            menus.insert(int(number));
        return menus;
    }

    // The classes whose views a handler of `className` sees: itself and every class derived from it.
    std::set<std::string> withDerived(const std::string& className) const {
        std::set<std::string> classes = {className};
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& [derived, bases] : fBases)
                if (!classes.count(derived))
                    for (const std::string& base : bases)
                        if (classes.count(base)) {
                            classes.insert(derived);
                            grew = true;
                            break;
                        }
        }
        return classes;
    }

    // The four-character codes a DoEvent compares the source's identifier with, and those of the
    // class's own functions it hands an identifier to.
    void readEventIdentifiers() {
        std::map<std::string, std::vector<const tFunction*>> byClass;
        for (const tRead& read : fFunctions)
            if (!read.function.className.empty())
                byClass[read.function.className].push_back(&read.function);
        static const std::regex identifierVariable(R"((\w+)\s*=[^;=]*GetIdentifier\(\))");
        for (const tRead& read : fFunctions) {
            const tFunction& function = read.function;
            // The framework's own classes answer identifiers that a layout may or may not have.
            if (function.name != "DoEvent" || function.className.empty() ||
                function.file->path.rfind("src/platform/", 0) == 0 ||
                function.file->path.rfind("src/windows/framework/", 0) == 0)
                continue;
            const std::set<std::string> classes = withDerived(function.className);
            std::set<int> views;
            for (const tViewWidget& widget : fResources.widgets)
                if (classes.count(widget.vornClass))
                    views.insert(widget.view);
            if (views.empty())
                continue; // made in code: its views are not in a resource to compare with
            // Views the class adds from other resources as it runs; one it cannot name could be any.
            bool anyView = false;
            for (const std::string& name : classes)
                for (const tFunction* member : byClass[name])
                    for (const tCall& call : callsIn(member->body()))
                        if (call.name == "NewTemplateView" && !call.arguments.empty()) {
                            const std::vector<long long> ids = possibleValues(call.arguments[0], *member);
                            anyView = anyView || ids.empty();
                            views.insert(ids.begin(), ids.end());
                        }
            std::set<std::string> names;
            for (const tViewWidget& widget : fResources.widgets)
                if (anyView || views.count(widget.view))
                    names.insert(widget.name);
            // The class's own functions that DoEvent hands the source's identifier.
            std::set<std::string> identifiers;
            for (std::sregex_iterator it(read.body.begin(), read.body.end(), identifierVariable), end; it != end; ++it)
                identifiers.insert((*it)[1].str());
            std::vector<const tFunction*> readers = {&function};
            for (const tCall& call : read.calls) {
                const bool handsIdentifier =
                    std::any_of(call.arguments.begin(), call.arguments.end(), [&](const std::string& a) {
                        return identifiers.count(a) || a.find("GetIdentifier()") != std::string::npos;
                    });
                for (const tFunction* helper : byClass[function.className])
                    if (handsIdentifier && helper->name == call.name && helper->name != "DoEvent")
                        readers.push_back(helper);
            }
            for (const tFunction* reader : readers)
                for (const auto& [code, operand] : identifiersIn(*reader))
                    if (!names.count(fourCharText(code)))
                        add("identifier '" + fourCharText(code) + "' in " + function.className,
                            whereOf(*reader) + " (" + operand + ")");
        }
    }

    // The values an argument can have: its own, or for a field of a record (`kind->viewResource`)
    // every value the record's brace initialisers give that field; none when they are unknown.
    std::vector<long long> possibleValues(const std::string& argument, const tFunction& function) const {
        if (const std::optional<long long> number = value(argument, function))
            return {*number};
        static const std::regex field(R"(^\w+\s*(?:->|\.)\s*(\w+)$)");
        std::smatch match;
        if (!std::regex_match(argument, match, field))
            return {};
        std::vector<long long> values;
        for (const auto& [record, members] : fMembers) {
            const auto at = std::find(members.begin(), members.end(), match[1].str());
            if (at == members.end())
                continue;
            const size_t index = size_t(at - members.begin());
            for (const tSourceFile& file : fFiles)
                if (file.code.find(record + "{") != std::string::npos)
                    for (const std::vector<std::string>& elements : braceInitialisers(file.code, record))
                        if (index < elements.size())
                            if (const std::optional<long long> number = fConstants.evaluate(elements[index], file.path))
                                values.push_back(*number);
        }
        return values;
    }

    // Each code with the operand that names it.
    std::map<long long, std::string> identifiersIn(const tFunction& function) const {
        // Both sides of every comparison: one pass each, as a match of one side consumes the operator.
        // An operand in arithmetic (`fourCC("slc0") + n`) names a run of identifiers, not one.
        static const std::regex right(R"([!=]=\s*([\w:]+(?:\([^()]*\))?)(?!\s*[-+*/]))");
        static const std::regex left(R"((?:^|[^-+*/\s]\s*)([\w:]+(?:\([^()]*\))?)\s*[!=]=)");
        const std::string body = function.body();
        std::vector<std::string> operands;
        for (const tCaseLabel& label : caseLabelsIn(body))
            operands.push_back(label.label);
        for (const std::regex* side : {&right, &left})
            for (std::sregex_iterator it(body.begin(), body.end(), *side), end; it != end; ++it)
                operands.push_back((*it)[1].str());
        std::map<long long, std::string> codes;
        for (const std::string& operand : operands)
            if (const std::optional<long long> number = constantValue(operand, function);
                number && isFourCharCode(*number))
                codes.emplace(*number, operand);
        return codes;
    }

    void readDisabledControls() {
        std::string allCode;
        for (const tSourceFile& file : fFiles)
            allCode += file.code;
        for (const tViewWidget& widget : fResources.widgets) {
            if (!widget.disabled || widget.name.size() != 4)
                continue;
            if (allCode.find("\"" + widget.name + "\"") == std::string::npos &&
                allCode.find("'" + widget.name + "'") == std::string::npos)
                add("disabled '" + widget.name + "' in view " + std::to_string(widget.view),
                    "resources/views/" + std::to_string(widget.view) + ".ui");
        }
    }

    void readMissingTexts() {
        for (const tSourceFile& file : fFiles)
            for (const std::string& literal : stringLiterals(file.code))
                for (const char* missing : kMissingTexts)
                    if (literal.find(missing) != std::string::npos)
                        add("text " + file.path + ": " + literal, file.path);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fRoot / "resources")) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".txt" && extension != ".ui"))
                continue;
            std::ifstream in(entry.path());
            const std::string path = fs::relative(entry.path(), fRoot).generic_string();
            for (std::string line; std::getline(in, line);)
                for (const char* missing : kMissingTexts)
                    if (line.find(missing) != std::string::npos)
                        add("text " + path + ": " + trimmed(line), path);
        }
    }

    fs::path fRoot;
    std::vector<tSourceFile> fFiles;
    CNamedConstants fConstants;
    tResources fResources;
    std::map<std::string, std::set<std::string>> fBases;
    std::map<std::string, std::vector<std::string>> fMembers; // record → its data members in order
    std::vector<tRead> fFunctions;

    std::vector<tRange> fHandled;
    std::set<long long> fSent;
    std::set<long long> fEnabled[2]; // by the photo station's code, by the spooler's
    std::map<std::string, tFinding> fFindings;
};

} // namespace

std::map<std::string, tFinding> readReachabilityFindings(const fs::path& root) { return CReader(root).findings(); }

std::map<std::string, std::string> readFindingList(const fs::path& file) {
    std::map<std::string, std::string> entries;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (trimmed(line).empty() || trimmed(line)[0] == '#')
            continue;
        const size_t bar = line.find(" | ");
        entries[trimmed(line.substr(0, bar))] =
            bar == std::string::npos ? std::string() : trimmed(line.substr(bar + 3));
    }
    return entries;
}
