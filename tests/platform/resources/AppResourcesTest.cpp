/*
 * Checks the texts, alerts and menus built into the program, and the parser that reads them. The
 * first tests ask the program's own resources, through GetIndString, findAlertTemplate and
 * findMenuBar, for the numbers its code relies on. The format tests hand small files from memory
 * to CAppResources and look at what was read or at the error thrown. The last ones put texts into
 * alert messages with expandAlertMessage. Tables of named rows drive most of the broader checks.
 */
#include "platform/resources/AppResources.h"

#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using table_rows::PrintTo;
using vorn::CAppResources;
using vorn::EmbeddedFile;
using vorn::TResourceFormatError;

// Entries are numbered from 1, and a missing list or entry gives an empty string, so an empty
// answer does not tell which of the two was missing.
std::string entryText(short listID, short index) {
    Str255 text;
    GetIndString(text, listID, index);
    return std::string(text.text());
}

// --- The program's own resources ---

TEST(ProgramResources, AllParse) { EXPECT_NO_THROW(vorn::appResources()); }

// One string list and the entry numbers in it that must have a text.
struct FixedEntries {
    const char* name;
    short listID;
    std::vector<short> entries;
};

class ProgramStringLists : public testing::TestWithParam<FixedEntries> {};

// Every entry the code shows by number has a text.
TEST_P(ProgramStringLists, HoldTheEntriesTheCodeShows) {
    for (short entry : GetParam().entries)
        EXPECT_FALSE(entryText(GetParam().listID, entry).empty())
            << "list " << GetParam().listID << " entry " << entry << " is empty";
}

// Numbers left out of a row are not checked here. List 4100 starts at 9 because lower entries may
// be blank: MissingEntries below counts on its entry 1 having no text.
INSTANTIATE_TEST_SUITE_P(
    Lists, ProgramStringLists,
    testing::Values(FixedEntries{"file_system_4100", 4100, {9,  12, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                                            23, 24, 25, 26, 27, 28, 29, 30, 31, 32}},
                    FixedEntries{"offscreens_4101", 4101, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 17, 18, 19}},
                    FixedEntries{"memory_4102", 4102, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
                    FixedEntries{"folders_4104", 4104, {7, 8}},
                    FixedEntries{"warnings_4105", 4105, {4, 10, 11, 12, 13, 14, 15, 16, 31, 33, 50}},
                    FixedEntries{"images_4106", 4106, {1, 30}}, FixedEntries{"camera_4004", 4004, {8}},
                    FixedEntries{"main_window_4005", 4005, {21}}, FixedEntries{"review_4110", 4110, {4}},
                    FixedEntries{"prompts_4112", 4112, {3, 4, 5, 6, 12, 13, 20, 22, 24, 27, 28, 40, 42, 43}},
                    FixedEntries{"progress_4115", 4115, {1, 2, 3}}, FixedEntries{"layouts_4600", 4600, {3}},
                    FixedEntries{"pictures_4700", 4700, {1}}),
    table_rows::rowName);

// A printer type is found again by its name, reading entries until the first empty one, so all
// 44 names must be there and differ; entry 45 must be missing.
TEST(ProgramResources, PrinterNamesNameEveryTypeOnce) {
    EXPECT_EQ(CountIndStrings(4002), 44);
    std::set<std::string> names;
    for (short type = 1; type <= 44; ++type) {
        const std::string name = entryText(4002, type);
        EXPECT_FALSE(name.empty()) << "printer type " << type;
        // insert reports false for a name already seen. A repeated name would make the lookup by
        // name stop at the earlier type and never reach the later one.
        EXPECT_TRUE(names.insert(name).second) << "printer name used twice: " << name;
    }
    // The empty answer past the end is what stops a search that reads until the first empty entry.
    EXPECT_EQ(entryText(4002, 45), "");
}

TEST(ProgramResources, InputNamesNameEveryInputType) {
    // These names must be present, but unlike the printer names they are not checked for repeats.
    EXPECT_EQ(CountIndStrings(4003), 18);
    for (short type = 1; type <= 18; ++type)
        EXPECT_FALSE(entryText(4003, type).empty()) << "input type " << type;
}

// One alert and the button item numbers it must offer.
struct FixedAlert {
    const char* name;
    short alertID;
    std::vector<short> items;
};

class ProgramAlerts : public testing::TestWithParam<FixedAlert> {};

TEST_P(ProgramAlerts, HaveTheItemsTheCodeTestsFor) {
    const tAlertTemplate* alert = findAlertTemplate(GetParam().alertID);
    // Ends the test for a missing alert, since the loop below goes through the pointer.
    ASSERT_NE(alert, nullptr);
    for (short item : GetParam().items)
        EXPECT_NE(alert->findButton(item), nullptr) << "item " << item;
}

// Item numbers need not follow one another: alert 4003 has buttons 1 and 4 and is not asked for 2
// or 3.
INSTANTIATE_TEST_SUITE_P(
    Alerts, ProgramAlerts,
    testing::Values(FixedAlert{"quit_1000", 1000, {1, 2}}, FixedAlert{"message_1001", 1001, {1}},
                    FixedAlert{"kodak_input_1020", 1020, {1, 2}}, FixedAlert{"settings_imported_1025", 1025, {1, 2}},
                    FixedAlert{"thumbnails_1038", 1038, {1, 2}}, FixedAlert{"stop_thumbnails_1039", 1039, {1, 2}},
                    FixedAlert{"keep_found_1042", 1042, {1, 2}}, FixedAlert{"delete_marked_1046", 1046, {1, 2, 3}},
                    FixedAlert{"delete_unmarked_1047", 1047, {1, 2, 3}}, FixedAlert{"stop_task_1050", 1050, {1, 2}},
                    FixedAlert{"empty_folder_1061", 1061, {1, 2}}, FixedAlert{"delete_all_1077", 1077, {1, 2, 3}},
                    FixedAlert{"database_1079", 1079, {1, 2}}, FixedAlert{"no_canvas_3005", 3005, {1}},
                    FixedAlert{"settings_too_old_4001", 4001, {1}}, FixedAlert{"settings_too_new_4003", 4003, {1, 4}}),
    table_rows::rowName);

TEST(ProgramResources, MessageAlertShowsItsFirstTwoTexts) {
    const tAlertTemplate* alert = findAlertTemplate(1001);
    ASSERT_NE(alert, nullptr);
    // Four texts are given but two are empty; the result must end after "Second", with no blank
    // lines left for the others.
    const std::string texts[] = {"Disk full", "Second", "", ""};
    EXPECT_EQ(expandAlertMessage(alert->message, texts), "Disk full\nSecond");
    EXPECT_EQ(alert->defaultItem, 1);
}

// --- Reading entries ---

struct LookupCase {
    const char* name;
    short listID;
    short index;
};

// Holds the lookups that find nothing, both in lists that exist and in one that does not.
class MissingEntries : public testing::TestWithParam<LookupCase> {};

TEST_P(MissingEntries, ReadAsEmptyText) {
    // Starts with a text so that a call which left the buffer as it was would be noticed: a failed
    // lookup has to clear it.
    Str255 text("stale");
    GetIndString(text, GetParam().listID, GetParam().index);
    EXPECT_TRUE(text.empty());
}

// The indexes 0 and -1 lie before the first entry and 17 comes right after the last one
// ProgramStringLists asks of list 4102. The unused entry is a number without a text in a list that
// does exist.
INSTANTIATE_TEST_SUITE_P(Lookups, MissingEntries,
                         testing::Values(LookupCase{"missing_list", 1234, 1}, LookupCase{"index_zero", 4102, 0},
                                         LookupCase{"negative_index", 4102, -1}, LookupCase{"past_the_last", 4102, 17},
                                         LookupCase{"unused_entry", 4100, 1}),
                         table_rows::rowName);

TEST(GetIndString, FillsARawLengthPrefixedBuffer) {
    unsigned char buffer[256];
    // Filled with a value other than zero, so the length byte and the text seen afterwards must
    // have been written by the call.
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    GetIndString(buffer, 4102, 7);
    EXPECT_EQ(pascalText(buffer), entryText(4102, 7));
    GetIndString(buffer, 1234, 1);
    // The first byte is the length, so a zero there is enough to make the text empty; what follows
    // it is not checked.
    EXPECT_EQ(buffer[0], 0);
}

TEST(CountIndStrings, IsZeroForAMissingList) { EXPECT_EQ(CountIndStrings(1234), 0); }

// --- The file format ---

CAppResources parse(std::vector<EmbeddedFile> files) { return CAppResources(files); }

TEST(StringListFormat, OneEntryPerLineSkippingComments) {
    // Comment lines take no number, but a blank line is an entry of its own, so "third" is entry 3
    // although it stands on the fifth line. In the file's text, \r stands for a carriage return,
    // \# starts an entry with a hash, and two backslashes stand for one.
    const auto resources = parse({{"strings/10.txt", "# header\nfirst\n\n# note\nthird\\r2nd line\n\\# not a comment\n"
                                                     "back\\\\slash\nlast without newline"}});
    const auto* list = resources.stringList(10);
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> expected = {
        "first", "", "third\r2nd line", "# not a comment", "back\\slash", "last without newline"};
    EXPECT_EQ(*list, expected);
}

TEST(StringListFormat, AFinalLineBreakAddsNoEntry) {
    // The break after "two" ends that line and does not open a third. An empty file makes a list
    // with no entries, which still exists, unlike a missing list.
    const auto resources = parse({{"strings/10.txt", "one\ntwo\n"}});
    EXPECT_EQ(resources.stringList(10)->size(), 2u);
    const auto empty = parse({{"strings/11.txt", ""}});
    EXPECT_EQ(empty.stringList(11)->size(), 0u);
}

TEST(StringListFormat, EntriesAreConvertedToMacRoman) {
    // The files are UTF-8 and the entries are kept in Mac Roman, where the ellipsis is the single
    // byte 0xC9 and the florin sign 0xC4.
    const auto resources = parse({{"strings/10.txt", "Getting Files…\nFolder ƒ\n"}});
    EXPECT_EQ((*resources.stringList(10))[0], "Getting Files\xC9");
    EXPECT_EQ((*resources.stringList(10))[1], "Folder \xC4");
}

TEST(StringListFormat, An255CharacterEntryFits) {
    // A Pascal string has one byte for its length, so 255 is the longest entry possible; the 256
    // characters of kEntryOf256 are refused.
    const std::string entry(255, 'x');
    const auto resources = parse({{"strings/10.txt", entry}});
    EXPECT_EQ((*resources.stringList(10))[0], entry);
}

TEST(ResourceFiles, OtherFoldersAreNotRead) {
    // Both texts would be errors in a string list, one by its escape and one by its carriage
    // return, so parsing without an exception shows that they were passed over.
    const auto resources = parse({{"views/1000.txt", "\\q not a string list"}, {"README.md", "\r\n"}});
    EXPECT_TRUE(resources.stringListIDs().empty());
    EXPECT_TRUE(resources.alertIDs().empty());
}

TEST(AlertFormat, ReadsEveryKey) {
    // Two message lines become one message joined by a line break, and spaces around a value are
    // dropped.
    const auto resources = parse({{"alerts/4003.txt", "# comment\n\nicon: stop\ntitle: Too New\nmessage: First ^0\n"
                                                      "message:   Second  \nbutton 4: Open…\nbutton 1: Quit\n"
                                                      "default: 4\ncancel: 1\n"}});
    const tAlertTemplate* alert = resources.alertTemplate(4003);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->id, 4003);
    EXPECT_EQ(alert->icon, AlertIcon::stop);
    EXPECT_EQ(alert->title, "Too New");
    EXPECT_EQ(alert->message, "First ^0\nSecond");
    ASSERT_EQ(alert->buttons.size(), 2u);
    // The file names button 4 first, yet button 1 comes first here: buttons are kept in the order
    // of their item numbers.
    EXPECT_EQ(alert->buttons[0].item, 1);
    EXPECT_EQ(alert->buttons[1].item, 4);
    // Captions of alerts stay in UTF-8 as written, whereas list entries and menu texts are turned
    // into Mac Roman.
    EXPECT_EQ(alert->buttons[1].text, "Open…");
    EXPECT_EQ(alert->defaultItem, 4);
    EXPECT_EQ(alert->cancelItem, 1);
    EXPECT_EQ(alert->findButton(2), nullptr);
}

TEST(MenuFormat, ReadsTheTitleAndEachItemsTextCommandAndShortcut) {
    // An item's fields are its text, command and shortcut, split at the bars. The last two may be
    // left out, giving command 0 and an empty shortcut, and a lone "-" is kept as an item of its
    // own.
    const auto resources = parse({{"menus/129.txt", "# Edit\ntitle: Édit\nitem: Undo | 101 | Ctrl+Z\nitem: -\n"
                                                    "item: Preferences… | 1014\nitem: About\n"},
                                  {"menubars/128.txt", "# bar\n129\n\n130\n"}});
    const tMenuTemplate* menu = resources.menuTemplate(129);
    ASSERT_NE(menu, nullptr);
    // The literal is split because a hex escape takes in all the hex digits after it, and the "d"
    // would become part of the number.
    EXPECT_EQ(menu->title, "\x83"
                           "dit");
    ASSERT_EQ(menu->items.size(), 4u);
    EXPECT_EQ(menu->items[0].text, "Undo");
    EXPECT_EQ(menu->items[0].command, 101);
    EXPECT_EQ(menu->items[0].shortcut, "Ctrl+Z");
    EXPECT_EQ(menu->items[1].text, "-");
    EXPECT_EQ(menu->items[2].text, "Preferences\xC9");
    EXPECT_EQ(menu->items[2].shortcut, "");
    EXPECT_EQ(menu->items[3].command, 0);
    // In a menu bar file blank lines are skipped, where in a string list they would count as
    // entries.
    EXPECT_EQ(*resources.menuBar(128), (std::vector<short>{129, 130}));
    EXPECT_EQ(resources.menuBar(129), nullptr);
}

TEST(ProgramResources, TheMenuBarsMenusExistAndSendCommands) {
    const std::vector<short>* bar = findMenuBar(128);
    // Needed before the loop, which goes through the pointer.
    ASSERT_NE(bar, nullptr);
    for (short menuID : *bar) {
        const tMenuTemplate* menu = findMenuTemplate(menuID);
        ASSERT_NE(menu, nullptr) << "menu " << menuID;
        EXPECT_FALSE(menu->title.empty()) << "menu " << menuID;
        // Command 0 is what an item without a command gets, so it is allowed for the "-" items
        // alone.
        for (const tMenuItemTemplate& item : menu->items)
            EXPECT_TRUE(item.text == "-" || item.command != 0) << "menu " << menuID << " item " << item.text;
    }
}

TEST(AlertFormat, DefaultsToANoteWithItemOneAsDefaultAndNoCancel) {
    // Gives just the message and one button. A cancel item of 0 means none, since 0 is refused as
    // a button number.
    const auto resources = parse({{"alerts/5.txt", "message: Hi\nbutton 1: OK\n"}});
    const auto* alert = resources.alertTemplate(5);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->icon, AlertIcon::note);
    EXPECT_EQ(alert->defaultItem, 1);
    EXPECT_EQ(alert->cancelItem, 0);
    EXPECT_EQ(alert->title, "");
}

// One bad file and the start of the error it must cause; the path is given without the
// "resources/" that the error puts before it.
struct MalformedCase {
    const char* name;
    const char* path;
    const char* bytes;
    const char* where; // the start of the error message
};

// Kept for the whole run because a case holds only a pointer to its characters; a temporary string
// would be gone before the test reads them.
const std::string kEntryOf256(256, 'x');

class MalformedFiles : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFiles, AreReportedWithFileAndLine) {
    const MalformedCase& c = GetParam();
    try {
        // The call must throw, as FAIL follows it. Comparing just the start of the message pins
        // the file, the line and the kind of error, and leaves the rest of the wording free.
        parse({{c.path, c.bytes}});
        FAIL() << "no error for " << c.name;
    } catch (const TResourceFormatError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with(c.where)) << error.what();
    }
}

// An error in a line gives the file and line number, counted from 1. Errors about the whole file,
// such as a missing message or a default that is no button, give the file alone, as do bad file
// names. The id 40000 is out of range because ids are shorts, which end at 32767. The snowman is
// valid UTF-8 but has no Mac Roman form, so it fails by another rule than the broken bytes do.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedFiles,
    testing::Values(
        MalformedCase{"unknown_escape", "strings/10.txt", "ok\nbad \\n\n", "resources/strings/10.txt:2: unknown"},
        MalformedCase{"trailing_backslash", "strings/10.txt", "bad \\", "resources/strings/10.txt:1: a backslash"},
        MalformedCase{"carriage_return", "strings/10.txt", "a\r\nb\r\n", "resources/strings/10.txt:1: carriage"},
        MalformedCase{"invalid_utf8", "strings/10.txt", "ok\n\xC9t\xE9\n", "resources/strings/10.txt:2: not valid"},
        MalformedCase{"no_mac_roman_form", "strings/10.txt", "snow \u2603\n",
                      "resources/strings/10.txt:1: a character"},
        MalformedCase{"too_long", "strings/10.txt", kEntryOf256.c_str(), "resources/strings/10.txt:1: longer"},
        MalformedCase{"name_not_a_number", "strings/abc.txt", "x", "resources/strings/abc.txt: expected"},
        MalformedCase{"id_out_of_range", "strings/40000.txt", "x", "resources/strings/40000.txt: expected"},
        MalformedCase{"wrong_extension", "alerts/1001.text", "x", "resources/alerts/1001.text: expected"},
        MalformedCase{"unknown_key", "alerts/1.txt", "message: m\nbutton 1: OK\ncolour: red\n",
                      "resources/alerts/1.txt:3: unknown key"},
        MalformedCase{"no_colon", "alerts/1.txt", "message: m\nbutton 1 OK\n", "resources/alerts/1.txt:2: expected"},
        MalformedCase{"bad_icon", "alerts/1.txt", "icon: big\nmessage: m\nbutton 1: OK\n",
                      "resources/alerts/1.txt:1: icon"},
        MalformedCase{"no_message", "alerts/1.txt", "button 1: OK\n",
                      "resources/alerts/1.txt: an alert needs a message"},
        MalformedCase{"no_button", "alerts/1.txt", "message: m\n", "resources/alerts/1.txt: an alert needs at least"},
        MalformedCase{"button_zero", "alerts/1.txt", "message: m\nbutton 0: OK\n", "resources/alerts/1.txt:2: button"},
        MalformedCase{"button_twice", "alerts/1.txt", "message: m\nbutton 1: OK\nbutton 1: No\n",
                      "resources/alerts/1.txt:3: button"},
        MalformedCase{"button_not_a_number", "alerts/1.txt", "message: m\nbutton one: OK\n",
                      "resources/alerts/1.txt:2: expected an item"},
        MalformedCase{"empty_caption", "alerts/1.txt", "message: m\nbutton 1:\n", "resources/alerts/1.txt:2: a button"},
        MalformedCase{"default_not_a_button", "alerts/1.txt", "message: m\nbutton 1: OK\ndefault: 2\n",
                      "resources/alerts/1.txt: the default"},
        MalformedCase{"cancel_not_a_button", "alerts/1.txt", "message: m\nbutton 1: OK\ncancel: 3\n",
                      "resources/alerts/1.txt: the cancel"},
        MalformedCase{"menu_command_not_a_number", "menus/128.txt", "title: File\nitem: Quit | q\n",
                      "resources/menus/128.txt:2: expected a command"},
        MalformedCase{"menu_item_without_text", "menus/128.txt", "item: | 36\n", "resources/menus/128.txt:1: expected"},
        MalformedCase{"menu_item_too_many_fields", "menus/128.txt", "item: Quit | 36 | Ctrl+Q | x\n",
                      "resources/menus/128.txt:1: expected"},
        MalformedCase{"menu_unknown_key", "menus/128.txt", "name: File\n", "resources/menus/128.txt:1: unknown key"},
        MalformedCase{"menu_bar_not_an_id", "menubars/128.txt", "128\nfile\n",
                      "resources/menubars/128.txt:2: expected a menu id"}),
    table_rows::rowName);

// --- Parameter texts in alert messages ---

struct ExpandCase {
    const char* name;
    const char* message;
    std::vector<std::string> texts;
    const char* expected;
};

class AlertMessageExpansion : public testing::TestWithParam<ExpandCase> {};

TEST_P(AlertMessageExpansion, PutsTheTextsIn) {
    EXPECT_EQ(expandAlertMessage(GetParam().message, GetParam().texts), GetParam().expected);
}

// A line is dropped when it held nothing but empty parameters, while "Count: ^0" keeps its words.
// Texts are put in once, so a text that is itself "^1" stays as it is, and a parameter with no
// text given counts as empty, turning "[^3]" into "[]". A caret before anything but 0 to 3 is
// ordinary text.
INSTANTIATE_TEST_SUITE_P(
    Messages, AlertMessageExpansion,
    testing::Values(ExpandCase{"all_four", "^0-^1-^2-^3", {"a", "b", "c", "d"}, "a-b-c-d"},
                    ExpandCase{"repeated", "^0 and ^0", {"x", "", "", ""}, "x and x"},
                    ExpandCase{"empty_parameter_lines_dropped", "^0\n^1\n^2\n^3", {"only", "", "", ""}, "only"},
                    ExpandCase{"line_with_words_kept", "Count: ^0\nDone", {"", "", "", ""}, "Count: \nDone"},
                    ExpandCase{"not_a_parameter", "^4 ^ ^x 100^", {"a", "b", "c", "d"}, "^4 ^ ^x 100^"},
                    ExpandCase{"texts_not_expanded_again", "^0", {"^1", "b", "", ""}, "^1"},
                    ExpandCase{"fewer_texts_given", "[^3]", {"a"}, "[]"}),
    table_rows::rowName);

} // namespace
