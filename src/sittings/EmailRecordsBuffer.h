#pragma once
// The e-mail records as an older station stored them with an image: six entries 100 bytes
// apart; within entry k (from byte 100 k) bytes 15 to 39 hold the last name, 40 to 64 the first
// name and 65 to 114 the address, which runs 15 bytes into the next entry's area. Blanks pad
// each text, which ends at a zero byte (the part of the buffer the file did not fill); bytes 0 to
// 14 of an entry are not read.

#include "sittings/EmailAddresses.h"

#include <span>
#include <vector>

// The six records, every text without its trailing blanks (a last name kept its blanks before,
// which then went out with the address). A buffer too short for a text gives what it holds of
// it and nothing past its end.
std::vector<tEmailRecord> emailRecordsFromStoredBuffer(std::span<const char> buffer);

// The reader of an older station's address buffer that the station installs: the buffer's
// records become the table that the next image's addresses are taken from.
void takeStoredEmailBuffer(char* buffer);

// The addresses an image's e-mail entry starts from: those kept beside the image, else those of
// the address file its older alias record points to; none when neither has any.
std::vector<tEmailRecord> emailAddressesOfImage(const FSSpec& image);
