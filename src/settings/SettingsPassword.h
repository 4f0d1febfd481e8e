#pragma once
// The one password that guards the preference panels, the backup window and the kiosk exit.
//
// Only a salted hash is ever kept: the user defaults hold it under kSettingsPasswordKey, and
// while that key is absent (or damaged) the factory hash is in force. A new password is hashed
// with yescrypt and stored at once, so it survives a restart; the clear text lives only in the
// caller's buffer and is wiped from every buffer of this unit after use. Letter case never
// matters, as the operations manual says: the text is folded to upper case before it is hashed.
// A hash stored before that rule (of the text as typed) still matches the text as typed, all in
// upper or all in lower case, and is stored folded at its first match. An empty password is never
// accepted.

#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <string>
#include <string_view>

inline constexpr std::string_view kSettingsPasswordKey = "settingsPasswordHash";

// Kinds of password request, each with its prompt.
inline constexpr short kPasswordCurrent = 5136;
inline constexpr short kPasswordNew = 5147;
inline constexpr short kPasswordNewAgain = 5148;

// The prompt of a request kind; empty for a kind without one (the window keeps its own).
std::string_view passwordPrompt(short kind);

// The dialog that asks for a password (window 1293). The window layer installs one; without
// one every request reads as cancelled.
class MPasswordDialog {
public:
    virtual ~MPasswordDialog() = default;
    // Shows the prompt of `kind`; on return `typed` holds what was typed (Mac OS Roman) and the
    // result tells whether the dialog was confirmed with 'ok  '.
    virtual bool runPasswordDialog(short kind, Str255& typed) = 0;
};
// The dialog (borrowed); without one every password question is cancelled.
extern vorn::Installed<MPasswordDialog*> gPasswordDialog;

// Hashes the password (folded to upper case) and stores the hash, synchronising the store; 0, or -1 when the text is
// null, empty, holds a NUL byte or cannot be hashed (nothing changes then).
short LSetPassword(unsigned char* password);
// The clear text is never kept, so the buffer receives an empty string (the older settings
// file is written with an empty password field this way); 0, or -1 without a buffer.
short LGetPassword(unsigned char* buffer);
// True when the text equals the current password, letter case aside; an empty or null text never
// matches.
bool LMatchPassword(unsigned char* password);

// Runs the password dialog; `buffer` (256 bytes) receives the typed text in every case; true
// when confirmed.
bool getPasswordString(short kind, unsigned char* buffer);
// Asks for the current password: true when confirmed and matching; a wrong one beeps and shows
// " Invalid Password!" in a window whatever the message setting. The kiosk start window asks
// this before it gives the menu bar back.
bool getValidPassword();
// Asks for the current password and twice for the new one; true when the password changed.
bool changePassword();

// Makes the factory password current again (the settings panel's factory settings).
void resetSettingsPasswordToFactory();
// The hash in force: the stored one when it is sound, else the factory hash.
std::string currentSettingsPasswordHash();
// Whether a stored value is a hash this unit accepts (yescrypt or SHA-512 crypt form).
bool isSoundPasswordHash(std::string_view hash);

// The typing model of the dialog's entry view: characters from ' ' to 'z' are taken, the
// delete key (key code 51) clears the whole entry, anything else is ignored.
class CPasswordEntry {
public:
    static constexpr UInt16 kDeleteKeyCode = 51;

    CPasswordEntry() = default;
    ~CPasswordEntry();
    CPasswordEntry(const CPasswordEntry&) = delete;
    CPasswordEntry& operator=(const CPasswordEntry&) = delete;

    void keyDown(unsigned char character, UInt16 keyCode);
    // The typed text (Mac OS Roman).
    const Str255& GetString() const { return fTyped; }
    // One bullet per typed character (UTF-8), as the static text 'text' shows.
    std::string bullets() const;
    void clear();

private:
    Str255 fTyped;
};
