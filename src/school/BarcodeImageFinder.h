#pragma once
// Finding a scanned student's images in the sitting folder by the student number in their
// names. Three-ID mode: a name holds three IDs of equal length, one character apart, and the
// list an image goes to is where the number's first occurrence starts (first, second or third
// ID). Single-ID mode: the number's images, those of the number below and of the number after,
// each looked for over a range of following (or preceding) numbers until some are found. The
// folder is read once per search and the numbers matched in memory.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kBarcodeSearchRange = 10;
inline constexpr const char* kThreeBarcodeModeText = "You are currently in the Three Barcode ID mode";
inline constexpr const char* kSingleBarcodeModeText = "You are currently in the Single Barcode ID mode";
inline constexpr const char* kNoImagesSelectedMessage = "No Images were selected!";
inline constexpr const char* kSearchingText = "Searching...";
inline constexpr const char* kSearchStoppedText = "Search stopped";

// The names of the folder's candidate files in name order: visible plain files (no folders, no
// links), not ending in ".info" or ".i". An unreadable folder has none. `stop` is asked between
// entries; once it answers true the scan ends, `stopped` is set and no names are given.
std::vector<std::string> barcodeCandidateNames(const std::filesystem::path& folder,
                                               const std::function<bool()>& stop = {}, bool* stopped = nullptr);

// The names holding the ID whose first occurrence starts at ID position 1, 2 or 3 (0: anywhere).
std::vector<std::string> namesWithID(const std::vector<std::string>& names, std::string_view id, int position);

// A scanned or typed student number: decimal digits only (surrounding blanks ignored) within 32
// bits; nullopt for anything else, which is no number to search.
std::optional<std::uint32_t> barcodeNumberOf(std::string_view text);

// The text before the first "_" (the whole name without one), and before the first ".".
std::string getBaseNameBeforeUnderscore(std::string_view name);
std::string getBaseNameFromFileName(std::string_view name);

class TMyBarcodeClass {
public:
    explicit TMyBarcodeClass(std::uint32_t number, int range = kBarcodeSearchRange) : fNumber(number), fRange(range) {}

    void FindImageMethod1(const std::vector<std::string>& names);
    void FindImageMethod2(const std::vector<std::string>& names);
    void Find(const std::filesystem::path& folder, bool threeIDs);
    // List 1, 2 or 3; empty for any other number.
    const std::vector<std::string>& GetImageList(int n) const;

private:
    std::uint32_t fNumber;
    int fRange;
    std::array<std::vector<std::string>, 3> fLists;
};
