/*
 * Reads the program's embedded text files into strings, alerts, menus, menu bars and cursors, and
 * answers lookups by their 16-bit ids. The folder in a file's path picks the parser and the file
 * name gives the id. Parsing is strict: a mistake in a known folder throws TResourceFormatError
 * with the path and, where one line is to blame, its number. All files are parsed together when
 * appResources() is first called, so any lookup can be the one that throws. After that the data
 * does not change, and the lookups hand out pointers into it, or null for an unknown id.
 */
#include "platform/resources/AppResources.h"

#include "platform/toolbox/MacRoman.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace vorn {
namespace {

constexpr std::string_view kStringsFolder = "strings/";
constexpr std::string_view kAlertsFolder = "alerts/";
constexpr std::string_view kMenusFolder = "menus/";
constexpr std::string_view kMenuBarsFolder = "menubars/";
constexpr std::string_view kCursorsFolder = "cursors/";
constexpr std::string_view kExtension = ".txt";
constexpr short kMaxAlertItem = 32;
// The Mac OS Roman line break, which messages use inside one entry.
constexpr char kReturn = '\r';

[[noreturn]] void fail(std::string_view path, size_t line, const std::string& what) {
    std::string text = "resources/" + std::string(path);
    if (line)
        text += ":" + std::to_string(line);
    throw TResourceFormatError(text + ": " + what);
}

// Gives a view into the same bytes, so it lives only as long as they do.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The whole text must be the number: "12a", " 12" and "+12" all fail. After a failure `value` may
// still have changed ("12a" leaves 12), so callers must not go on with it.
bool parseNumber(std::string_view text, long& value) {
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The id of "<folder><id>.txt"; fails for any other name inside the folder.
short resourceID(std::string_view path, std::string_view folder) {
    std::string_view name = path.substr(folder.size());
    long id = 0;
    // "strings/128.txt" gives 128 and "-5.txt" gives -5. The size test refuses a bare ".txt"; a
    // subfolder fails because its name and slash are no part of a number.
    if (name.size() <= kExtension.size() || !name.ends_with(kExtension) ||
        !parseNumber(name.substr(0, name.size() - kExtension.size()), id) || id < SHRT_MIN || id > SHRT_MAX)
        fail(path, 0, "expected a file named <id>.txt with a 16-bit id");
    return static_cast<short>(id);
}

// Splits into lines; a final line break ends the last line rather than starting an empty one.
std::vector<std::string_view> splitLines(std::string_view path, std::string_view bytes) {
    // The lines are views into `bytes`, not copies. Empty lines between others are kept, so index
    // + 1 is the line number in the file.
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    // Checks each line, comments included, before any parser sees it, so the parsers can rely on
    // valid UTF-8 without carriage returns.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find('\r') != std::string_view::npos)
            fail(path, i + 1, "carriage return in the file (write line breaks inside an entry as \\r)");
        size_t pos = 0;
        while (pos < lines[i].size()) {
            const size_t before = pos;
            // A bad byte is told by U+FFFD after a step of just one byte. The real character
            // U+FFFD takes three bytes in UTF-8, so a file may contain it.
            if (decodeUtf8(lines[i], pos) == 0xFFFD && pos == before + 1)
                fail(path, i + 1, "not valid UTF-8");
        }
    }
    return lines;
}

// Knows three escapes: a doubled backslash, \# and \r. \# lets an entry begin with '#', which
// would otherwise make the line a comment.
std::string unescape(std::string_view path, size_t line, std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; there must be one before it is read below.
        if (++i == text.size())
            fail(path, line, "a backslash ends the line");
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case '#':
            out += '#';
            break;
        case 'r':
            out += kReturn;
            break;
        default:
            fail(path, line, std::string("unknown escape \\") + text[i]);
        }
    }
    return out;
}

// The limit counts characters after the conversion, one byte each, because a Str255 keeps its
// length in one byte. 200 accented letters fit, though they take 400 bytes or more in UTF-8.
std::string toMacRoman(std::string_view path, size_t line, std::string_view utf8) {
    std::string out;
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = decodeUtf8(utf8, pos);
        const auto mapped = unicodeToMacRoman(cp);
        if (!mapped)
            fail(path, line, "a character without a Mac OS Roman form");
        out += char(*mapped);
    }
    if (out.size() > 255)
        fail(path, line, "longer than 255 characters");
    return out;
}

std::vector<std::string> parseStringList(std::string_view path, std::string_view bytes) {
    std::vector<std::string> entries;
    const auto lines = splitLines(path, bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Tested on the raw line, before escapes are resolved, so "\#1" becomes the entry "#1". A
        // blank line is not skipped: it is an empty entry and holds its place in the numbering.
        if (lines[i].starts_with('#'))
            continue;
        // Escapes go first, so that the length is checked on the text as it will be stored.
        entries.push_back(toMacRoman(path, i + 1, unescape(path, i + 1, lines[i])));
    }
    // Entries are counted and indexed with a short, so a longer list could not be reached to its
    // end.
    if (entries.size() > SHRT_MAX)
        fail(path, 0, "too many entries");
    return entries;
}

AlertIcon parseIcon(std::string_view path, size_t line, std::string_view value) {
    if (value == "note")
        return AlertIcon::note;
    if (value == "caution")
        return AlertIcon::caution;
    if (value == "stop")
        return AlertIcon::stop;
    if (value == "none")
        return AlertIcon::none;
    fail(path, line, "icon must be note, caution, stop or none");
}

// Lets 0 through, and parseAlert decides what it means: refused for a button, "none" for the
// cancel item, and never a match for the default item.
short parseItem(std::string_view path, size_t line, std::string_view value) {
    long item = 0;
    if (!parseNumber(value, item) || item < 0 || item > kMaxAlertItem)
        fail(path, line, "expected an item number from 1 to " + std::to_string(kMaxAlertItem));
    return static_cast<short>(item);
}

// Calls `take` with each "key: value" line (blank lines and "#" lines skipped); fails for a line
// without a colon.
template <class Take> void forEachKeyValue(std::string_view path, std::string_view bytes, Take take) {
    const auto lines = splitLines(path, bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // A comment's '#' must be the first character of the line; behind spaces it is read as
        // part of a key.
        if (trim(line).empty() || line.starts_with('#'))
            continue;
        // Only the first colon divides the line, so "message: Time: 5" has the value "Time: 5".
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            fail(path, i + 1, "expected \"key: value\"");
        take(i + 1, trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
}

// Collects the fields first and checks how they fit together only after the last line, so
// "default" may come before the button it names. Title, message and captions stay UTF-8, unlike
// menu texts and string lists.
tAlertTemplate parseAlert(std::string_view path, std::string_view bytes, short id) {
    tAlertTemplate alert;
    alert.id = id;
    bool haveMessage = false;
    forEachKeyValue(path, bytes, [&](size_t lineNo, std::string_view key, std::string_view value) {
        if (key == "icon") {
            alert.icon = parseIcon(path, lineNo, value);
        } else if (key == "title") {
            alert.title = std::string(value);
        } else if (key == "message") {
            // Further message lines are joined with a line break, which expandAlertMessage splits
            // again. The flag, rather than a test for empty text, keeps an empty first line.
            if (haveMessage)
                alert.message += '\n';
            alert.message += value;
            haveMessage = true;
        } else if (key.starts_with("button ")) {
            // 7 is the length of "button ", so the key "button 2" gives item 2.
            const short item = parseItem(path, lineNo, trim(key.substr(7)));
            if (item == 0 || alert.findButton(item))
                fail(path, lineNo, "button item numbers start at 1 and are unique");
            if (value.empty())
                fail(path, lineNo, "a button needs a caption");
            // Finds the first button with a higher number, which keeps the list sorted whatever
            // the order in the file: 2 goes between 1 and 3.
            auto at = alert.buttons.begin();
            while (at != alert.buttons.end() && at->item < item)
                ++at;
            alert.buttons.insert(at, tAlertButton{item, std::string(value)});
        } else if (key == "default") {
            alert.defaultItem = parseItem(path, lineNo, value);
        } else if (key == "cancel") {
            alert.cancelItem = parseItem(path, lineNo, value);
        } else {
            fail(path, lineNo, "unknown key \"" + std::string(key) + "\"");
        }
    });
    if (!haveMessage)
        fail(path, 0, "an alert needs a message");
    if (alert.buttons.empty())
        fail(path, 0, "an alert needs at least one button");
    // This also holds when the file has no "default" line: the value the template starts with must
    // then be one of the buttons.
    if (!alert.findButton(alert.defaultItem))
        fail(path, 0, "the default item is not a button");
    // 0 stands for an alert without a cancel button and needs no match.
    if (alert.cancelItem != 0 && !alert.findButton(alert.cancelItem))
        fail(path, 0, "the cancel item is not a button");
    return alert;
}

// "text | command | shortcut", the last two optional.
tMenuItemTemplate parseMenuItem(std::string_view path, size_t line, std::string_view value) {
    // "Open | 12 | O" gives the text "Open", command 12 and shortcut "O". Each bar closes one
    // field, and the rest after the last bar is a field too, so there is at least one.
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t bar = value.find('|'); bar != std::string_view::npos; bar = value.find('|', start)) {
        fields.push_back(trim(value.substr(start, bar - start)));
        start = bar + 1;
    }
    fields.push_back(trim(value.substr(start)));
    if (fields.size() > 3 || fields[0].empty())
        fail(path, line, "expected \"item: text | command | shortcut\"");
    tMenuItemTemplate item;
    item.text = toMacRoman(path, line, fields[0]);
    // An empty command field is allowed, so an item can have a shortcut without a command; the
    // command then keeps its starting value.
    if (fields.size() > 1 && !fields[1].empty() && (!parseNumber(fields[1], item.command) || item.command < 0))
        fail(path, line, "expected a command number");
    if (fields.size() > 2)
        item.shortcut = std::string(fields[2]);
    return item;
}

// Items stay in the order of the file. Neither a title nor an item is required, so an empty file
// gives a menu with only its id.
tMenuTemplate parseMenu(std::string_view path, std::string_view bytes, short id) {
    tMenuTemplate menu;
    menu.id = id;
    forEachKeyValue(path, bytes, [&](size_t lineNo, std::string_view key, std::string_view value) {
        if (key == "title")
            menu.title = toMacRoman(path, lineNo, value);
        else if (key == "item")
            menu.items.push_back(parseMenuItem(path, lineNo, value));
        else
            fail(path, lineNo, "unknown key \"" + std::string(key) + "\"");
    });
    return menu;
}

// One menu id per line.
std::vector<short> parseMenuBar(std::string_view path, std::string_view bytes) {
    std::vector<short> menus;
    const auto lines = splitLines(path, bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = trim(lines[i]);
        if (line.empty() || line.starts_with('#'))
            continue;
        long id = 0;
        // Only the form of the id is checked here; whether a menu with that id exists is not.
        if (!parseNumber(line, id) || id < SHRT_MIN || id > SHRT_MAX)
            fail(path, i + 1, "expected a menu id");
        menus.push_back(static_cast<short>(id));
    }
    return menus;
}

// "hotspot: h v", then 16 rows of 16 pixels: '#' black, 'o' white, '.' see-through.
tCursorTemplate parseCursor(std::string_view path, std::string_view bytes, short id) {
    tCursorTemplate cursor;
    cursor.id = id;
    bool haveHotSpot = false;
    int row = 0;
    const auto lines = splitLines(path, bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t lineNo = i + 1;
        const std::string_view line = trim(lines[i]);
        // Comments begin with "//" here because '#' is a black pixel.
        if (line.empty() || line.starts_with("//"))
            continue;
        if (line.starts_with("hotspot:")) {
            const std::string_view value = trim(line.substr(8));
            const size_t space = value.find(' ');
            long h = -1;
            long v = -1;
            if (space == std::string_view::npos || !parseNumber(value.substr(0, space), h) ||
                !parseNumber(trim(value.substr(space + 1)), v) || h < 0 || h > 15 || v < 0 || v > 15)
                fail(path, lineNo, "expected \"hotspot: h v\" from 0 to 15");
            cursor.hotSpotH = short(h);
            cursor.hotSpotV = short(v);
            haveHotSpot = true;
            continue;
        }
        // A seventeenth row is refused here, before `row` is used as an index.
        if (line.size() != 16 || row == 16)
            fail(path, lineNo, "expected 16 rows of 16 pixels");
        for (int column = 0; column < 16; ++column) {
            // The leftmost pixel is the highest bit: column 0 is 0x8000, column 15 is 0x0001. A
            // row of "##oo" and twelve dots gives data 0xC000 and mask 0xF000.
            const unsigned short bit = (unsigned short)(0x8000u >> column);
            switch (line[size_t(column)]) {
            case '#':
                // The mask marks the pixels that cover the screen and the data those that are
                // black, so black sets both, white only the mask and see-through neither.
                cursor.data[row] |= bit;
                cursor.mask[row] |= bit;
                break;
            case 'o':
                cursor.mask[row] |= bit;
                break;
            case '.':
                break;
            default:
                fail(path, lineNo, "a pixel is '#', 'o' or '.'");
            }
        }
        ++row;
    }
    if (!haveHotSpot || row != 16)
        fail(path, 0, "a cursor needs its hot spot and 16 rows");
    return cursor;
}

} // namespace

// The first file with a mistake throws, and no object comes into being. Files outside the five
// folders are passed over, and of two files with the same id in one folder the later one replaces
// the earlier.
CAppResources::CAppResources(std::span<const EmbeddedFile> files) {
    for (const EmbeddedFile& file : files) {
        if (file.path.starts_with(kStringsFolder)) {
            const short id = resourceID(file.path, kStringsFolder);
            fStringLists[id] = parseStringList(file.path, file.bytes);
        } else if (file.path.starts_with(kAlertsFolder)) {
            const short id = resourceID(file.path, kAlertsFolder);
            fAlerts[id] = parseAlert(file.path, file.bytes, id);
        } else if (file.path.starts_with(kMenusFolder)) {
            const short id = resourceID(file.path, kMenusFolder);
            fMenus[id] = parseMenu(file.path, file.bytes, id);
        } else if (file.path.starts_with(kCursorsFolder)) {
            const short id = resourceID(file.path, kCursorsFolder);
            fCursors[id] = parseCursor(file.path, file.bytes, id);
        } else if (file.path.starts_with(kMenuBarsFolder)) {
            const short id = resourceID(file.path, kMenuBarsFolder);
            fMenuBars[id] = parseMenuBar(file.path, file.bytes);
        }
    }
}

// The pointer leads into this object's own data and is good as long as the object lives; the other
// lookups below work the same way.
const std::vector<std::string>* CAppResources::stringList(short listID) const {
    const auto it = fStringLists.find(listID);
    return it == fStringLists.end() ? nullptr : &it->second;
}

const tAlertTemplate* CAppResources::alertTemplate(short alertID) const {
    const auto it = fAlerts.find(alertID);
    return it == fAlerts.end() ? nullptr : &it->second;
}

const tMenuTemplate* CAppResources::menuTemplate(short menuID) const {
    const auto it = fMenus.find(menuID);
    return it == fMenus.end() ? nullptr : &it->second;
}

const std::vector<short>* CAppResources::menuBar(short menuBarID) const {
    const auto it = fMenuBars.find(menuBarID);
    return it == fMenuBars.end() ? nullptr : &it->second;
}

const tCursorTemplate* CAppResources::cursorTemplate(short cursorID) const {
    const auto it = fCursors.find(cursorID);
    return it == fCursors.end() ? nullptr : &it->second;
}

std::vector<short> CAppResources::stringListIDs() const {
    std::vector<short> ids;
    for (const auto& [id, entries] : fStringLists)
        ids.push_back(id);
    return ids;
}

std::vector<short> CAppResources::alertIDs() const {
    std::vector<short> ids;
    for (const auto& [id, alert] : fAlerts)
        ids.push_back(id);
    return ids;
}

const CAppResources& appResources() {
    // Built at the first call, once even when several threads call together, and kept until the
    // program ends. If parsing throws, the object does not count as built and the next call tries
    // again.
    static const CAppResources resources(embeddedFiles());
    return resources;
}

} // namespace vorn

// The pointer leads into `buttons`, so it must not be kept while buttons are still being added.
const tAlertButton* tAlertTemplate::findButton(short item) const {
    for (const tAlertButton& button : buttons)
        if (button.item == item)
            return &button;
    return nullptr;
}

void GetIndString(Str255& text, short listID, short index) {
    // Cleared first, so an unknown list or an index outside it leaves an empty string rather than
    // the old text. Indexes count from 1: index 1 is the first entry.
    text = Str255();
    const auto* entries = vorn::appResources().stringList(listID);
    if (entries && index >= 1 && size_t(index) <= entries->size())
        text.assign((*entries)[index - 1]);
}

void GetIndString(StringPtr text, short listID, short index) {
    if (!text)
        return;
    Str255 entry;
    GetIndString(entry, listID, index);
    // Copies the length byte and the characters, so "OK" takes 3 bytes. The buffer behind `text`
    // must have room for the entry, up to 256 bytes.
    std::memcpy(text, entry.bytes, entry.length() + 1);
}

short CountIndStrings(short listID) {
    const auto* entries = vorn::appResources().stringList(listID);
    // The cast loses nothing, as parseStringList refuses longer lists. An unknown list and an
    // empty one both give 0.
    return entries ? static_cast<short>(entries->size()) : 0;
}

const tAlertTemplate* findAlertTemplate(short alertID) { return vorn::appResources().alertTemplate(alertID); }

const tMenuTemplate* findMenuTemplate(short menuID) { return vorn::appResources().menuTemplate(menuID); }

const std::vector<short>* findMenuBar(short menuBarID) { return vorn::appResources().menuBar(menuBarID); }

const tCursorTemplate* findCursorTemplate(short cursorID) { return vorn::appResources().cursorTemplate(cursorID); }

// Puts the texts in place of ^0 to ^3, line by line, and drops a line that held nothing but
// parameters and came out empty: "Disk ^0", line break, "^1" with the texts "A" and "" gives just
// "Disk A". Inserted text is not searched again, so a "^1" inside a parameter stays as it is.
std::string expandAlertMessage(std::string_view message, std::span<const std::string> paramTexts) {
    std::string out;
    size_t start = 0;
    bool firstLine = true;
    // The test includes the end itself, so an empty last line still gets its turn and a message's
    // closing line break is kept.
    while (start <= message.size()) {
        size_t end = message.find('\n', start);
        if (end == std::string_view::npos)
            end = message.size();
        const std::string_view line = message.substr(start, end - start);
        std::string expanded;
        // An empty line has no parameters and so is never dropped; blank lines set in the message
        // remain.
        bool onlyParams = !line.empty();
        for (size_t i = 0; i < line.size(); ++i) {
            // A '^' at the end of the line or before any other character, as in "^4", is ordinary
            // text.
            const bool param = line[i] == '^' && i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '3';
            if (param) {
                const size_t n = size_t(line[i + 1] - '0');
                // A parameter the caller did not pass counts as empty.
                if (n < paramTexts.size())
                    expanded += paramTexts[n];
                ++i;
            } else {
                expanded += line[i];
                onlyParams = false;
            }
        }
        if (!(onlyParams && expanded.empty())) {
            // The flag tells whether a line was written; testing `out` for emptiness would lose
            // the break after a blank first line.
            if (!firstLine)
                out += '\n';
            out += expanded;
            firstLine = false;
        }
        start = end + 1;
    }
    return out;
}
