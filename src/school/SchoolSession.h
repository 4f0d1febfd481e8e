#pragma once
// The current student's order as the school photography window keeps it: the quantity fields
// (one per package), the image whose order they hold, and the compact list of what is ordered.
// The review window begins an image's order when it shows the image and ends it when it leaves.
//
// A new student starts with empty fields, or with the quantities asked as the sitting started;
// an image without an order file keeps them only while it is the sitting's one image. An order
// file that could not be read is not written back when the image is left unless the operator
// changed the quantities meanwhile: its content stays for someone to look at.

#include "school/StudentOrderFiles.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

inline constexpr const char* kSelectAnImage = "< Select An Image >";
inline constexpr const char* kEmptyOrder = "< Empty Order >";

struct tOrderRow {
    short package = 0;
    std::string name; // empty for a row of the empty list's text
    SInt16 quantity = 0;
    bool operator==(const tOrderRow&) const = default;
};

class TSchoolSession {
public:
    // A new student: the name shown, the fields emptied, no image.
    void SetStudent(const std::string& student);
    const std::string& Student() const { return fStudent; }

    // The quantities entered as the student's sitting started.
    void SetStartingQuantities(const tStudentOrder& order);

    // Loads the image's order into the fields. `sittingImages` is the number of images of the
    // sitting: without an order file the fields empty unless the image is the only one.
    OrderRead BeginPreview(const std::filesystem::path& image, size_t sittingImages);
    // Writes the fields as the image's order (also an empty one). True when the image is to be
    // marked: `autoMark` and anything ordered.
    bool EndPreview(bool autoMark);
    const std::filesystem::path& CurrentImage() const { return fImage; }
    // The image whose order the fields hold was renamed, its order file with it: the fields go
    // on with it under its new name.
    void ImageRenamed(const std::filesystem::path& image) { fImage = image; }

    const tStudentOrder& Quantities() const { return fFields; }
    void SetQuantities(const tStudentOrder& order);
    // A function key or package button: one up, or one down while Option is held, never below
    // 0; packages beyond `packageCount` are not shown and do not change.
    void Bump(short package, bool down, short packageCount);
    // Every field 0.
    void ClearOrder();
    // The fields 0 and no image (a student whose sitting has no images yet).
    void Reset();

    // The ordered packages of the first `packageCount` (at most 50), in package order, named by
    // `names` (package n at n-1); without an image "< Select An Image >", with nothing ordered
    // "< Empty Order >".
    std::vector<tOrderRow> CompactList(const std::vector<std::string>& names) const;

private:
    std::string fStudent;
    tStudentOrder fFields;
    std::filesystem::path fImage;
    bool fKeepFile = false; // the image's file could not be read and was not edited since
};

// "…" between as many characters from each end of the name as fit `fits`, the longest first;
// the name itself when it fits.
std::string shortenedInTheMiddle(const std::string& name, const std::function<bool(const std::string&)>& fits);
