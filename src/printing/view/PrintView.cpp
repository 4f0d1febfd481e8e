// The print view's objects, its template reading and its page counts.
#include "printing/view/PrintView.h"

#include "layout/files/ObjectRecordReader.h"
#include "layout/files/TemplateFile.h"
#include "layout/files/TemplatePageLimits.h"
#include "layout/objects/NodeViewObject.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "printing/view/SittingImages.h"
#include "utilities/operator/UserMessages.h"

#include <set>
#include <string>

namespace {

constexpr OSType kImageSlotType = fourCC("imag");
constexpr OSType kNodeType = fourCC("node");
constexpr OSType kAttributeType = fourCC("attr");

// The type code is tested before the cast, and any other object gives null, so callers must test
// the result before using it.
const TNodeViewObject* asNode(const std::unique_ptr<TLayoutObject>& object) {
    return object->GetTypeCode() == kNodeType ? dynamic_cast<const TNodeViewObject*>(object.get()) : nullptr;
}

// total ÷ perPage rounded up; a page without slots or a run without images is one page.
long pagesFor(long total, long perPage) {
    if (perPage < 1 || total < 1)
        return 1;
    // Adding perPage - 1 makes the integer division round up: 10 images on 4 slots give 13 / 4 = 3
    // pages, while 8 images give 11 / 4 = 2.
    return (total + perPage - 1) / perPage;
}

} // namespace

// The fields are listed by hand, so a new one that is left out here keeps its default in the copy
// without any error. The template info is copied as a pointer: both views then refer to the same
// info, which has to outlive them.
TPrintView::TPrintView(const TPrintView& other)
    : fPageHeightPoints(other.fPageHeightPoints), fPageWidthPoints(other.fPageWidthPoints),
      fPageWidth(other.fPageWidth), fPageHeight(other.fPageHeight), fImageCursor(other.fImageCursor),
      fImagesHandedOut(other.fImagesHandedOut), fPageNumber(other.fPageNumber), fCKImageCursor(other.fCKImageCursor),
      fCKImagesHandedOut(other.fCKImagesHandedOut), fNextCKMarkedPosition(other.fNextCKMarkedPosition),
      fSwap(other.fSwap), fNextMarkedPosition(other.fNextMarkedPosition), fJobNameCounter(other.fJobNameCounter),
      fFirstImageNumber(other.fFirstImageNumber), fTemplateInfo(other.fTemplateInfo),
      fTemplateName(other.fTemplateName) {
    for (const auto& object : other.fObjects)
        fObjects.push_back(object->Clone());
}

void TPrintView::AddObject(std::unique_ptr<TLayoutObject> object) {
    // The loops over fObjects dereference each entry without a test, so a null object must not
    // enter the list.
    if (object)
        fObjects.push_back(std::move(object));
}

TLayoutObject* TPrintView::AttributeObjectExists() const {
    for (const auto& object : fObjects)
        if (object->GetTypeCode() == kAttributeType)
            return object.get();
    return nullptr;
}

short TPrintView::ReadObjects(const FSSpec& file, bool) {
    // Set before anything can fail, because the refusal message below names the template.
    fTemplateName = file.name.text();
    std::vector<unsigned char> bytes;
    std::string reason;
    if (readTemplateFileBytes(file, bytes) != noErr) {
        reason = "it cannot be opened";
    } else {
        CBufferStream_AC stream(std::span<const unsigned char>(bytes.data(), bytes.size()));
        // An empty reason stands for success from here on. readFrom fills it whenever it refuses,
        // and the page is checked only after a full read, when its size fields are set.
        if (readFrom(&stream, &reason) == kPrintViewTemplateRead)
            reason = templatePageRefusal(Page(), 0);
    }
    if (reason.empty())
        return kPrintViewTemplateRead;
    DisplayFailureMessage(templateRefusalMessage(fTemplateName, reason).c_str());
    return kPrintViewTemplateRefused;
}

short TPrintView::CheckIfNewFile(CStream_AC* stream) {
    std::string reason;
    // The detailed reason is collected only because readFrom needs somewhere to write it; the
    // operator sees the fixed text instead.
    const short result = readFrom(stream, &reason);
    if (result != kPrintViewTemplateRead)
        DisplayFailureMessage("Invalid Layout File; probably from a old version!");
    return result;
}

// Shared by both ways of reading. It rewinds the stream itself, so the caller's position does not
// matter, and it appends to whatever objects the list already holds. The page fields are filled
// before the objects, so they also stay set when a record fails later.
short TPrintView::readFrom(CStream_AC* stream, std::string* reason) {
    fSwap = true;
    tTemplateHeader header;
    stream->SetPosition(0);
    if (readTemplateHeader(*stream, header) != kTemplateRead) {
        *reason = "it is damaged, or not a template of this program";
        return kPrintViewTemplateRefused;
    }
    const tTemplatePage page = templatePageOf(header);
    fPageHeightPoints = page.heightPoints;
    fPageWidthPoints = page.widthPoints;
    fPageWidth = page.widthInches;
    fPageHeight = page.heightInches;
    // A record that runs past the end keeps the objects read so far, and the page is refused:
    // a half-read template must not print as if it were whole.
    try {
        for (UInt32 i = 0; i < header.objectCount; ++i)
            AddObject(readLayoutObject(*stream));
    } catch (const TFailure&) {
        *reason = "it is damaged (it ends inside its objects)";
        return kPrintViewTemplateRefused;
    }
    return kPrintViewTemplateRead;
}

bool TPrintView::RefusePageAt(short resolution) const {
    const std::string reason = templatePageRefusal(Page(), resolution);
    if (reason.empty())
        return false;
    DisplayFailureMessage(templateRefusalMessage(fTemplateName, reason).c_str());
    return true;
}

tTemplatePage TPrintView::Page() const {
    // The values go in by position, width before height and points before inches, whereas the view
    // declares height in points first.
    return tTemplatePage{fPageWidthPoints, fPageHeightPoints, fPageWidth, fPageHeight};
}

long TPrintView::CountImageObjects() const {
    long count = 0;
    for (const auto& object : fObjects)
        if (object->GetTypeCode() == kImageSlotType || object->GetTypeCode() == kNodeType)
            ++count;
    return count;
}

bool TPrintView::IsSpecialMarkedLayout() const {
    for (const auto& object : fObjects)
        if (const TNodeViewObject* node = asNode(object); node && node->fImagePosition != 0)
            return true;
    return false;
}

long TPrintView::SpecialCountImageObjects() const {
    long count = 0;
    SInt16 previous = 0;
    for (const auto& object : fObjects) {
        if (const TNodeViewObject* node = asNode(object)) {
            // Only a change from one node to the next counts, and objects of other types in
            // between do not break a sequence. Image numbers 3, 3, 5, 3 give 3, and a change back
            // to 0 counts as well.
            if (node->fImagePosition != previous)
                ++count;
            previous = node->fImagePosition;
        }
    }
    return count;
}

// Unlike SpecialCountImageObjects, this ignores order and leaves out nodes numbered 0: image
// numbers 3, 3, 5, 3 give 2, because the set keeps each number once.
long TPrintView::GetNumberOfDifferentMarkedImageNumberNodes() const {
    std::set<SInt16> numbers;
    for (const auto& object : fObjects)
        if (const TNodeViewObject* node = asNode(object); node && node->fImagePosition != 0)
            numbers.insert(node->fImagePosition);
    return long(numbers.size());
}

long TPrintView::GetTotalNumberOfPages() const {
    if (!fTemplateInfo)
        return 1;
    switch (fTemplateInfo->fillMode) {
    case kFillAllImages:
        // Static images are left out of the total because GetNextImageFile passes over them in
        // this mode; counting them would promise pages that no image fills.
        return pagesFor(vorn::sittingNonStaticImageCount(), CountImageObjects());
    case kFillMarkedImages:
        return pagesFor(vorn::sittingMarkedImageCount(), CountImageObjects());
    default:
        return 1;
    }
}

// On a special marked layout several nodes can show the same image, so distinct numbers are the
// slots: nodes 1, 1, 2, 2 take two images a page, and 5 marked images need (5 + 1) / 2 = 3 pages.
// Any mode other than the marked one, and a view without template info, counts the non-static
// images here, where GetTotalNumberOfPages would answer 1 for a fixed image.
long TPrintView::GetTotalNumberOfPagesNew() const {
    const long perPage = IsSpecialMarkedLayout() ? GetNumberOfDifferentMarkedImageNumberNodes() : CountImageObjects();
    const bool marked = fTemplateInfo && fTemplateInfo->fillMode == kFillMarkedImages;
    return pagesFor(marked ? vorn::sittingMarkedImageCount() : vorn::sittingNonStaticImageCount(), perPage);
}

// The positions used for marked images and the handed-out counts are left alone, so in fill mode 2
// the next page goes on after the last marked image even though Draw4Printing calls this for each
// page.
void TPrintView::SetImageCursors(short imageNumber) {
    fImageCursor = imageNumber;
    fCKImageCursor = imageNumber;
}
