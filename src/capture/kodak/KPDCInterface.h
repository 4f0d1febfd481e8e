/*
 * Fixes the binary contract with the camera and sharpening libraries: result codes, attribute
 * types, two plain structures and the function pointer types. The library functions return a
 * KPDCError and deliver results through pointers; objects are opaque KPDCRef values, and callbacks
 * get back the context pointer they were registered with. Iterators are allocated and then
 * stepped, and an image is allocated from an IO reference. Sharpening runs from library
 * initialisation through creating a filter, asking for buffer sizes and strip rectangles, and
 * processing strips, to releasing the filter and terminating the library.
 */
#pragma once
// The C interface of the Kodak DCS Pro camera libraries and of the sharpening library, as the
// loader binds them by name and as our own libraries (plugins/kodak) export them. Everything is
// passed by plain C types so that a library built apart from the program binds the same way.

#include <cstdint>

extern "C" {

using KPDCError = std::int32_t;
using KPDCRef = void*;

// Result codes the callers rely on.
enum : KPDCError {
    // The only success value. Some nonzero codes below are ordinary outcomes, such as an
    // iterator's end, so not every other value is a failure to report.
    kKPDCNoErr = 0,
    kKPDCBadParameter = 105, // loader: null or over-long name, null table
    kKPDCNoCamera = 198,
    // Ends a walk with KPDCIteratorNextProc normally; a loop has to tell it apart from real
    // errors.
    kKPDCIterEnd = 200, // an iterator's end
    kKPDCIterItemNotFound = 201,
    // Differs in value from kKPDCIterEnd, so a test for one does not catch the other.
    kKPDCIterEndOfList = 299,
    kKPDCNoSuchAttribute = 400,
    kKPDCNotADCRFile = 507,
    kKPDCNotReady = 513, // answered without a message
    kKPDCSampleTooBright = 514,
    kKPDCSampleTooDark = 515,
    kKPDCSharpenLoadFailed = 702,
    // The run-time linker's codes: the library is not there, an entry is missing from it, or the
    // file is there but is no library of this machine.
    kKPDCLibraryNotFound = -2804,
    // The linker's codes are negative while the other codes here are zero or positive, so the two
    // groups cannot collide.
    kKPDCEntryNotFound = -2802,
    kKPDCLibraryUnusable = -2806,
};

// Attribute value types (what a value is; the count is elements, or bytes for type 5).
enum : std::uint32_t {
    // These numbers go with a count to the attribute calls, whose value is a bare void pointer.
    // The compiler cannot check the match, so type, count and buffer must agree at each call.
    kKPDCTypeByte = 1,
    kKPDCTypeInt32 = 2,
    kKPDCTypeUInt16Range = 3,
    kKPDCTypeText = 4,
    kKPDCTypeBytes = 5,
    // The numbering has gaps, here from 5 to 8, and the values cross the library boundary. Keep
    // them explicit; automatic numbering would change their meaning for a library built apart.
    kKPDCTypeInt32Triple = 8,
    kKPDCTypeInt16Triple = 9,
    kKPDCTypeFloat = 10,
    kKPDCTypeUInt16Triple = 17,
    // Three floats take the same 12 bytes as three 32-bit integers, so the type number alone tells
    // a reader how to interpret them.
    kKPDCTypeFloatTriple = 19,
};

// Has the field order of the Toolbox Rect but 32-bit fields instead of 16-bit ones, so a Rect must
// be converted field by field, never cast.
struct KPDCRect {
    // Vertical comes before horizontal: {0, 0, 100, 200} sets bottom to 100 and right to 200.
    std::int32_t top, left, bottom, right;
};

// Describes pixel memory to the libraries. The calls take it as a pointer to const, which protects
// this structure but not the pixels its plane pointers lead to.
struct KPDCPixelLayout {
    // Must not exceed 4, the number of pointers in plane.
    std::int32_t planes;
    std::int32_t bitsPerSample;
    // Covers a whole pixel, unlike bitsPerSample: three interleaved 16-bit samples give 16 bits
    // per sample and 6 bytes per pixel.
    std::int32_t bytesPerPixel;
    // The step from one row to the next, which may include padding: 100 pixels of 3 bytes fill 300
    // bytes, yet the step can be 304. Find a row by this value and not by pixelsPerRow times
    // bytesPerPixel.
    std::int32_t bytesPerRow;
    std::int32_t rows;
    std::int32_t pixelsPerRow;
    // The six 32-bit fields before it take 24 bytes, so 64-bit pointers follow without padding and
    // the structure measures 56 bytes. Adding or reordering fields breaks libraries already built.
    void* plane[4];
};

using KPDCCameraAddedProc = void (*)(KPDCRef camera, void* context);
using KPDCCameraEventProc = void (*)(std::uint32_t event, std::uint32_t detail, const char* text, std::uint32_t length,
                                     void* context);
using KPDCDirectoryUpdateProc = void (*)(KPDCRef item, void* context);
using KPDCProgressProc = KPDCError (*)(std::int32_t done, std::int32_t total, void* context);
using KPDCTestProc = bool (*)(void* context);

// --- Camera library ---
using KPDCInitializeProc = KPDCError (*)(std::int32_t flags, KPDCRef* library);
using KPDCTerminateProc = KPDCError (*)(KPDCRef library);
using KPDCFreeRefProc = KPDCError (*)(KPDCRef ref);
using KPDCSetCameraAddedNotificationProc = KPDCError (*)(KPDCRef library, KPDCCameraAddedProc proc, void* context);
using KPDCIteratorNextProc = KPDCError (*)(KPDCRef iterator, KPDCRef* element);
using KPDCIteratorFindProc = KPDCError (*)(KPDCRef iterator, const char* name, KPDCRef* element);
using KPDCIteratorResetProc = KPDCError (*)(KPDCRef iterator);
using KPDCGetAttributeInfoProc = KPDCError (*)(KPDCRef ref, std::uint32_t attribute, std::uint32_t* type,
                                               std::uint32_t* count);
using KPDCGetAttributeValueProc = KPDCError (*)(KPDCRef ref, std::uint32_t attribute, std::uint32_t type,
                                                std::uint32_t count, void* value);
using KPDCSetAttributeValueProc = KPDCError (*)(KPDCRef ref, std::uint32_t attribute, std::uint32_t type,
                                                std::uint32_t count, const void* value);
using KPDCAllocCameraIteratorProc = KPDCError (*)(KPDCRef library, KPDCRef* iterator);
using KPDCSendCommandProc = KPDCError (*)(KPDCRef camera, std::uint32_t command);
using KPDCSetCameraEventNotificationProc = KPDCError (*)(KPDCRef camera, KPDCCameraEventProc proc, void* context);
using KPDCAllocPropertyIteratorProc = KPDCError (*)(KPDCRef camera, KPDCRef* iterator);
using KPDCAllocDirectoryIteratorProc = KPDCError (*)(KPDCRef folder, KPDCRef* iterator);
using KPDCAllocDirItemByPathProc = KPDCError (*)(KPDCRef camera, const char* path, KPDCRef* item);
using KPDCCreateDirItemProc = KPDCError (*)(KPDCRef folder, const char* name, KPDCRef* item);
using KPDCStartCaptureSessionProc = KPDCError (*)(KPDCRef camera);
using KPDCEndCaptureSessionProc = KPDCError (*)(KPDCRef camera);
using KPDCSetDirectoryUpdateNotificationProc = KPDCError (*)(KPDCRef camera, KPDCDirectoryUpdateProc proc,
                                                             void* context);
using KPDCDeleteDirItemProc = KPDCError (*)(KPDCRef item);
using KPDCAllocIORefProc = KPDCError (*)(KPDCRef item, KPDCRef* io);
using KPDCAllocIORefFromFileHandleRefProc = KPDCError (*)(KPDCRef library, std::int32_t descriptor, KPDCRef* io);
using KPDCAllocIORefFromPtrProc = KPDCError (*)(KPDCRef library, void* data, std::uint64_t size, KPDCRef* io);
using KPDCReadProc = KPDCError (*)(KPDCRef io, void* buffer, std::uint32_t* length);
using KPDCWriteProc = KPDCError (*)(KPDCRef io, const void* buffer, std::uint32_t* length);
using KPDCSetPositionProc = KPDCError (*)(KPDCRef io, std::int64_t position);
using KPDCGetPositionProc = KPDCError (*)(KPDCRef io, std::int64_t* position);
using KPDCAllocImageProc = KPDCError (*)(KPDCRef library, KPDCRef io, KPDCRef* image);
using KPDCGetImageRectangleProc = KPDCError (*)(KPDCRef image, std::uint32_t resolution, const KPDCRect* rect,
                                                const KPDCPixelLayout* layout, KPDCProgressProc progress,
                                                void* context);
using KPDCGetImageRectangleWithTestProc = KPDCError (*)(KPDCRef image, std::uint32_t resolution, const KPDCRect* rect,
                                                        const KPDCPixelLayout* layout, KPDCTestProc test,
                                                        void* context);
using KPDCSampleBalanceProc = KPDCError (*)(KPDCRef image, std::uint32_t resolution, const KPDCRect* rect,
                                            std::uint16_t* triple, void* reserved);
using KPDCSavePersistentAttributesProc = KPDCError (*)(KPDCRef image);
using KPDCCheckImageProc = KPDCError (*)(KPDCRef io);
using KPDCSampleBalanceKelvinProc = KPDCError (*)(KPDCRef image, std::uint32_t resolution, const KPDCRect* rect,
                                                  std::uint16_t* kelvin, void* reserved);

// --- Sharpening library ---
using KPDCSharpenInitializeLibraryProc = KPDCError (*)(std::int32_t flags, KPDCRef* context);
using KPDCSharpenTerminateLibraryProc = KPDCError (*)(KPDCRef* context);
using KPDCSharpenCreateSharpenFilterProc = KPDCError (*)(KPDCRef context, KPDCRef* filter, const KPDCRect* rect,
                                                         std::int32_t kind, std::int32_t s1, std::int32_t s2,
                                                         std::int32_t s3, std::int32_t flags);
using KPDCSharpenReleaseFilterProc = KPDCError (*)(KPDCRef* filter);
using KPDCSharpenGetBufferSizesProc = KPDCError (*)(KPDCRef filter, const KPDCRect* rect, std::uint32_t* sourceRows,
                                                    std::uint32_t* destinationRows, std::uint32_t* scratch);
using KPDCSharpenSetStripRectsProc = KPDCError (*)(KPDCRef filter, const KPDCRect* rect, KPDCRect* source,
                                                   KPDCRect* destination);
using KPDCSharpenStripProc = KPDCError (*)(KPDCRef filter, void* scratch, const KPDCRect* rect,
                                           const KPDCPixelLayout* destination, const KPDCPixelLayout* source);
using KPDCSharpenGetAttributeInfoProc = KPDCError (*)(KPDCRef filter, std::uint32_t attribute, std::uint32_t* type,
                                                      std::uint32_t* count);
using KPDCSharpenGetAttributeValueProc = KPDCError (*)(KPDCRef filter, std::uint32_t attribute, std::uint32_t type,
                                                       std::uint32_t count, void* value);
using KPDCSharpenSetAttributeValueProc = KPDCError (*)(KPDCRef filter, std::uint32_t attribute, std::uint32_t type,
                                                       std::uint32_t count, const void* value);

} // extern "C"
