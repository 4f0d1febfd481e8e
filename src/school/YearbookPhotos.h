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
