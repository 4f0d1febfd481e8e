#pragma once
// The application's string lists and alert templates, read from the data files of resources/
// (compiled into the program; format in resources/README.md). They are parsed once, on first
// use; a malformed file is a fault of the program and raises TResourceFormatError.

#include "platform/resources/EmbeddedResources.h"
#include "platform/toolbox/PascalString.h"

#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Entry `index` (from 1) of string list `listID`, as Mac OS Roman; empty when the list or the
// entry is missing.
void GetIndString(Str255& text, short listID, short index);
void GetIndString(StringPtr text, short listID, short index);
// The number of entries of a string list; 0 when it is missing.
short CountIndStrings(short listID);

enum class AlertIcon { none, note, caution, stop };

struct tAlertButton {
    short item = 0;   // item number; item 1 is the first button
    std::string text; // UTF-8
};

struct tAlertTemplate {
    short id = 0;
    AlertIcon icon = AlertIcon::note;
    std::string title;                 // UTF-8, may be empty
    std::string message;               // UTF-8; ^0 to ^3 stand for the parameter texts
    std::vector<tAlertButton> buttons; // ascending item numbers
    short defaultItem = 1;
    short cancelItem = 0; // 0: the alert has no cancel item

    const tAlertButton* findButton(short item) const;
};

// The alert of that id, or null when the application has none.
const tAlertTemplate* findAlertTemplate(short alertID);

// The message of an alert with ^0 to ^3 replaced by the texts; a line of the template that held
// only parameter texts, all of them empty, is left out.
std::string expandAlertMessage(std::string_view message, std::span<const std::string> paramTexts);

struct tMenuItemTemplate {
    std::string text;     // Mac OS Roman; "-" is a separator
    long command = 0;     // the command number the item sends; 0 for none
    std::string shortcut; // a key sequence in Qt's portable form ("Ctrl+Q"), may be empty
};

struct tMenuTemplate {
    short id = 0;
    std::string title; // Mac OS Roman
    std::vector<tMenuItemTemplate> items;
};

// A 16 x 16 one-bit cursor: each row's image and mask bits, most significant bit leftmost.
struct tCursorTemplate {
    short id = 0;
    unsigned short data[16] = {};
    unsigned short mask[16] = {};
    short hotSpotH = 0;
    short hotSpotV = 0;
};

// The cursor of that id, or null when the application has none.
const tCursorTemplate* findCursorTemplate(short cursorID);

// The menu of that id, or null when the application has none.
const tMenuTemplate* findMenuTemplate(short menuID);
// The menu ids of a menu bar, left to right; null when there is no such menu bar.
const std::vector<short>* findMenuBar(short menuBarID);

namespace vorn {

class TResourceFormatError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// One set of parsed resources. The program's own set is appResources(); tests parse their own.
class CAppResources {
public:
    // Parses every string list (strings/<id>.txt), alert (alerts/<id>.txt), menu
    // (menus/<id>.txt), menu bar (menubars/<id>.txt) and cursor (cursors/<id>.txt) of the files;
    // other files are not read. Throws
    // TResourceFormatError naming the file and line at fault.
    explicit CAppResources(std::span<const EmbeddedFile> files);

    // Mac OS Roman entries of a list, or null.
    const std::vector<std::string>* stringList(short listID) const;
    const tAlertTemplate* alertTemplate(short alertID) const;
    const tMenuTemplate* menuTemplate(short menuID) const;
    const std::vector<short>* menuBar(short menuBarID) const;
    const tCursorTemplate* cursorTemplate(short cursorID) const;
    std::vector<short> stringListIDs() const;
    std::vector<short> alertIDs() const;

private:
    std::map<short, std::vector<std::string>> fStringLists;
    std::map<short, tAlertTemplate> fAlerts;
    std::map<short, tMenuTemplate> fMenus;
    std::map<short, std::vector<short>> fMenuBars;
    std::map<short, tCursorTemplate> fCursors;
};

// The program's resources, parsed on first use.
const CAppResources& appResources();

} // namespace vorn
