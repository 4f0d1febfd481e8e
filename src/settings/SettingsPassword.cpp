#include "settings/SettingsPassword.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/framework/Cursors.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/Diagnostics.h"
#include "utilities/operator/UserMessages.h"

#include <crypt.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// The factory password, as a yescrypt hash of its folded form: the clear text appears nowhere in
// the program.
constexpr std::string_view kFactoryPasswordHash =
    "$y$j9T$J5vuLMsDcD33cyu26QToE/$4HsBAW6Q0ak4qxUGz4G1RxOOwcW5wGuZzxOZlu7K012";

void wipe(void* bytes, size_t count) { explicit_bzero(bytes, count); }

// crypt_data is large and holds the clear text while it works, so it lives on the heap and is
// wiped before it is freed.
struct tCryptScratch {
    std::unique_ptr<crypt_data> data = std::make_unique<crypt_data>();
    tCryptScratch() { std::memset(data.get(), 0, sizeof *data); }
    ~tCryptScratch() { wipe(data.get(), sizeof *data); }
};

// The clear text as a NUL-terminated buffer; nothing when it is empty or holds a NUL byte.
bool toCString(ConstStringPtr password, char (&text)[256]) {
    if (!password || password[0] == 0)
        return false;
    const size_t length = password[0];
    if (std::memchr(password + 1, 0, length))
        return false;
    std::memcpy(text, password + 1, length);
    text[length] = 0;
    return true;
}

// Letter case never matters in a password, so only its upper-case form is ever hashed. The
// entry takes nothing beyond 'z', so folding ASCII letters is the whole rule.
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

void foldCase(char (&text)[256]) {
    for (char* c = text; *c; ++c)
        *c = upper(*c);
}

void lowerCase(char (&text)[256]) {
    for (char* c = text; *c; ++c)
        if (*c >= 'A' && *c <= 'Z')
            *c = char(*c - 'A' + 'a');
}

std::optional<std::string> hashPassword(ConstStringPtr password) {
    char text[256];
    if (!toCString(password, text))
        return std::nullopt;
    foldCase(text);
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    std::optional<std::string> result;
    if (crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt)) {
        tCryptScratch scratch;
        const char* hash = crypt_r(text, salt, scratch.data.get());
        if (hash && isSoundPasswordHash(hash))
            result = std::string(hash);
    }
    wipe(text, sizeof text);
    return result;
}

bool constantTimeEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// Told in a window whatever the message setting: the operator has to know the password was
// refused and not merely mistyped into nowhere.
void refuse() {
    SysBeep(2);
    DisplayFailureMessage(" Invalid Password!");
}

// Two entries of the new password agree when they match as a password does, ignoring case.
bool sameText(const Str255& a, const Str255& b) {
    if (a.length() != b.length())
        return false;
    unsigned char difference = 0;
    for (size_t i = 1; i <= a.length(); ++i)
        difference |= static_cast<unsigned char>(upper(char(a.bytes[i])) ^ upper(char(b.bytes[i])));
    return difference == 0;
}

bool hashMatches(const char* text, const std::string& stored) {
    tCryptScratch scratch;
    const char* hash = crypt_r(text, stored.c_str(), scratch.data.get());
    return hash && hash[0] != '*' && constantTimeEqual(hash, stored);
}

} // namespace

std::string_view passwordPrompt(short kind) {
    switch (kind) {
    case kPasswordCurrent:
        return "Please Enter Current Password";
    case kPasswordNew:
        return "Please Enter NEW Password";
    case kPasswordNewAgain:
        return "Please Enter NEW Password AGAIN";
    default:
        return {};
    }
}

constinit vorn::Installed<MPasswordDialog*> gPasswordDialog;

bool isSoundPasswordHash(std::string_view hash) {
    if (hash.size() < 4 || hash.size() >= CRYPT_OUTPUT_SIZE)
        return false;
    if (!hash.starts_with("$y$") && !hash.starts_with("$6$"))
        return false;
    for (char c : hash)
        if (c <= ' ' || c > '~' || c == ':')
            return false;
    return true;
}

std::string currentSettingsPasswordHash() {
    const std::optional<tDefaultsData> stored = defaultsData(ReadFromMyUserDefaults(kSettingsPasswordKey));
    if (stored) {
        const std::string hash(stored->begin(), stored->end());
        if (isSoundPasswordHash(hash))
            return hash;
        reportDiagnostic(eDiagnosticCategory::settings,
                         "settings password: the stored hash is damaged; the factory password holds");
    }
    return std::string(kFactoryPasswordHash);
}

void resetSettingsPasswordToFactory() {
    WriteToMyUserDefaults(tDefaultsData(kFactoryPasswordHash.begin(), kFactoryPasswordHash.end()), kSettingsPasswordKey,
                          true);
}

short LSetPassword(unsigned char* password) {
    const std::optional<std::string> hash = hashPassword(password);
    if (!hash)
        return -1;
    WriteToMyUserDefaults(tDefaultsData(hash->begin(), hash->end()), kSettingsPasswordKey, true);
    return 0;
}

short LGetPassword(unsigned char* buffer) {
    if (!buffer)
        return -1;
    buffer[0] = 0;
    return 0;
}

bool LMatchPassword(unsigned char* password) {
    char text[256];
    if (!toCString(password, text))
        return false;
    const std::string stored = currentSettingsPasswordHash();
    char folded[256];
    std::memcpy(folded, text, sizeof text);
    foldCase(folded);
    bool matches = hashMatches(folded, stored);
    if (!matches) {
        // A hash stored before the case was folded holds the text as it was typed: it matches
        // as typed, or typed all in upper or all in lower case, and is then stored folded, so
        // that from now on any case matches.
        char lower[256];
        std::memcpy(lower, text, sizeof text);
        lowerCase(lower);
        matches = hashMatches(text, stored) || hashMatches(lower, stored);
        wipe(lower, sizeof lower);
        if (matches && LSetPassword(password) != 0)
            reportDiagnostic(eDiagnosticCategory::settings,
                             "settings password: the older hash matched but could not be renewed");
    }
    wipe(folded, sizeof folded);
    wipe(text, sizeof text);
    return matches;
}

bool getPasswordString(short kind, unsigned char* buffer) {
    Str255 typed;
    MPasswordDialog* const dialog = gPasswordDialog.get();
    const bool confirmed = dialog && dialog->runPasswordDialog(kind, typed);
    if (buffer)
        std::memcpy(buffer, typed.bytes, size_t(typed.length()) + 1);
    wipe(typed.bytes, sizeof typed.bytes);
    return confirmed;
}

bool getValidPassword() {
    SetCursor(&standardArrowCursor());
    Str255 typed;
    bool valid = false;
    if (getPasswordString(kPasswordCurrent, typed.bytes)) {
        valid = LMatchPassword(typed.bytes);
        if (!valid)
            refuse();
    }
    wipe(typed.bytes, sizeof typed.bytes);
    return valid;
}

bool changePassword() {
    Str255 entry;
    if (!getPasswordString(kPasswordCurrent, entry.bytes)) {
        wipe(entry.bytes, sizeof entry.bytes);
        return false;
    }
    const bool current = LMatchPassword(entry.bytes);
    wipe(entry.bytes, sizeof entry.bytes);
    if (!current) {
        refuse();
        return false;
    }

    Str255 first;
    Str255 second;
    bool changed = false;
    if (getPasswordString(kPasswordNew, first.bytes) && getPasswordString(kPasswordNewAgain, second.bytes)) {
        if (!sameText(first, second))
            DisplayFailureMessage("Passwords Did NOT Match!");
        else if (first.empty())
            DisplayFailureMessage("An empty password is not allowed.");
        else if (LSetPassword(first.bytes) != 0)
            DisplayFailureMessage("The new password could not be stored.");
        else
            changed = true;
    }
    wipe(first.bytes, sizeof first.bytes);
    wipe(second.bytes, sizeof second.bytes);
    DisplayNormalMessage(changed ? "Password CHANGED!" : "Password NOT changed!");
    return changed;
}

CPasswordEntry::~CPasswordEntry() { clear(); }

void CPasswordEntry::keyDown(unsigned char character, UInt16 keyCode) {
    if (keyCode == kDeleteKeyCode) {
        clear();
        return;
    }
    if (character >= ' ' && character <= 'z' && fTyped.length() < Str255::kCapacity) {
        const size_t length = fTyped.length();
        fTyped.bytes[length + 1] = character;
        fTyped.bytes[0] = static_cast<unsigned char>(length + 1);
    }
}

std::string CPasswordEntry::bullets() const {
    std::string shown;
    for (size_t i = 0; i < fTyped.length(); ++i)
        shown += "\u2022";
    return shown;
}

void CPasswordEntry::clear() { wipe(fTyped.bytes, sizeof fTyped.bytes); }
