/*
 * Checks what a settings record does with a stored value whose length or kind may not fit. The
 * first test hands values straight to a record and looks at the reason returned and at the bytes
 * its reader saw. The second goes through an installed store and readSettingsRecord, where a
 * refusal also brings factory values and a message. Both build records from small lambdas that
 * note in a local variable which of them ran.
 */
#include "settings/SettingsRegistry.h"

#include "platform/streams/CStream_AC.h"
#include "settings/GlobalSettingsRecords.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

// A key of the photo station's table whose record is 130 bytes long.
constexpr std::string_view kKey = "previewImagesPref";
// Must stay equal to the length the key table gives for kKey, since the expected reasons and the
// padded written value are built on it.
constexpr size_t kNominal = 130;

struct tLengthCase {
    const char* name;
    tStoredValueLengths lengths;
    size_t valueSize;
    // Compared as a prefix, so a row may leave out the end of a long reason.
    const char* refusal; // the start of the reason; null: taken
    size_t bytesRead;    // what the reader was given when taken
};

// With a shortest length of 100 and padding, 100 bytes reach the reader as 130, while 99 are
// refused. With a longest length of 140, a value of 140 is read whole and not cut to 130.
const tLengthCase kLengthCases[] = {
    {"exactly the record", {}, kNominal, nullptr, kNominal},
    {"shorter than the record", {}, kNominal - 1, "it holds 129 bytes instead of 130", 0},
    {"longer than the record", {}, kNominal + 1, "it holds 131 bytes, more than the 130", 0},
    {"longer within a larger bound", {.longest = 140}, 140, nullptr, 140},
    {"beyond the larger bound", {.longest = 140}, 141, "it holds 141 bytes, more than the 140", 0},
    {"partly readable short value", kPartlyReadableValues, 10, nullptr, 10},
    {"partly readable longer value", kPartlyReadableValues, kNominal + 1, "it holds 131 bytes, more", 0},
    {"padded from the shortest", {.shortest = 100, .padShortValues = true}, 100, nullptr, kNominal},
    {"below the shortest", {.shortest = 100, .padShortValues = true}, 99, "it holds 99 bytes instead of 130", 0},
};

TEST(SettingsRegistry, StoredValueLengthsDecideWhatIsReadAndWhatIsRefused) {
    for (const tLengthCase& c : kLengthCases) {
        SCOPED_TRACE(c.name);
        size_t bytesRead = 0;
        // The writer puts nothing on the stream, so makeValue has to supply the 130 zero bytes
        // expected below by padding.
        const tSettingsRecord record = streamedSettingsRecord(
            kKey, [](CStream_AC&, int) {}, [&bytesRead](CStream_AC& stream, int) { bytesRead = stream.GetSize(); },
            [](int) {}, c.lengths);
        const std::string reason = record.takeValue(tDefaultsData(c.valueSize, 0x11), 0);
        if (c.refusal == nullptr) {
            EXPECT_EQ(reason, "");
            EXPECT_EQ(bytesRead, c.bytesRead);
        } else {
            // Searching backwards from position 0 can find the text at the very start and nowhere
            // else.
            EXPECT_EQ(reason.rfind(c.refusal, 0), 0u) << reason;
            EXPECT_EQ(bytesRead, 0u) << "a refused value never reaches the reader";
        }
        // A list is refused whatever lengths the row allows.
        EXPECT_EQ(record.takeValue(tDefaultsArray{}, 0), "it is a list where one value belongs");
        EXPECT_EQ(record.makeValue(0), tDefaultsValue(tDefaultsData(kNominal, 0))) << "written padded to the record";
    }
}

// A store whose file holds, beside the byte blocks, values of other kinds under some keys.
class CStoreWithOtherKinds final : public MUserDefaultsBackend {
public:
    CStoreWithOtherKinds(tDefaultsEntries entries, std::set<std::string, std::less<>> otherKinds)
        : fEntries(std::move(entries)), fOtherKinds(std::move(otherKinds)) {}
    tDefaultsEntries load() override { return fEntries; }
    OSErr save(const tDefaultsEntries&) override { return noErr; }
    // Tells a key whose value cannot appear among the loaded entries from a key that is simply
    // absent.
    bool holdsOtherKind(std::string_view key) const override { return fOtherKinds.contains(key); }

private:
    tDefaultsEntries fEntries;
    std::set<std::string, std::less<>> fOtherKinds;
};

// In an otherwise good file, a value of the wrong kind or length gives its record the factory
// values, with one message that names the key.
TEST(SettingsRegistry, AStoredValueOfTheWrongKindOrLengthGivesFactoryValuesAndNamesTheKey) {
    struct Case {
        const char* name;
        std::optional<tDefaultsValue> stored; // none: a value of another kind (a text)
        bool taken;
        std::string reason;
    };
    const Case cases[] = {
        {"whole", tDefaultsData(kNominal, 7), true, ""},
        {"too short", tDefaultsData(10, 7), false, "it holds 10 bytes instead of 130"},
        {"a list", tDefaultsArray{tDefaultsData(kNominal, 7)}, false, "it is a list where one value belongs"},
        {"a text", std::nullopt, false,
         "it is a text, a number or another kind of value where a block of bytes belongs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made afresh for each row, so a row sees none of the earlier rows' messages.
        ShownMessages messages;
        // The row without a stored value gives an empty set of entries and names the key as
        // another kind instead.
        CStoreWithOtherKinds store(c.stored ? tDefaultsEntries{{std::string(kKey), *c.stored}} : tDefaultsEntries{},
                                   c.stored ? std::set<std::string, std::less<>>{}
                                            : std::set<std::string, std::less<>>{std::string(kKey)});
        setUserDefaultsBackend(&store);
        // If -1 is left at the end, neither the reader nor the factory function ran.
        int value = -1; // what the record holds: 7 read, 0 factory
        const tSettingsRecord record = streamedSettingsRecord(
            kKey, [](CStream_AC&, int) {}, [&value](CStream_AC& stream, int) { value = stream.ReadCharacter(); },
            [&value](int) { value = 0; });
        EXPECT_EQ(readSettingsRecord(record), c.taken);
        // The store is local to this round of the loop and must be taken out before it is
        // destroyed.
        setUserDefaultsBackend(nullptr);
        EXPECT_EQ(value, c.taken ? 7 : 0);
        const std::vector<std::string> expected =
            c.taken ? std::vector<std::string>{} : std::vector<std::string>{settingsProblemText(kKey, c.reason)};
        EXPECT_EQ(messages.texts(), expected);
    }
}

} // namespace
