// Marking, finding, ordering and rotating the images of the list.

#include "sittings/VORNFileHandler.h"

#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/ImageHandlerQuestions.h"
#include "utilities/naming/ImageNumberSearch.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr OSType kSelectCurrent = 0x63757269; // 'curi'
constexpr OSType kSelectAll = 0x616C6C69;     // 'alli'
constexpr OSType kSelectMarked = 0x6D617269;  // 'mari'

// toupper is defined only for unsigned char values and EOF, so a byte above 127 held in a signed
// char has to be cast first.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

long rotationCommand(OSType rotation) {
    switch (rotation) {
    case 0x39304357: // '90CW'
        return cRotate90;
    case 0x31383020: // '180 '
        return cRotate180;
    case 0x39304343: // '90CC'
        return cRotate270;
    case 0x72657374: // 'rest'
        return cRotateToDefault;
    default:
        return 0;
    }
}

} // namespace

// Counted afresh on each call, so no total has to be kept in step when marks change. List
// positions run from 1 to GetSize() inclusive.
short TVORNFileHandler::GetNumberOfMarkedImages() const {
    short count = 0;
    for (long i = 1; i <= fFileList->GetSize(); ++i)
        count += fFileList->At(i)->IsImageMarked() ? 1 : 0;
    return count;
}

// `seen` rises only at marked images, because && skips the increment for the others. With marks at
// positions 2, 5 and 7, n = 2 gives 5; n = 4, or n below 1, gives -1.
short TVORNFileHandler::GetMarkedImageNumber(short n) const {
    short seen = 0;
    for (long i = 1; i <= fFileList->GetSize(); ++i)
        if (fFileList->At(i)->IsImageMarked() && ++seen == n)
            return short(i);
    return -1;
}

// The search includes `from` itself, so a caller stepping through the marks passes the last hit
// plus one. Values below 1 start at the first image.
short TVORNFileHandler::FindNextMarkedFile(short from) const {
    for (long i = std::max<long>(from, 1); i <= fFileList->GetSize(); ++i)
        if (fFileList->At(i)->IsImageMarked())
            return short(i);
    return -1;
}

short TVORNFileHandler::FindFirstMarkedFileForPage(short perPage, short page) const {
    // The result is a rank among the marked images, not a list position; GetMarkedImageNumber
    // turns such a rank into a position. With 4 per page, page 3 starts at 4 * 2 + 1 = 9, so 8
    // marked images give -1.
    const long ordinal = long(perPage) * (page - 1) + 1;
    return ordinal >= 1 && ordinal <= GetNumberOfMarkedImages() ? short(ordinal) : -1;
}

// Case is ignored and a prefix is enough: "img_1" stops at "IMG_10.jpg" when that stands before
// "IMG_1.jpg" in the list.
short TVORNFileHandler::FindImageName(const Str255& name) const {
    const std::string wanted = upper(name.text());
    for (long i = 1; i <= fFileList->GetSize(); ++i)
        if (upper(fFileList->At(i)->GetFileName().text()).starts_with(wanted))
            return short(i);
    return -1;
}

short TVORNFileHandler::FindImageSpecialNumber(long number) const {
    for (long i = 1; i <= fFileList->GetSize(); ++i)
        if (matchImage(fFileList->At(i)->GetFileName(), SInt32(number)))
            return short(i);
    return -1;
}

// Volume, parent folder and name must all agree: files of the same name in two folders are
// different images.
short TVORNFileHandler::FindImageByFile(const FSSpec& file) const {
    for (long i = 1; i <= fFileList->GetSize(); ++i) {
        const FSSpec spec = fFileList->At(i)->GetFileSpec();
        if (spec.vRefNum == file.vRefNum && spec.parID == file.parID && spec.name == file.name)
            return short(i);
    }
    return -1;
}

void TVORNFileHandler::MarkAllImages(bool mark, bool announce) {
    MarkRange(mark, 1, short(GetNumberOfFiles()), announce);
}

void TVORNFileHandler::MarkRange(bool mark, short from, short to, bool announce) {
    // A `from` below 1 and a `to` past the end are clipped to the list; `from` above `to` touches
    // nothing.
    for (long i = std::max<long>(from, 1); i <= to && i <= fFileList->GetSize(); ++i) {
        TImageFileObject* image = fFileList->At(i);
        // Group photos are never marked in bulk, but are unmarked with the rest.
        image->MarkImage(mark && !image->IsStaticImage());
        if (announce) {
            fFileList->Changed(cManyImagesChanged, fFileList.get());
            fFileList->Changed(cImageStateChanged, image);
        }
    }
}

void TVORNFileHandler::SetEmailForMarked(const Str63* emails) {
    for (long i = 1; i <= fFileList->GetSize(); ++i)
        if (fFileList->At(i)->IsImageMarked())
            fFileList->At(i)->SetEmails(emails);
}

void TVORNFileHandler::RetileImages() {
    fFileList->Sort();
    fFileList->Changed(cImagesResorted, fFileList.get());
}

void TVORNFileHandler::SortByDbField() {
    short first = 3;
    short second = 2;
    if (!imageHandlerQuestions().AskSortFields(&first, &second))
        return;
    // The questions count fields from 1 and SetSortFields from 0, so the defaults 3 and 2 become 2
    // and 1. A refused pair ends here, with nothing sorted or announced.
    if (!fFileList->SetSortFields(short(first - 1), short(second - 1)))
        return;
    fFileList->Sort();
    // Later insertions sort by file again.
    fFileList->SetSortFields(TImageFileList::kSortByFile, TImageFileList::kSortByFile);
    fFileList->Changed(cImagesResorted, fFileList.get());
}

void TVORNFileHandler::MoveToTop(short position) {
    // The pointer has to be fetched before AtDelete, after which the position no longer stands for
    // this image. The same object goes back in, so AtDelete must leave it alive.
    TImageFileObject* image = GetImage(position);
    if (!image)
        return;
    fFileList->AtDelete(position);
    fFileList->InsertFirst(image);
    fFileList->Changed(cImageMovedToTop, fFileList.get());
}

void TVORNFileHandler::MoveToBottom(short position) {
    TImageFileObject* image = GetImage(position);
    if (!image)
        return;
    fFileList->AtDelete(position);
    fFileList->InsertLast(image);
    fFileList->Changed(cImageMovedToBottom, fFileList.get());
}

void TVORNFileHandler::CustomRotation(short position) {
    // The question opens on the marked images when there are some, otherwise on the whole list;
    // the operator's answer replaces this choice.
    OSType selection = GetNumberOfMarkedImages() > 0 ? kSelectMarked : kSelectAll;
    OSType rotation = 0;
    if (imageHandlerQuestions().AskCustomRotation(&selection, &rotation) != kAnswerOK)
        return;
    const long command = rotationCommand(rotation);
    const auto rotate = [&](TImageFileObject* image) {
        image->Rotate(command);
        fFileList->Changed(cImageRotationChanged, image);
    };
    if (selection == kSelectCurrent) {
        if (TImageFileObject* image = GetImage(position))
            rotate(image);
        return;
    }
    if (selection != kSelectAll && selection != kSelectMarked)
        return;
    for (long i = 1; i <= fFileList->GetSize(); ++i)
        if (selection == kSelectAll || fFileList->At(i)->IsImageMarked())
            rotate(fFileList->At(i));
}
