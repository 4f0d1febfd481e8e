/*
 * Checks how a sitting's yearbook photos are found and chosen, against real files in the fixture's
 * folder. Each customer has an .info file whose record names a photo: customer() writes that name
 * directly, marking writes it from the customer's images, and yearbookPhotosOf reads it back. The
 * marking tests therefore use the lookup to see what was stored. Refusals are checked through the
 * messages shown to the operator.
 */
#include "school/YearbookPhotos.h"
#include "SchoolFixture.h"
#include "school/CustomerBeside.h"

#include "support/TempDir.h"
#include "utilities/operator/ProgressIndicator.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

class YearbookPhotosTest : public SchoolFixture {
protected:
    // Makes the customer file if needed, then reads the whole record, changes the photo name alone
    // and writes it back, leaving the other fields as they were. It can be called again for the
    // same customer, and an empty photo clears the name.
    void customer(const std::string& name, const std::string& photo) {
        ASSERT_TRUE(ensureCustomerFile(fSitting, name));
        FSSpec info;
        ASSERT_EQ(myMakeFSSpecFromPath(fSitting / (name + ".info"), &info), noErr);
        tCustOrder record;
        ASSERT_EQ(readCustomerInfo2(info, &record), noErr);
        record.yearbookPhotoFileName = Str31::fromUtf8(photo);
        ASSERT_EQ(writeCustomerInfo(info, &record), noErr);
    }
};

// The photos come back in name order although BAKER was entered first. ADAMS_0002.jpg is in the
// folder but no record names it, so it is left out; a missing photo or an empty name is passed
// over without a message.
TEST_F(YearbookPhotosTest, EachCustomersNamedPhotoThatIsThere) {
    customer("BAKER", "BAKER_0003.jpg");
    customer("ADAMS", "ADAMS_0001.jpg");
    customer("COOK", "COOK_0009.jpg"); // not in the folder
    customer("DAVIS", "");
    image("BAKER_0003.jpg");
    image("ADAMS_0001.jpg");
    image("ADAMS_0002.jpg");
    ASSERT_EQ(writeStudentOrderFile(fSitting / "ADAMS_0001.jpg", orderOf({{1, 1}})), noErr);
    // It ends in .info as a customer's file does, yet must neither add a photo nor cause a
    // message.
    writeFile(fSitting / "ADAMS_0001.jpg.info", std::string(200, '\0')); // an order file of the newer name

    EXPECT_EQ(yearbookPhotosOf(fSitting),
              (std::vector<std::filesystem::path>{fSitting / "ADAMS_0001.jpg", fSitting / "BAKER_0003.jpg"}));
    EXPECT_TRUE(fMessages.texts().empty());
}

// Every file named here exists, so an empty result comes from refusing the name or the link and
// not from a photo that is missing.
TEST_F(YearbookPhotosTest, NamesThatWouldLeaveTheFolderAreRefused) {
    const auto outside = makeFolder("elsewhere");
    image("SECRET.jpg", outside);
    customer("EVE", "../elsewhere/SECRET.jpg");
    customer("MAL", ".hidden.jpg");
    image(".hidden.jpg");
    // The name itself is a plain one inside the folder; only following the link leads out of it.
    std::filesystem::create_symlink(outside / "SECRET.jpg", fSitting / "LINKED.jpg");
    customer("LINK", "LINKED.jpg");

    EXPECT_TRUE(yearbookPhotosOf(fSitting).empty());
    EXPECT_TRUE(shown("The yearbook photo name of EVE was refused… (../elsewhere/SECRET.jpg)"));
    EXPECT_TRUE(shown("The yearbook photo name of MAL was refused… (.hidden.jpg)"));
}


TEST_F(YearbookPhotosTest, EachCustomersOwnLastImageBecomesTheYearbookPhoto) {
    ASSERT_TRUE(ensureCustomerFile(fSitting, "SMITH"));
    ASSERT_TRUE(ensureCustomerFile(fSitting, "JONES"));  // no images
    ASSERT_TRUE(ensureCustomerFile(fSitting, "LONGNAME"));
    image("SMITH_001.jpg");
    image("SMITH_002.jpg");
    image("SMITHSON_009.jpg"); // sorts after SMITH's and is someone else's
    image("LONGNAME_0000000000000000000000001.jpg");
    image("NOBODY_001.jpg");
    { std::ofstream(fSitting / "NOBODY.info") << "too short to be read"; }
    ASSERT_EQ(writeStudentOrderFile(fSitting / "SMITH_002.jpg", orderOf({{1, 1}})), noErr);

    // Only SMITH counts: JONES has no image, LONGNAME's file name exceeds the 31 bytes of a Str31,
    // and NOBODY's record cannot be read.
    EXPECT_EQ(markLastImagesAsYearbookPhotos(fSitting), 1);
    EXPECT_EQ(yearbookPhotosOf(fSitting), (std::vector<std::filesystem::path>{fSitting / "SMITH_002.jpg"}));
    EXPECT_TRUE(shown("The yearbook photo name of LONGNAME is too long… (LONGNAME_0000000000000000000000001.jpg)"));
    EXPECT_EQ(readFileText(fSitting / "NOBODY.info"), "too short to be read") << "a file it cannot read stays as it was";
}

// Marking runs under "Marking Yearbook Photos…", and Stop leaves the customers not yet reached as
// they were.
TEST_F(YearbookPhotosTest, MarkingShowsItsProgressAndStopsWhereTheOperatorSays) {
    for (const char* name : {"ADAMS", "BAKER"}) {
        ASSERT_TRUE(ensureCustomerFile(fSitting, name));
        image(std::string(name) + "_001.jpg");
    }
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    CHeadlessProgressSink sink;
    // The indicator is shared by the whole program, so the earlier sink is kept and put back
    // before the local sinks go out of scope.
    MProgressSink* previous = progress.SetSink(&sink);

    EXPECT_EQ(markLastImagesAsYearbookPhotos(fSitting), 2);
    ASSERT_EQ(sink.Runs().size(), 1u);
    EXPECT_EQ(sink.Runs()[0].windowId, 9003);
    EXPECT_EQ(sink.Runs()[0].title, "Marking Yearbook Photos…");
    EXPECT_TRUE(sink.Runs()[0].finished);

    // Clears what the first run marked; otherwise the lookup at the end would find both photos
    // however early the second run stopped.
    customer("ADAMS", "");
    customer("BAKER", "");
    class CStopAtSecond : public MProgressSink {
    public:
        explicit CStopAtSecond(TMyProgressIndicator& indicator) : fIndicator(indicator) {}
        // Asks for the stop from inside the run, at the second progress notice, which makes the
        // moment repeatable without a second thread.
        void ProgressContinued(const TMyProgressIndicator&) override {
            if (++fCalls == 2)
                fIndicator.RequestStop();
        }
        TMyProgressIndicator& fIndicator;
        int fCalls = 0;
    } stopper(progress);
    progress.SetSink(&stopper);
    const int marked = markLastImagesAsYearbookPhotos(fSitting);
    progress.SetSink(previous);
    EXPECT_LT(marked, 2) << "a stop ends the run";
    // Ties the returned count to the disk: a customer must not be counted without being marked, or
    // marked without being counted.
    EXPECT_EQ(yearbookPhotosOf(fSitting).size(), size_t(marked)) << "only the customers counted are marked";
}

} // namespace
