#pragma once
// Customers' e-mail addresses kept with their images for the later upload: up to six per image,
// each with the customer's first and last name, kept beside the upload in a text file named
// after the image ("<image name> e-mail.txt", six records of 100 characters: the address, the
// first name and the last name in fields of 64, 18 and 18), in the internet upload folder of the
// settings or, without one, beside the image.

#include "platform/files/FileTypes.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kEmailRecordCount = 6;

struct tEmailRecord {
    std::string firstName;
    std::string lastName;
    std::string address;
    friend bool operator==(const tEmailRecord&, const tEmailRecord&) = default;
};

// Whether an operator's or customer's text is acceptable as an e-mail address: none of
// / \ " ' + = , ; : in it, a letter last, no ".@" or "@.", no "www" after the "@", and an "@" and
// a "." in more than five characters.
bool isValidEmailAddress(std::string_view address);

// Writes the records kept for the image (at most six; what is longer than its field is cut);
// false when they could not be written.
bool keepEmailAddresses(const FSSpec& image, const std::vector<tEmailRecord>& records);
// The records kept for the image, without the empty ones; none when nothing was kept.
std::vector<tEmailRecord> keptEmailAddresses(const FSSpec& image);
