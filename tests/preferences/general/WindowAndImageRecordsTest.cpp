/*
 * Runs a table of preference records through the same three checks: size and factory bytes, a
 * round trip through the settings store, and values of the wrong length. A table row wraps a live
 * global record in closures that reset it, fill it with a pattern or return its bytes, so the
 * tests need not know the record's type. The closures change shared globals, so order matters: a
 * value is made from the filled record, the record is reset, and then the value is taken back. A
 * last test checks that old-time photo toning uses the opacity in its record.
 */
#include "preferences/general/WindowAndImageRecordsFixture.h"

#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "settings/SettingsKeyTable.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using tBytes = std::vector<unsigned char>;

// One record: its key, its size (stored value, key-table length and fixed form alike), a few
// bytes of its factory values in its fixed form (big-endian, or as the little-endian program
// held it in memory where the record has no byte-swap pair), and how its store value is read.
struct tRecordRow {
    const char* name;
    std::string_view key;
    size_t size;
    // Pairs of an offset in the fixed form and the bytes expected there. In a big-endian row {18,
    // {0, 3}} is the word 3 at offset 18; a little-endian row would write it as {3, 0}.
    std::vector<std::pair<size_t, tBytes>> factoryBytes;
    bool keepsShortValues; // an older, shorter value is read as far as it goes
    std::function<tBytes()> factoryForm;
    std::function<tBytes()> fillWithPattern; // distinct bytes everywhere the stored value carries
    std::function<tBytes()> currentForm;

    friend std::ostream& operator<<(std::ostream& out, const tRecordRow& row) { return out << row.name; }
};

// Binds one record type to a table row. The closures copy the pointer, so the record must stay at
// that address for the whole run. A fixup has to arrive as a real function pointer, hence the
// unary plus before the lambdas in the table: the compiler cannot deduce R from a lambda object.
template <typename R>
tRecordRow row(const char* name, std::string_view key, R* global, bool (*setFactory)(R*), ByteOrder order,
               std::vector<std::pair<size_t, tBytes>> factoryBytes, bool keepsShortValues = false,
               void (*fixup)(R&) = nullptr) {
    tRecordRow r{name, key, kStoredSize<R>, std::move(factoryBytes), keepsShortValues, {}, {}, {}};
    // Clearing the record first keeps earlier pattern bytes out of fields that the factory setter
    // does not write.
    r.factoryForm = [=] {
        *global = R{};
        setFactory(global);
        return recordBytes(*global, order);
    };
    r.fillWithPattern = [=] {
        tBytes pattern(kStoredSize<R>);
        // 37 is odd, so the bytes pass through 256 different values before they repeat: 11, 48, 85
        // and so on, wrapping to 14 at offset 7.
        for (size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = UInt8(i * 37 + 11);
        readRecord(*global, pattern, order);
        // A pattern byte can be an impossible length for a counted string: offset 6 gets 233,
        // where a Str31 holds at most 31 characters. The fixup puts valid contents there before
        // the form is taken.
        if (fixup)
            fixup(*global);
        return recordBytes(*global, order);
    };
    r.currentForm = [=] { return recordBytes(*global, order); };
    return r;
}

tBytes counted(std::string_view s) {
    tBytes bytes{UInt8(s.size())};
    bytes.insert(bytes.end(), s.begin(), s.end());
    return bytes;
}

constexpr ByteOrder big = ByteOrder::big;
constexpr ByteOrder inMemory = ByteOrder::little;

// Numbers appear here as raw bytes: 0xFF, 0xF7 is -9 as a big-endian word, and 0x3F, 0xF0 followed
// by six zeros is 1.0 as a big-endian double.
const tRecordRow kRows[] = {
    row("previewWindow", "previewWindowPref", getMyPreviewPrefs(), setMyPreviewPrefToFactoryDefaults, big,
        {{0, {0, 1}}, {18, {0, 3}}, {38, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}}, {84, {0, 7}}, {90, {1, 0}}, {110, {0x2C, 1}}},
        true),
    row("outputFiles", "outputFilesPref", getMyOutputPrefs(), setMyOutputPrefToFactoryDefaults, big,
        {{0, {0, 5}}, {4, {0, 75}}, {8, {2, 0, 3, 0}}, {16, {0, 1, 0, 1, 0, 3}}}),
    row("resize", "resizePrefs", getMyResizePrefs(), setMyResizePrefToFactoryDefaults, big, {{0, {0, 2, 0, 2}}}),
    row("promptForImages", "promptForImagesPref", getMySelectImagePrefs(), setMySelectImagePrefToFactoryDefaults,
        inMemory, {{0, {3, 0, 0, 0, 1, 0, 0, 0}}}),
    row("chromaKeyMode", "chromaKeyModePref", getMyNewOneUpPrefs(), setMyNewOneUpPrefToFactoryDefaults, inMemory,
        {{2, {2, 0, 1, 0}}, {6, counted("Default ChromaKey Template")}, {38, counted("Default ChromaKey Folder")},
         {108, {1, 0, 0, 0, 72, 0, 0}}},
        true,
        +[](tNewOneUpPrefStruct& p) {
            p.defaultCKTemplateName = Str31("Blue Studio");
            p.ckFolderName = Str63("GREEN SCREENS");
            p.ckPreviewTemplateName = Str31("Preview 5x7");
        }),
    row("customerOrder", "customerOrderPrefs", getMyCustomerOrderPrefs(), setMyCustomerOrderPrefsToFactoryDefaults,
        big, {{0, {0, 0}}, {200, tBytes(10, 0)}}, false,
        +[](tCustomerOrderPref& p) {
            p.spareText1 = Str63("first");
            p.spareText2 = Str63(std::string(63, 'x'));
        }),
    row("previewImages", "previewImagesPref", getMyPreviewImagePrefs(), setMyPreviewImagePrefToFactoryDefaults,
        inMemory, {{0, {1, 0, 0}}}),
    row("graphics", "graphicsPref", getMySelectOverlayfolderPrefs(), setMySelectOverlayfolderPrefToFactoryDefaults,
        inMemory, {{0, {0}}, {32, {0, 0, 0, 0, 1, 0}}}),
    // The readers of these two skip the stored reserved block: the record keeps its own.
    row("sepiaTone", "sepiaTonePref", getMySepiatonePrefs(), setMySepiatonePrefToFactoryDefaults, big,
        {{0, {0, 43, 0xFF, 0xF7, 0xFF, 0xE1, 0, 0}}}, false,
        +[](tSepiatonePrefs& p) { std::fill(std::begin(p.reserved), std::end(p.reserved), 0); }),
    row("oldTimePhoto", "oldTimeColorPref", getMyOldTimePhotoPrefs(), setMyOldTimePhotoPrefToFactoryDefaults, big,
        {{0, {0, 43, 0xFF, 0xF7, 0xFF, 0xE1, 0, 0, 0, 0, 0, 0, 0, 20}}}, false,
        +[](tOldTimePhotoPrefs& p) { std::fill(std::begin(p.reserved), std::end(p.reserved), 0); }),
    row("slideShow", "slideShowPrefs", getMySlideShowPrefs(), setMySlideShowPrefToFactoryDefaults, inMemory,
        {{0, {240, 0}}, {18, {120, 0, 1, 0, 1, 0, 1, 0}}, {28, {0, 0, 1, 0}}, {38, {12, 0, 3, 0}}, {46, {3, 0}},
         {354, {4, 0}}, {1048, {0, 0}}}),
};

class WindowAndImageRecord : public WindowAndImageRecordsTest, public testing::WithParamInterface<tRecordRow> {};

TEST_P(WindowAndImageRecord, SizeMatchesItsKeyAndFactoryBytes) {
    const tRecordRow& r = GetParam();
    const tSettingsKeyInfo* keyRow = findSettingsKeyRow(r.key);
    ASSERT_NE(keyRow, nullptr);
    EXPECT_EQ(keyRow->nominalLength, r.size);
    ASSERT_NE(registeredSettingsRecord(r.key), nullptr);

    const tBytes form = r.factoryForm();
    ASSERT_EQ(form.size(), r.size);
    for (const auto& [offset, expected] : r.factoryBytes)
        EXPECT_EQ(tBytes(form.begin() + long(offset), form.begin() + long(offset + expected.size())), expected)
            << "at offset " << offset;
}

// makeValue encodes the live record, so it must run after the pattern is in and before the reset.
// The reset in between shows that the matching bytes come from take() and were not simply left in
// place.
TEST_P(WindowAndImageRecord, StoreValueComesBackByteForByte) {
    const tRecordRow& r = GetParam();
    const tBytes filled = r.fillWithPattern();
    const tDefaultsValue value = registeredSettingsRecord(r.key)->makeValue(0);
    ASSERT_EQ(std::get<tDefaultsData>(value).size(), r.size);

    r.factoryForm();
    EXPECT_EQ(take(r.key, std::get<tDefaultsData>(value)), "");
    EXPECT_EQ(r.currentForm(), filled);

    // And through the fixed form.
    r.factoryForm();
    // The two forms must differ, or the comparison above would pass with nothing read.
    EXPECT_NE(r.currentForm(), filled);
    r.fillWithPattern();
    EXPECT_EQ(r.currentForm(), filled);
}

// An empty reason from take() means that the value was accepted. One byte short is accepted just
// for rows marked keepsShortValues, and there the record must have moved away from its factory
// bytes, which shows that the earlier part was read. One byte too many must be refused for every
// row.
TEST_P(WindowAndImageRecord, ShortValueIsReadAsFarAsItGoesOnlyWhereOlderValuesExist) {
    const tRecordRow& r = GetParam();
    r.fillWithPattern();
    tDefaultsData value = std::get<tDefaultsData>(registeredSettingsRecord(r.key)->makeValue(0));
    value.pop_back();
    const tBytes factory = r.factoryForm();
    const std::string reason = take(r.key, value);
    EXPECT_EQ(reason.empty(), r.keepsShortValues) << reason;
    if (r.keepsShortValues) {
        EXPECT_NE(r.currentForm(), factory);
    }

    tDefaultsData tooLong(r.size + 1, 0);
    EXPECT_NE(take(r.key, tooLong), "");
}

INSTANTIATE_TEST_SUITE_P(Records, WindowAndImageRecord, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads the pixel at 0, 0. The pixel state held in info is handed back once the value is read, so
// the caller can go on using the world.
UInt32 firstPixel(GWorldPtr world) {
    theGworldInfoStruct info;
    initializeMyGworldInfo(&info);
    info.gworld = world;
    EXPECT_TRUE(getMyGworldInfo(&info));
    const UInt32 pixel = get4ByteRGBValue(&info, 0, 0);
    mySetPixelsState(info.pixMap, info.pixState);
    return pixel;
}

// The old-time look lays the untoned image over the toned one at the record's opacity: at 100
// percent the colour comes through unchanged, at 0 only the toned grey is left.
TEST_F(WindowAndImageRecordsTest, OldTimePhotoToningTakesTheRecordsOpacity) {
    const Rect bounds{0, 0, 2, 2};
    const vorn::tOwnedOffscreen source(myNewColoredGWorld(&bounds, RGBColor{0xFFFF, 0, 0}));
    ASSERT_TRUE(source);
    const UInt32 red = firstPixel(source.get());
    for (SInt16 opacity : {SInt16(100), SInt16(0)}) {
        getMyOldTimePhotoPrefs()->oldTimeOpacity = opacity;
        // Each pass tones a new copy of the red source. The copy starts out red, so a match at 100
        // says little by itself; the pass at 0 shows that toning does replace the colour.
        const vorn::tOwnedOffscreen toned(myDuplicateGWorld(source.get()));
        ASSERT_TRUE(ConvertOffscreenToSepiaNew(source.get(), {}, toned.get(), kOldTimePhotoMode));
        EXPECT_EQ(firstPixel(toned.get()) == red, opacity == 100) << "opacity " << opacity;
    }
}

} // namespace
