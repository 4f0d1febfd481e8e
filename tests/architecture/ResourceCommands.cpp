/*
 * Turns the menu, menu bar and view files of a resource folder into flat lists in which commands
 * and widgets can be looked up. The files of each kind are first gathered by number, so the lists
 * come out in ascending id order whatever order the file system gives. Menus and bars are parsed
 * line by line, while views are scanned tag by tag with two small stacks instead of an XML parser.
 * A folder that does not exist adds nothing.
 */
#include "ResourceCommands.h"

#include "CodeText.h"

#include <sstream>

namespace fs = std::filesystem;

namespace {

// The resource files of a folder by their numeric id.
std::map<int, fs::path> byId(const fs::path& folder, const std::string& extension) {
    std::map<int, fs::path> files;
    if (!fs::is_directory(folder))
        return files;
    // The stem must begin with a number, because std::stoi throws on anything else; "100.ui" is
    // filed under 100.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension)
            files[std::stoi(entry.path().stem().string())] = entry.path();
    return files;
}

// The line "item:Print|502" gives the text "Print" and command 502; a missing or blank second
// field leaves the command 0. The number advances on each item line, with or without a command, so
// it stays the position in the menu.
void readMenu(int id, const std::string& text, std::vector<tMenuItem>& items) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("item:", 0) != 0)
            continue;
        tMenuItem item;
        item.menu = id;
        item.item = ++number;
        std::istringstream fields(line.substr(5));
        std::string field;
        std::getline(fields, field, '|');
        item.text = trimmed(field);
        if (std::getline(fields, field, '|') && !trimmed(field).empty())
            item.command = std::stol(trimmed(field));
        items.push_back(item);
    }
}

// The leading space keeps a search for "name" from matching the end of a longer attribute such as
// "classname". The first attribute is found too, since readView passes the text from the space
// after the element name. An absent attribute gives an empty string.
std::string attribute(const std::string& tag, const std::string& name) {
    const std::string opening = " " + name + "=\"";
    const size_t at = tag.find(opening);
    if (at == std::string::npos)
        return {};
    const size_t begin = at + opening.size();
    return tag.substr(begin, tag.find('"', begin) - begin);
}

// The widgets of a Designer file: each property belongs to the widget whose element holds it.
void readView(int id, const std::string& text, std::vector<tViewWidget>& widgets) {
    std::vector<std::string> open;   // element names
    // Indexes stay valid while `found` grows; pointers into the vector would not.
    std::vector<size_t> widgetStack; // indexes into `found`
    std::vector<tViewWidget> found;
    std::string property;
    size_t valueStart = 0;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const size_t tagEnd = text.find('>', at);
        if (tagEnd == std::string::npos)
            break;
        if (text[at + 1] == '?' || text[at + 1] == '!')
            continue;
        const bool closing = text[at + 1] == '/';
        const bool selfClosing = text[tagEnd - 1] == '/';
        const size_t nameBegin = at + (closing ? 2 : 1);
        const size_t nameEnd = text.find_first_of(" />", nameBegin);
        const std::string element = text.substr(nameBegin, nameEnd - nameBegin);
        const std::string attributes = text.substr(nameEnd, tagEnd - nameEnd);
        if (!closing) {
            if (element == "widget") {
                tViewWidget widget;
                widget.view = id;
                widget.name = attribute(attributes, "name");
                widget.qtClass = attribute(attributes, "class");
                found.push_back(widget);
                if (!selfClosing)
                    widgetStack.push_back(found.size() - 1);
            } else if (element == "property" && !selfClosing) {
                property = attribute(attributes, "name");
            }
            if (!selfClosing)
                open.push_back(element);
            valueStart = tagEnd + 1;
            continue;
        }
        const std::string value = text.substr(valueStart, at - valueStart);
        // At a closing tag the top of `open` is still the element being closed, so the entry below
        // it must be the property. With ui, widget, property, bool open, the value "false"
        // disables the innermost widget; a bold within a font within a property has font below it
        // and is passed over.
        if (!widgetStack.empty() && !property.empty() && open.size() >= 2 && open[open.size() - 2] == "property") {
            tViewWidget& owner = found[widgetStack.back()];
            if (property == "vornClass" && element == "string")
                owner.vornClass = value;
            else if (property == "enabled" && element == "bool")
                owner.disabled = value == "false";
            else if (property == "eventNumber" && element == "number")
                owner.eventNumber = std::stol(value);
        }
        if (element == "property")
            property.clear();
        // A self-closing widget was never pushed and has no closing tag, so pushes and pops stay
        // paired.
        if (element == "widget" && !widgetStack.empty())
            widgetStack.pop_back();
        if (!open.empty())
            open.pop_back();
    }
    widgets.insert(widgets.end(), found.begin(), found.end());
}

} // namespace

tResources readResources(const fs::path& resources) {
    tResources read;
    for (const auto& [id, file] : byId(resources / "menus", ".txt"))
        readMenu(id, readWholeFile(file), read.menuItems);
    for (const auto& [id, file] : byId(resources / "menubars", ".txt")) {
        std::istringstream lines(readWholeFile(file));
        std::string line;
        // A bar whose file holds only blank lines and # lines gets no entry at all.
        while (std::getline(lines, line))
            if (!trimmed(line).empty() && line[0] != '#')
                read.menuBars[id].push_back(std::stoi(line));
    }
    for (const auto& [id, file] : byId(resources / "views", ".ui"))
        readView(id, readWholeFile(file), read.widgets);
    return read;
}
