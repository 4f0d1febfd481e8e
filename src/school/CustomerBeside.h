#pragma once
// The customer of an image and the customer's file ("<customer>.info") in the image's own folder.
// The compiles work on folders of many sittings, so the file is looked for beside each image,
// not in the sitting that happens to be open.

#include "sittings/CustomerOrderFiles.h"

#include <array>
#include <filesystem>
#include <string>

// The customer name of the image's file name (the text before the first underscore, else before
// the last period), as UTF-8.
std::string customerOfImage(const std::filesystem::path& image);

// The customer's file beside the image: noErr with the record; fnfErr when there is none;
// bdNamErr for a customer that is no safe name; another code (reported) when it cannot be read.
OSErr readCustomerBeside(const std::filesystem::path& image, const std::string& customer, tCustOrder* record);

// As the sitting's customers: a customer without a file counts as processed.
bool wasCustomerProcessedBeside(const std::filesystem::path& image);
// Marks the image's customer processed now; false when its file is missing or unreadable (left
// as it is).
bool markCustomerProcessedBeside(const std::filesystem::path& image);
// Today becomes the order date of the customer's file beside the image (the customer name in
// capitals); false when there is no sound file.
bool updateOrderDateBeside(const std::filesystem::path& image);
// Creates the customer's file beside a sitting folder's images when it is missing; false when
// it could not be made or the name is not safe.
bool ensureCustomerFile(const std::filesystem::path& folder, const std::string& customer);
// The student's database record becomes the twenty texts of the customer's file in the sitting
// folder (made when missing), marked as filled; MacRoman texts. False when it could not be
// written or the name is not safe.
bool takeRecordIntoCustomerFile(const std::filesystem::path& folder, const std::string& customer,
                                const std::array<std::string, kCustOrderTextFieldCount>& texts);
