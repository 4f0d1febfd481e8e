/*
 * Holds one student's quantities while the shown image changes: BeginPreview loads an image's
 * order into the fields, the edits change them in memory only, and EndPreview writes them to the
 * path BeginPreview stored. EndPreview must come before the next BeginPreview, SetStudent or
 * Reset, which replace or clear that path and would lose the edits. A damaged read sets fKeepFile,
 * which blocks the write until an edit lifts it.
 */
#include "school/SchoolSession.h"

#include "platform/toolbox/ResultCodes.h"

#include <algorithm>

void TSchoolSession::SetStudent(const std::string& student) {
    fStudent = student;
    fFields = {};
    fImage.clear();
    fKeepFile = false;
}

void TSchoolSession::SetStartingQuantities(const tStudentOrder& order) { fFields = order; }

OrderRead TSchoolSession::BeginPreview(const std::filesystem::path& image, size_t sittingImages) {
    fImage = image;
    fKeepFile = false;
    // Read into a local, so a result that is not taken over leaves fFields alone; that is how
    // starting quantities survive for a sitting's one image.
    tStudentOrder read;
    const OrderRead result = readStudentOrderFile(image, &read);
    if (result == OrderRead::read)
        fFields = read;
    else if (result == OrderRead::noFile && sittingImages > 1)
        fFields = {};
    else if (result == OrderRead::damaged)
        fKeepFile = true;
    return result;
}

bool TSchoolSession::EndPreview(bool autoMark) {
    if (fImage.empty() || fKeepFile)
        return false;
    // A failed write also answers false, so no image is marked for an order that is not on disk.
    if (writeStudentOrderFile(fImage, fFields) != noErr)
        return false;
    return autoMark && fFields.ordersAnything();
}

void TSchoolSession::SetQuantities(const tStudentOrder& order) {
    fFields = order;
    fKeepFile = false;
}

void TSchoolSession::Bump(short package, bool down, short packageCount) {
    if (package < 1 || package > std::min<short>(packageCount, kOrderEntryCount))
        return;
    // Counted in int: 32767 and one up gives 32768, clamped back to 32767 rather than wrapping,
    // and 0 and one down gives -1, clamped to 0.
    const int value = fFields.quantity(package) + (down ? -1 : 1);
    fFields.setQuantity(package, SInt16(std::clamp(value, 0, 32767)));
    fKeepFile = false;
}

void TSchoolSession::ClearOrder() {
    for (short n = 1; n <= kOrderEntryCount; ++n)
        fFields.setQuantity(n, 0);
    fKeepFile = false;
}

void TSchoolSession::Reset() {
    fFields = {};
    fImage.clear();
    fKeepFile = false;
}

std::vector<tOrderRow> TSchoolSession::CompactList(const std::vector<std::string>& names) const {
    if (fImage.empty())
        return {{0, kSelectAnImage, 0}};
    std::vector<tOrderRow> rows;
    const short count = std::min<short>(short(names.size()), kOrderEntryCount);
    for (short n = 1; n <= count; ++n)
        if (fFields.quantity(n) > 0)
            rows.push_back({n, names[n - 1], fFields.quantity(n)});
    if (rows.empty())
        rows.push_back({0, kEmptyOrder, 0});
    return rows;
}

std::string shortenedInTheMiddle(const std::string& name, const std::function<bool(const std::string&)>& fits) {
    if (fits(name))
        return name;
    // For "abcdefgh" the tries are "abcd…efgh", "abc…fgh", "ab…gh" and "a…h"; the bare "…" is then
    // returned without asking `fits`.
    for (size_t half = name.size() / 2; half > 0; --half) {
        const std::string candidate = name.substr(0, half) + "…" + name.substr(name.size() - half);
        if (fits(candidate))
            return candidate;
    }
    return "…";
}
