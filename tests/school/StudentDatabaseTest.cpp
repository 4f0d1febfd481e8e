/*
 * Checks the in-memory student database: finding, adding, replacing, removing, merging and
 * sorting. Positions count from 1 and follow the current sort order, so the tests look a position
 * up again after a step that can move records. Two kinds of search are kept apart: a key lookup
 * returns the student or nothing, while GetEqualItemNo may land on the next record in order. The
 * changed mark is checked along the way, because the backup relies on it to decide whether to
 * write.
 */
#include "school/StudentDatabase.h"

#include <gtest/gtest.h>

namespace {

// The arguments become fields 1 to 4, so field 1 is the key, 2 the last name, 3 the first name and
// 4 the grade. These numbers are the ones given to Get and SetSortField.
TRecordObject student(const std::string& id, const std::string& last = {}, const std::string& first = {},
                      const std::string& grade = {}) {
    return TRecordObject::fromFields({id, last, first, grade});
}

// A loaded database of the students, sorted by ID.
TStudentDatabase databaseOf(std::vector<TRecordObject> students) {
    TStudentDatabase database;
    database.Load(std::move(students));
    return database;
}

// Keys are copied into strings, so a result stays usable after the database is sorted or changed.
std::vector<std::string> keysInOrder(const TStudentDatabase& database) {
    std::vector<std::string> keys;
    for (const TRecordObject* record : database.Records())
        keys.push_back(record->Key());
    return keys;
}

} // namespace

TEST(StudentDatabase, AKeyFindsOnlyItsOwnStudentWhateverTheOrder) {
    // By ID the order is B7, SMITH, SMYTHE. "SMITHSON" falls between the last two, so a search for
    // the next record gives position 3, while the key lookup must give nothing.
    TStudentDatabase database =
        databaseOf({student("SMYTHE", "Smythe", "Zoe", "4"), student("SMITH", "Smith", "Al", "9"), student("B7", "Brown")});
    EXPECT_EQ(database.FindKeyRecord("SMITHSON"), nullptr) << "a missing student never gets the next one's record";
    EXPECT_EQ(database.FindKeyRecord("SMI"), nullptr);
    EXPECT_EQ(database.GetEqualItemNo("SMITHSON", 1), 3) << "the find panel still goes to the next student";

    // The empty grade of B7 sorts before "4" and "9". The order is no longer by ID, yet key
    // lookups must still find SMITH, now at position 3, so they cannot depend on the ID order.
    database.SetSortField(4);
    database.Sort();
    EXPECT_EQ(keysInOrder(database), (std::vector<std::string>{"B7", "SMYTHE", "SMITH"}));
    ASSERT_NE(database.FindKeyRecord("smith"), nullptr);
    EXPECT_EQ(database.FindKeyRecord("smith")->Get(3), "Al");
    EXPECT_EQ(database.FindKey("SMITH"), 3);
}

TEST(StudentDatabase, AnExactKeyWinsOverOneDifferingInCase) {
    TStudentDatabase database = databaseOf({student("ab1", "lower"), student("AB1", "upper")});
    EXPECT_EQ(database.FindKeyRecord("ab1")->Get(2), "lower");
    EXPECT_EQ(database.FindKeyRecord("AB1")->Get(2), "upper");
    // Neither key matches "Ab1" exactly, so a match that ignores case is enough; which of the two
    // records comes back is left open.
    EXPECT_NE(database.FindKeyRecord("Ab1"), nullptr);
}

TEST(StudentDatabase, AddComparesKeysExactlyAndReplaceIgnoresCase) {
    TStudentDatabase database = databaseOf({student("K1", "One"), student("K2", "Two")});
    EXPECT_EQ(database.Add(student("K1", "Again")), RecordChange::duplicateKey);
    EXPECT_FALSE(database.IsChanged());
    long added = 0;
    // "k1" differs from "K1" in case alone and is taken as a new student, which leaves three
    // records. Its position comes back through the second argument, since sorting decides where it
    // lands.
    EXPECT_EQ(database.Add(student("k1", "Lower"), &added), RecordChange::done);
    EXPECT_TRUE(database.IsChanged());
    EXPECT_EQ(database.At(added)->Key(), "k1");
    EXPECT_EQ(database.GetSize(), 3);

    // The position is looked up after the Add, because an inserted record can shift the ones
    // behind it.
    const long two = database.FindKey("K2");
    EXPECT_EQ(database.Replace(two, student("K1", "Two")), RecordChange::duplicateKey);
    EXPECT_EQ(database.At(two)->Get(2), "Two");
    EXPECT_EQ(database.GetSize(), 3) << "a refused replace changes nothing";
}

TEST(StudentDatabase, ReplacingARecordWithItselfIsNoChangeButSortsByIdAgain) {
    TStudentDatabase database = databaseOf({student("A", "Zed"), student("B", "Young"), student("C", "Xu")});
    database.SetSortField(2);
    database.Sort();
    ASSERT_EQ(keysInOrder(database), (std::vector<std::string>{"C", "B", "A"}));
    long position = 0;
    // Position 1 holds "C" while sorted by last name. Replacing goes back to ID order, where "C"
    // is third, so a caller must use the returned position and not the one it passed in.
    EXPECT_EQ(database.Replace(1, *database.At(1), &position), RecordChange::done);
    EXPECT_FALSE(database.IsChanged());
    EXPECT_EQ(database.GetSortField(), 1);
    EXPECT_EQ(keysInOrder(database), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(position, 3);
}

TEST(StudentDatabase, ReplaceKeepsTheFieldsBeyondTheForm) {
    // Field 30 has no place on the entry form, so a record built from the form carries it empty.
    // Replace has to take it from the held record, or each edit would wipe it.
    TRecordObject held = student("A", "Old");
    held.Set(30, "photo day 2");
    TStudentDatabase database = databaseOf({held});
    long position = 0;
    ASSERT_EQ(database.Replace(1, student("A", "New"), &position), RecordChange::done);
    EXPECT_TRUE(database.IsChanged());
    EXPECT_EQ(database.At(position)->Get(2), "New");
    EXPECT_EQ(database.At(position)->Get(30), "photo day 2");
}

TEST(StudentDatabase, ADeletionIsAChangeToSave) {
    TStudentDatabase database =
        databaseOf({student("1"), student("2"), student("3"), student("4"), student("5")});
    EXPECT_TRUE(database.Remove(3));
    EXPECT_TRUE(database.IsChanged()) << "else the backup would not write the deletion";
    EXPECT_EQ(keysInOrder(database), (std::vector<std::string>{"1", "2", "4", "5"}));
    EXPECT_EQ(database.FindKeyRecord("3"), nullptr);
    // Four records are left after the removal, so position 5 is out of range and is refused.
    EXPECT_FALSE(database.Remove(5));
}

// D, A and E are new and go in without a question; "b" and "C" match held keys when case is
// ignored, so each raises one. In the stop case D is already in when the question about "b" comes,
// which leaves three records: B, c and D. With skipAll the question about "C" is never put, and A
// and E still go in.
TEST(StudentDatabase, MergeFollowsTheOperatorsAnswers) {
    struct Case {
        const char* name;
        std::vector<DuplicateAnswer> answers; // in the order the questions come
        std::vector<std::string> keys;
        std::string secondName; // field 2 of B afterwards
        long questions;
        bool stopped;
    };
    using A = DuplicateAnswer;
    const Case cases[] = {
        {"skip all at the first: the second is not asked", {A::skipAll}, {"A", "B", "C", "D", "E"}, "Bee", 1, false},
        {"stop keeps what came before", {A::stop}, {"B", "c", "D"}, "Bee", 1, false},
        {"replace each", {A::replace, A::replace}, {"A", "B", "C", "D", "E"}, "Bea", 2, false},
        {"skip one, replace the next", {A::skip, A::replace}, {"A", "B", "C", "D", "E"}, "Bee", 2, false},
    };
    for (const Case& c : cases) {
        TStudentDatabase database = databaseOf({student("B", "Bee"), student("c", "Cee")});
        long asked = 0;
        const tMergeCounts counts = database.Merge(
            {student("D", "Dee"), student("b", "Bea"), student("A", "Ay"), student("C", "Sea"), student("E", "Ee")},
            [&](const TRecordObject&, const TRecordObject&) { return c.answers.at(size_t(asked++)); });
        EXPECT_EQ(asked, c.questions) << c.name;
        EXPECT_EQ(keysInOrder(database).size(), c.keys.size()) << c.name;
        // After a replacement the held key may be spelled "b"; the lookup finds it either way,
        // since it falls back to ignoring case.
        EXPECT_EQ(database.FindKeyRecord("B")->Get(2), c.secondName) << c.name;
        EXPECT_EQ(counts.stopped, c.answers.front() == A::stop) << c.name;
        EXPECT_TRUE(database.IsChanged()) << c.name;
    }
}

TEST(StudentDatabase, AKeyTwiceInOneImportIsAsked) {
    TStudentDatabase database = databaseOf({});
    long asked = 0;
    // The database starts empty, so "x" can only clash with the "X" inserted just before it. Merge
    // must therefore compare with records it has added itself, not just with those held at the
    // start.
    const tMergeCounts counts = database.Merge({student("X", "first"), student("x", "second")},
                                               [&](const TRecordObject& held, const TRecordObject& incoming) {
                                                   ++asked;
                                                   EXPECT_EQ(held.Get(2), "first");
                                                   EXPECT_EQ(incoming.Get(2), "second");
                                                   return DuplicateAnswer::skip;
                                               });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(counts.inserted, 1);
    EXPECT_EQ(counts.skipped, 1);
}

TEST(StudentDatabase, SortingByAFieldBreaksTiesByIdAndSearchesThatField) {
    TStudentDatabase database = databaseOf(
        {student("3", "Lane", "", "5"), student("1", "Lane", "", "6"), student("2", "Abel", "", "5")});
    // Students 2 and 3 share grade 5 and are ordered by ID; student 1, in grade 6, comes last.
    database.SetSortField(4);
    database.Sort();
    EXPECT_EQ(keysInOrder(database), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_EQ(database.GetEqualItemNo("6", 4), 3);
    EXPECT_EQ(database.GetEqualItemNo("", 1), 1) << "an empty search finds the first record";
    // Two records have the last name Lane, at positions 2 and 3, and the first one is given. "Lan"
    // is merely a beginning of that name and does not count, so the answer is 4, one past the last
    // record, which callers must check before using it as a position.
    EXPECT_EQ(database.GetEqualItemNoUnique("lane", 2), 2);
    EXPECT_EQ(database.GetEqualItemNoUnique("Lan", 2), 4);
}
