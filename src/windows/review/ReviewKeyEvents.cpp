/*
 * Turns a Qt key press into the pair of classic character and key code that the review window
 * decides on. Keypad Enter is settled first, then the fixed table is searched, and a key found in
 * neither falls back on the single printable character it typed, for which no key code is set
 * here.
 */
#include "windows/review/ReviewKeyEvents.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace {

struct tNamedKey {
    int qtKey;
    UInt8 character;
    short keyCode;
};

// One character serves all twelve function keys, so only the key code tells them apart: F1 gives
// 122, F2 gives 120.
constexpr UInt8 kFunctionKeyCharacter = 0x10;

// The count must match the rows, since fewer rows would leave zero-filled entries at the end of
// the search.
constexpr std::array<tNamedKey, 27> kKeys{{
    {Qt::Key_Left, kLeftArrowCharacter, 123},
    {Qt::Key_Right, kRightArrowCharacter, 124},
    {Qt::Key_Down, kDownArrowCharacter, 125},
    {Qt::Key_Up, kUpArrowCharacter, 126},
    {Qt::Key_Home, kHomeCharacter, 115},
    {Qt::Key_End, kEndCharacter, 119},
    {Qt::Key_PageUp, kPageUpCharacter, 116},
    {Qt::Key_PageDown, kPageDownCharacter, 121},
    {Qt::Key_Escape, kEscapeCharacter, kEscapeKeyCode},
    {Qt::Key_Clear, kEscapeCharacter, kKeypadClearKeyCode},
    {Qt::Key_Backspace, kBackspaceCharacter, kDeleteKeyCode},
    {Qt::Key_Delete, 127, 117},
    {Qt::Key_Return, kReturnCharacter, 36},
    {Qt::Key_Tab, kTabCharacter, 48},
    {Qt::Key_Space, kSpaceCharacter, 49},
    {Qt::Key_F1, kFunctionKeyCharacter, 122},
    {Qt::Key_F2, kFunctionKeyCharacter, 120},
    {Qt::Key_F3, kFunctionKeyCharacter, 99},
    {Qt::Key_F4, kFunctionKeyCharacter, 118},
    {Qt::Key_F5, kFunctionKeyCharacter, 96},
    {Qt::Key_F6, kFunctionKeyCharacter, 97},
    {Qt::Key_F7, kFunctionKeyCharacter, 98},
    {Qt::Key_F8, kFunctionKeyCharacter, 100},
    {Qt::Key_F9, kFunctionKeyCharacter, 101},
    {Qt::Key_F10, kFunctionKeyCharacter, 109},
    {Qt::Key_F11, kFunctionKeyCharacter, 103},
    {Qt::Key_F12, kFunctionKeyCharacter, 111},
}};

} // namespace

std::optional<tReviewKey> reviewKeyOf(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return std::nullopt;
    tReviewKey key;
    key.repeat = event.isAutoRepeat();
    // Enter is the keypad's (the main keyboard's is Return).
    if (event.key() == Qt::Key_Enter) {
        key.character = kEnterCharacter;
        key.keyCode = kKeypadEnterKeyCode;
        return key;
    }
    // Searched before the text, as Space would pass the text check too, but without its key code
    // 49.
    for (const tNamedKey& named : kKeys) {
        if (named.qtKey == event.key()) {
            key.character = named.character;
            key.keyCode = named.keyCode;
            return key;
        }
    }
    const QString text = event.text();
    // Accepts 0x20 to 0x7E only: "a" passes as 0x61, "é" (0xE9) and a key without text give none.
    if (text.size() != 1 || text.at(0).unicode() < 0x20 || text.at(0).unicode() > 0x7E)
        return std::nullopt;
    key.character = UInt8(text.at(0).unicode());
    return key;
}
