// The print view's objects, its template reading and its page counts.
#include "printing/view/PrintView.h"

#include "layout/files/ObjectRecordReader.h"
#include "layout/files/TemplateFile.h"
#include "layout/objects/NodeViewObject.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "printing/view/SittingImages.h"
#include "utilities/operator/UserMessages.h"

#include <set>

namespace {

constexpr OSType kImageSlotType = fourCC("imag");
constexpr OSType kNodeType = fourCC("node");
constexpr OSType kAttributeType = fourCC("attr");

const TNodeViewObject* asNode(const std::unique_ptr<TLayoutObject>& object) {
    return object->GetTypeCode() == kNodeType ? dynamic_cast<const TNodeViewObject*>(object.get()) : nullptr;
}

// total ÷ perPage rounded up; a page without slots or a run without images is one page.
long pagesFor(long total, long perPage) {
    if (perPage < 1 || total < 1)
        return 1;
    return (total + perPage - 1) / perPage;
}

} // namespace

TPrintView::TPrintView(const TPrintView& other)
    : fPageHeightPoints(other.fPageHeightPoints), fPageWidthPoints(other.fPageWidthPoints),
      fPageWidth(other.fPageWidth), fPageHeight(other.fPageHeight), fImageCursor(other.fImageCursor),
      fImagesHandedOut(other.fImagesHandedOut), fPageNumber(other.fPageNumber), fCKImageCursor(other.fCKImageCursor),
      fCKImagesHandedOut(other.fCKImagesHandedOut), fNextCKMarkedPosition(other.fNextCKMarkedPosition),
      fSwap(other.fSwap), fNextMarkedPosition(other.fNextMarkedPosition), fJobNameCounter(other.fJobNameCounter),
      fFirstImageNumber(other.fFirstImageNumber), fTemplateInfo(other.fTemplateInfo) {
    for (const auto& object : other.fObjects)
        fObjects.push_back(object->Clone());
}

void TPrintView::AddObject(std::unique_ptr<TLayoutObject> object) {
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
    std::vector<unsigned char> bytes;
    if (readTemplateFileBytes(file, bytes) != noErr) {
        DisplayNormalMessage("Invalid Layout File; probably from a old version!");
        return kPrintViewTemplateRefused;
    }
    CBufferStream_AC stream(std::span<const unsigned char>(bytes.data(), bytes.size()));
    return CheckIfNewFile(&stream);
}

short TPrintView::CheckIfNewFile(CStream_AC* stream) {
    fSwap = true;
    tTemplateHeader header;
    stream->SetPosition(0);
    if (readTemplateHeader(*stream, header) != kTemplateRead) {
        DisplayNormalMessage("Invalid Layout File; probably from a old version!");
        return kPrintViewTemplateRefused;
    }
    fPageHeightPoints = header.pageHeight;
    fPageWidthPoints = header.pageWidth;
    // A header without inch sizes still says the page in points.
    fPageWidth = header.inchWidth > 0 ? header.inchWidth : float(header.pageWidth) / 72;
    fPageHeight = header.inchHeight > 0 ? header.inchHeight : float(header.pageHeight) / 72;
    // A record that runs past the end keeps the objects read so far, and the page is refused:
    // a half-read template must not print as if it were whole.
    try {
        for (UInt32 i = 0; i < header.objectCount; ++i)
            AddObject(readLayoutObject(*stream));
    } catch (const TFailure&) {
        DisplayNormalMessage("Invalid Layout File; probably from a old version!");
        return kPrintViewTemplateRefused;
    }
    return kPrintViewTemplateRead;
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
            if (node->fImagePosition != previous)
                ++count;
            previous = node->fImagePosition;
        }
    }
    return count;
}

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
        return pagesFor(vorn::sittingNonStaticImageCount(), CountImageObjects());
    case kFillMarkedImages:
        return pagesFor(vorn::sittingMarkedImageCount(), CountImageObjects());
    default:
        return 1;
    }
}

long TPrintView::GetTotalNumberOfPagesNew() const {
    const long perPage = IsSpecialMarkedLayout() ? GetNumberOfDifferentMarkedImageNumberNodes() : CountImageObjects();
    const bool marked = fTemplateInfo && fTemplateInfo->fillMode == kFillMarkedImages;
    return pagesFor(marked ? vorn::sittingMarkedImageCount() : vorn::sittingNonStaticImageCount(), perPage);
}

void TPrintView::SetImageCursors(short imageNumber) {
    fImageCursor = imageNumber;
    fCKImageCursor = imageNumber;
}
