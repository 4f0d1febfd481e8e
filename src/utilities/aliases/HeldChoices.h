#pragma once
// Folders, files and programs the operator chooses in a window with OK and Cancel are held until
// that OK. Such a window opens a level of held choices for its time (CHeldChoices); levels nest
// as the windows do (the settings window, a panel of it, a sub-window the panel opens). A choice
// made while a level is open is held by the innermost one: OK hands the level's choices to the
// level around it and the outermost does their work; Cancel, or a level that ends without OK,
// drops them, each putting back what it had changed in memory. While a chosen folder's alias is
// held, reading that alias (AliasRecords.h) finds the held one, so a window shows what its OK
// will store. Event-thread calls.

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct tHeldChoice {
    // A later choice of the same key replaces the work of an earlier one; the earliest put-back
    // stays, so dropping gives back what was there before any of them.
    std::string key;
    std::function<void()> store = {};   // what OK finally does; may be empty
    std::function<void()> putBack = {}; // what dropping undoes in memory; may be empty
    // The alias record held for reading under its alias id; 0: none.
    short aliasID = 0;
    std::vector<unsigned char> aliasRecord = {};
};

class CHeldChoices {
public:
    // Opens a level inside those open.
    CHeldChoices();
    // Drops what the level still holds.
    ~CHeldChoices();
    CHeldChoices(const CHeldChoices&) = delete;
    CHeldChoices& operator=(const CHeldChoices&) = delete;

    // Hands what the level holds to the level around it, or, the outermost, does its work (oldest
    // first); the level is empty after.
    void Confirm();
    // Forgets what the level holds, putting back newest first.
    void Drop();
    bool IsEmpty() const { return fChoices.empty(); }

private:
    friend void takeChoice(tHeldChoice choice);
    friend const std::vector<unsigned char>* heldAliasRecord(short aliasID);
    void Hold(tHeldChoice choice);

    std::vector<tHeldChoice> fChoices;
};

// Holds the choice in the innermost level; with none open, does its work at once.
void takeChoice(tHeldChoice choice);
// The alias record held under the id by the innermost level holding one; null when none is.
const std::vector<unsigned char>* heldAliasRecord(short aliasID);

// A file a window keeps in a record by its name alone: the record takes it at once, so the
// window shows it, and the choice is held under `key`; dropping it gives the record its value back.
template <class T> void takeRecordChoice(const std::string& key, T& value, T chosen) {
    takeChoice({.key = key, .putBack = [&value, old = value] { value = old; }});
    value = std::move(chosen);
}
