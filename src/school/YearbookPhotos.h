#pragma once
// The yearbook photos of a sitting folder: each customer's file ("<customer>.info") may name the
// customer's yearbook photo. The names come from files anyone may have edited, so a name is
// taken only as one safe name component of a visible file of that folder; the folder is listed
// once and the names matched against it.

#include <filesystem>
#include <vector>

// The photos in the order of their customers' names; a customer without a photo, or whose photo
// is missing, is passed over; an unsafe name is reported and passed over.
std::vector<std::filesystem::path> yearbookPhotosOf(const std::filesystem::path& folder);

// Marks the last image (in name order) of each customer with a customer file in the folder as
// the customer's yearbook photo; only the customer's own images count (SMITHSON_1 is not
// SMITH's), and a name longer than the customer file keeps is reported and passed over. The
// number of customers marked.
int markLastImagesAsYearbookPhotos(const std::filesystem::path& folder);
