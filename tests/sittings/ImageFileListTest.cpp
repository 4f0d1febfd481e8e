/*
 * Checks the list that keeps a sitting's images in order: where an insertion lands, what sorting
 * changes, how files are found, what is announced, and the text comparison behind the order by
 * name. The images are made from bare file specs and belong to the test, while the list is handed
 * plain pointers. A recorder is attached as a dependent before the first insertion and keeps each
 * announcement in order. The later tests sort by database fields, through a lookup installed in
 * place of the real one.
 */
#include "sittings/ImageFileList.h"

#include "platform/framework/LocalizedTextOrder.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Images of files that need not exist: the list looks only at volume, folder, name and mark.
std::unique_ptr<TImageFileObject> image(const std::string& macName, SInt32 folder = 100, SInt16 volume = -5) {
    auto object = std::make_unique<TImageFileObject>();
    FSSpec spec{volume, folder, Str63(macName)};
    object->SetFile(std::make_unique<CFileObject>(spec));
    return object;
}

struct tAnnouncement {
    long change;
    void* object;
    // Lets whole vectors of announcements be compared in one EXPECT_EQ.
    bool operator==(const tAnnouncement&) const = default;
};

class TRecorder : public MDependent_AC {
public:
    void DoUpdate(long change, MDependable_AC*, void* object) override { fSeen.push_back({change, object}); }
    std::vector<tAnnouncement> fSeen;
};

std::vector<std::string> namesInOrder(const TImageFileList& list) {
    std::vector<std::string> names;
    // The list counts from 1 up to and including GetSize().
    for (long i = 1; i <= list.GetSize(); ++i)
        names.emplace_back(list.At(i)->GetFileName().text());
    return names;
}

class ImageFileListTest : public ::testing::Test {
protected:
    void SetUp() override { fList.AddDependent(&fRecorder); }
    // Hands ownership to fImages and returns the plain pointer, which stays good after an image
    // has been taken out of the list, so a test can insert it again.
    TImageFileObject* add(std::unique_ptr<TImageFileObject> object) {
        fImages.push_back(std::move(object));
        fList.Insert(fImages.back().get());
        return fImages.back().get();
    }
    // The images outlive the list's use of them.
    std::vector<std::unique_ptr<TImageFileObject>> fImages;
    TImageFileList fList;
    TRecorder fRecorder;
};

TEST_F(ImageFileListTest, SameNameInTwoFoldersKeepsBothLargerFolderFirstEachAnnounced) {
    TImageFileObject* low = add(image("IMG_0001.jpg", 100));
    TImageFileObject* high = add(image("IMG_0001.jpg", 200));
    ASSERT_EQ(fList.GetSize(), 2);
    // The names are equal, so the folder number decides, and the larger comes first: 200 stands
    // before 100 although it was inserted later.
    EXPECT_EQ(fList.At(1), high);
    EXPECT_EQ(fList.At(2), low);
    EXPECT_EQ(fRecorder.fSeen, (std::vector<tAnnouncement>{{cImageAdded, low}, {cImageAdded, high}}));
}

TEST_F(ImageFileListTest, MarkingDoesNotMoveTheNextSortPutsMarkedFirst) {
    add(image("a.jpg"));
    add(image("b.jpg"));
    TImageFileObject* c = add(image("c.jpg"));
    // The mark counts in the comparison, but nothing is moved until Sort runs; then c.jpg goes
    // ahead of a.jpg and b.jpg.
    c->MarkImage(true);
    EXPECT_EQ(namesInOrder(fList), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    fList.Sort();
    EXPECT_EQ(namesInOrder(fList), (std::vector<std::string>{"c.jpg", "a.jpg", "b.jpg"}));
    // Sorting announces nothing: the handler announces 1322 itself.
    EXPECT_EQ(fRecorder.fSeen.size(), 3u);
}

TEST_F(ImageFileListTest, NamesFollowTheLocalizedOrderNotTheByteOrder) {
    // In byte order capitals come first and accented letters (high Mac OS Roman bytes) last.
    for (const char* name : {"zoe.jpg", "\x83mile.jpg", "Bob.jpg", "eve.jpg", "adam.jpg", "Eve.jpg"})
        add(image(name));
    const std::vector<std::string> order = namesInOrder(fList);
    const std::vector<std::string> letters{"adam.jpg", "Bob.jpg", "\x83mile.jpg", "eve.jpg", "zoe.jpg"};
    std::vector<std::string> withoutTie;
    // Which of "eve" and "Eve" comes first is left open, so one of them is taken out before the
    // order is compared. The byte 0x83 is É in Mac OS Roman, and "Émile" belongs before "eve"
    // because m comes before v.
    for (const std::string& name : order)
        if (name != "Eve.jpg")
            withoutTie.push_back(name);
    EXPECT_EQ(withoutTie, letters);
    // Case only breaks the tie: "Eve" sits next to "eve".
    const auto eve = std::find(order.begin(), order.end(), "eve.jpg") - order.begin();
    const auto capitalEve = std::find(order.begin(), order.end(), "Eve.jpg") - order.begin();
    EXPECT_EQ(std::abs(eve - capitalEve), 1);
}

TEST(LocalizedTextOrder, LettersFirstThenAccentsAndCase) {
    struct tCase {
        const char* a;
        const char* b;
        int expected;
    };
    // The literal for "éclair" is split because c is a hexadecimal digit: written in one piece,
    // the escape would swallow it. By letters, "eclair" comes after "eagle", since c follows a,
    // hence the 1.
    const tCase cases[] = {
        {"apple", "Banana", -1}, // letters before case
        {"\x8E"
         "clair",
         "eagle", 1},                   // "éclair" by its letters, not by the accent's byte
        {"resume", "r\x8Esum\x8E", -1}, // accents only break the tie
        {"same", "same", 0},
        {"Zebra", "apple", 1},
    };
    for (const tCase& c : cases) {
        EXPECT_EQ(compareLocalizedText(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the two texts must turn the sign round; a comparison that fails this cannot be
        // used for sorting.
        EXPECT_EQ(compareLocalizedText(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST_F(ImageFileListTest, FindsFilesByVolumeFolderAndName) {
    EXPECT_FALSE(fList.CheckIfFileExistsInList(FSSpec{-5, 100, Str63("IMG_0001.jpg")}));
    add(image("IMG_0001.jpg", 100, -5));
    struct tCase {
        const char* what;
        FSSpec file;
        bool present;
    };
    // Each row after the first changes just one of the three parts, so a lookup that ignored that
    // part would fail on its row.
    const tCase cases[] = {
        {"same file", {-5, 100, Str63("IMG_0001.jpg")}, true},
        {"same name and folder number on another volume", {-6, 100, Str63("IMG_0001.jpg")}, false},
        {"other folder", {-5, 101, Str63("IMG_0001.jpg")}, false},
        {"other name", {-5, 100, Str63("IMG_0002.jpg")}, false},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(fList.CheckIfFileExistsInList(c.file), c.present) << c.what;
    CFileObject file(FSSpec{-5, 100, Str63("IMG_0001.jpg")});
    EXPECT_TRUE(fList.CheckIfFileExistsInList(&file));
}

TEST_F(ImageFileListTest, PositionsAreOneBasedAndZeroMeansNotFound) {
    TImageFileObject* a = add(image("a.jpg"));
    TImageFileObject* b = add(image("b.jpg"));
    // Has the same name, folder and volume as b but is another object and is never inserted. It
    // separates the search by pointer, which gives 0, from the search by equality, which gives b's
    // position 2.
    auto stranger = image("b.jpg");
    auto absent = image("x.jpg");
    EXPECT_EQ(fList.At(0), nullptr);
    EXPECT_EQ(fList.At(3), nullptr);
    EXPECT_EQ(fList.GetIdentityItemNo(b), 2);
    EXPECT_EQ(fList.GetIdentityItemNo(stranger.get()), 0);
    EXPECT_EQ(fList.GetEqualItemNo(stranger.get()), 2); // an equal image, not this one
    EXPECT_EQ(fList.GetEqualItemNo(absent.get()), 0);
    fList.AtDelete(1);
    // A position past the end is ignored: only the deletion of position 1 took effect, so one
    // image is left.
    fList.AtDelete(9);
    EXPECT_EQ(fList.GetSize(), 1);
    EXPECT_EQ(fList.At(1), b);
    fList.InsertFirst(a);
    EXPECT_EQ(fList.At(1), a);
}

class DatabaseSortTest : public ImageFileListTest {
protected:
    // The lookup is global, so the one found at the start has to be put back for the tests that
    // follow.
    void TearDown() override { gStudentRecordLookup.install(fBefore); }
    // Customers with a record: their name as field 3, a grade as field 7.
    void installDatabase() {
        // The customer is the part of the file name before the first underscore, so "S1_x.jpg"
        // belongs to "S1". A known customer fills fields 3 and 7 and returns 1; 0 means there is
        // no record.
        gStudentRecordLookup.install([](tRecordStruct* record, std::string_view fileName) -> short {
            const std::string_view customer = fileName.substr(0, fileName.find('_'));
            const struct {
                std::string_view customer, last, grade;
            } rows[] = {{"S1", "Miller", "5"}, {"S2", "adams", "5"}, {"S3", "Miller", "4"}};
            for (const auto& row : rows)
                if (row.customer == customer) {
                    record->fields[3].assign(row.last);
                    record->fields[7].assign(row.grade);
                    return 1;
                }
            return 0;
        });
    }
    // Runs when the fixture is built: it takes the lookup away and keeps the old one. A test
    // therefore starts without a database until it calls installDatabase.
    StudentRecordLookup fBefore = gStudentRecordLookup.install(nullptr);
};

TEST_F(DatabaseSortTest, WithoutTheDatabaseEveryComparisonIsEqual) {
    ASSERT_TRUE(fList.SetSortFields(3, 7));
    add(image("S1_b.jpg"));
    add(image("S2_a.jpg"));
    fList.Sort();
    // With all comparisons equal, the images stay in the order they were added, though by name
    // "S1_b" and "S2_a" would give no hint of a lost order.
    EXPECT_EQ(namesInOrder(fList), (std::vector<std::string>{"S1_b.jpg", "S2_a.jpg"}));
    EXPECT_EQ(fList.Compare(fList.At(1), fList.At(2)), 0);
}

TEST_F(DatabaseSortTest, ImagesWithoutRecordsFirstThenByTheTwoFields) {
    installDatabase();
    ASSERT_TRUE(fList.SetSortFields(3, 7));
    for (const char* name : {"S1_x.jpg", "S3_x.jpg", "NOBODY_x.jpg", "S2_x.jpg"})
        add(image(name));
    fList.Sort();
    // NOBODY has no record and leads. "adams" comes before "Miller" whatever the capitals, and the
    // two Millers are settled by field 7: S3 with grade 4, then S1 with 5.
    EXPECT_EQ(namesInOrder(fList), (std::vector<std::string>{"NOBODY_x.jpg", "S2_x.jpg", "S3_x.jpg", "S1_x.jpg"}));
}

TEST(ImageFileListSortFields, OnlyBothByFileOrTwoDatabaseFields) {
    TImageFileList list;
    struct tCase {
        short first, second;
        bool accepted;
    } const cases[] = {{99, 99, true}, {0, 40, true}, {3, 99, false}, {41, 2, false}, {-1, 0, false}};
    for (const tCase& c : cases) {
        // Puts the list back to sorting by file before each row, so that after a refused pair
        // SortsByFile() shows the earlier setting was kept.
        ASSERT_TRUE(list.SetSortFields(99, 99));
        EXPECT_EQ(list.SetSortFields(c.first, c.second), c.accepted) << c.first << "," << c.second;
        if (!c.accepted) {
            EXPECT_TRUE(list.SortsByFile());
        }
    }
}

} // namespace
