/*
 * Checks the reading of a job file into its list of images, and what becomes of a job that cannot
 * be read. A test places job bytes in "All Files" and image files in the images folder, reads the
 * job, and files it under the unknown jobs when reading fails. Image names are the critical part,
 * since the listed files may later be deleted: a name has to be one plain name inside the images
 * folder, or the whole job is refused.
 */
#include "spooler/jobs/SpoolerJobReading.h"

#include "SpoolTreeFixture.h"
#include "imaging/ImageFileSettings.h"
#include "spooler/app/ProcessorWiring.h"
#include "spooler/jobs/JobImageNames.h"
#include "spooler/jobs/JobStateRecord.h"
#include "utilities/operator/LogFile.h"

namespace fs = std::filesystem;

namespace {

class SpoolerJobReading : public SpoolTree {
protected:
    // Writes the job into "All Files" with the images it names in the images folder.
    fs::path placeJob(const std::string& name, const std::vector<unsigned char>& bytes,
                      const std::vector<std::string>& imageFiles) {
        // The base fixture does not make this folder; the call does no harm when it is there
        // already.
        fs::create_directories(jobs() / "All Files");
        // One byte is enough as an image, because reading a job lists the files without decoding
        // them.
        for (const std::string& image : imageFiles)
            touch(images() / image);
        writeBytes(jobs() / "All Files" / name, bytes);
        return jobs() / "All Files" / name;
    }

    // Reads the job as the job loop does and files it away when it is bad.
    short readOrFile(const fs::path& job, tSpoolerJob& read) {
        // Filing needs the reason that reading left in read.failure, so the two steps have to run
        // in this order on the same object.
        short result = readSpoolerJob(job, images(), read);
        if (result != kJobReadOK) {
            EXPECT_EQ(fileBadJob(job, unknownJobs(), read.failure), noErr);
        }
        return result;
    }
};

TEST_F(SpoolerJobReading, AGoodJobListsItsOwnImagesInTheImagesFolder) {
    // Four slots give two files: the empty name is a slot without an image, and the second
    // IMG_1.jpg is a repeat.
    const fs::path job =
        placeJob("Order 1", jobBytes({"IMG_1.jpg", "", "IMG_2.jpg", "IMG_1.jpg"}), {"IMG_1.jpg", "IMG_2.jpg"});
    tSpoolerJob read;
    ASSERT_EQ(readSpoolerJob(job, images(), read), kJobReadOK);
    EXPECT_TRUE(read.failure.empty());
    // The reader returns resolved paths, and the temporary folder may itself be reached through a
    // link.
    const fs::path folder = fs::canonical(images());
    EXPECT_EQ(read.imageFiles, (std::vector<fs::path>{folder / "IMG_1.jpg", folder / "IMG_2.jpg"}));
}

// The spooler's image readers honour embedded profiles as the job read last asks, job by job,
// while the spooler's wiring lives.
TEST_F(SpoolerJobReading, EachJobSwitchesTheEmbeddedProfilesAsItsRecordSays) {
    // Has to live through the whole loop, since the switch source is installed only while it
    // exists.
    const CProcessorWiring wiring;
    ASSERT_TRUE(gEmbeddedProfileSwitchSource.isInstalled());
    // The value changes in each round, so a setting left over from the job before would be
    // noticed.
    for (const bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        tJobFileHeader header;
        header.printerType = 8;
        header.colorSync.useEmbeddedProfiles = on ? 1 : 0;
        const fs::path job = placeJob("Order", jobBytes(header, {"IMG_1.jpg"}), {"IMG_1.jpg"});
        tSpoolerJob read;
        ASSERT_EQ(readSpoolerJob(job, images(), read), kJobReadOK);
        EXPECT_EQ(embeddedProfileSwitchIsOn(), on);
    }
}

// The bytes come from a function so that they are built inside the running test, not while the
// table below is initialised before main.
struct tBadJob {
    const char* name;
    std::function<std::vector<unsigned char>()> bytes;
    short expected;
};

// at throws when the position lies past the end, so a wrong offset cannot go unnoticed.
std::vector<unsigned char> withByte(std::vector<unsigned char> bytes, size_t at, unsigned char value) {
    bytes.at(at) = value;
    return bytes;
}

// keep should be less than the size; a larger value would lengthen the job with zeros.
std::vector<unsigned char> cut(std::vector<unsigned char> bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// A complete header whose page holds no object.
std::vector<unsigned char> zeroCount() {
    tJobFileHeader header;
    header.printerType = 8;
    CBufferStream_AC stream;
    writeJobHeader(stream, header);
    const UInt8 noSubJob = 0;
    stream.WriteBytes(&noSubJob, 1);
    stream.WriteLong(0);
    return {stream.Bytes().begin(), stream.Bytes().end()};
}

class BadJob : public SpoolerJobReading, public testing::WithParamInterface<tBadJob> {};

TEST_P(BadJob, GoesToUnknownJobsWithItsImagesKeptAndTheReasonLogged) {
    const fs::path job = placeJob("Bad order", GetParam().bytes(), {"IMG_1.jpg"});
    tSpoolerJob read;
    EXPECT_EQ(readOrFile(job, read), GetParam().expected);
    EXPECT_FALSE(read.failure.empty());
    EXPECT_FALSE(fs::exists(job));
    EXPECT_TRUE(fs::exists(unknownJobs() / "Bad order"));
    EXPECT_TRUE(fs::exists(images() / "IMG_1.jpg"));
    EXPECT_TRUE(read.imageFiles.empty());
    // Closing the log puts its text on disk, so that the reason can be found in the file.
    vorn::closeLogFiles();
    EXPECT_NE(readFileText(vorn::logFilePath(vorn::LogKind::processor)).find(read.failure), std::string::npos);
}

// "ImageInParentFolder" puts a good name before the bad one: the list must come back empty all the
// same, so one refused name spoils the whole job. Only the wrong first byte counts as no job file;
// the others are read errors.
const tBadJob kBadJobs[] = {
    {"BadMagic", [] { return withByte(SpoolTree::jobBytes({"IMG_1.jpg"}), 0, 0x12); }, kNotAJobFile},
    {"Truncated", [] { return cut(SpoolTree::jobBytes({"IMG_1.jpg"}), 300); }, kJobReadError},
    {"Empty", [] { return std::vector<unsigned char>{}; }, kJobReadError},
    {"ZeroObjectCount", zeroCount, kJobReadError},
    {"ImageInParentFolder",
     [] {
         return SpoolTree::jobBytes({"IMG_1.jpg", "../victim"});
     },
     kJobReadError},
    {"ImageInSubfolder", [] { return SpoolTree::jobBytes({"sub/IMG_1.jpg"}); }, kJobReadError},
    {"OldStylePath", [] { return SpoolTree::jobBytes({"Disk:Spool:IMG_1.jpg"}); }, kJobReadError},
};
// The name of an entry becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Spooler, BadJob, testing::ValuesIn(kBadJobs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpoolerJobReading, ANameReachingOutOfTheImagesFolderDeletesNothingOutside) {
    touch(outside() / "victim", "precious");
    fs::create_symlink(outside() / "victim", images() / "link to victim");
    // One name climbs out by its path; the other is a plain name whose link leads outside, which
    // only a look at the file itself can reveal.
    for (const char* name : {"../../outside/victim", "link to victim"}) {
        const fs::path job = placeJob("Evil", jobBytes({name}), {});
        tSpoolerJob read;
        EXPECT_EQ(readOrFile(job, read), kJobReadError) << name;
        EXPECT_TRUE(read.imageFiles.empty()) << name;
        // Frees the name, so that the next round's job is filed as "Evil" again and not under a
        // clash-free name.
        fs::remove(unknownJobs() / "Evil");
    }
    EXPECT_EQ(readFileText(outside() / "victim"), "precious");
}

TEST(JobImageName, IsOnePlainNameInsideTheImagesFolder) {
    TempDir dir;
    struct tCase {
        const char* name;
        tImageNameCheck expected;
    } cases[] = {
        {"", tImageNameCheck::noImage},
        {"IMG_0001.JPG", tImageNameCheck::inImagesFolder},
        {"..", tImageNameCheck::refused},
        {".", tImageNameCheck::refused},
        {"../x", tImageNameCheck::refused},
        {"a/b", tImageNameCheck::refused},
        {"a:b", tImageNameCheck::refused},
        {"/etc/passwd", tImageNameCheck::refused},
        {"..hidden twice", tImageNameCheck::inImagesFolder},
    };
    for (const tCase& c : cases) {
        fs::path file;
        EXPECT_EQ(resolveJobImageName(c.name, dir.path(), &file), c.expected) << c.name;
        if (c.expected == tImageNameCheck::inImagesFolder) {
            EXPECT_EQ(file.parent_path(), fs::canonical(dir.path())) << c.name;
        }
    }
}

TEST_F(SpoolerJobReading, FilingAJobUnderATakenNameKeepsBothAndDropsItsStateRecord) {
    touch(unknownJobs() / "Order 3", "earlier");
    const fs::path job = placeJob("Order 3", {0, 0}, {});
    // Written beside the job before filing, to show that the record goes when the job leaves the
    // folder and cannot be applied to a later job of that name.
    ASSERT_EQ(writeJobState(job, tJobStateRecord{}), noErr);
    fs::path filedAs;
    ASSERT_EQ(fileBadJob(job, unknownJobs(), "test", &filedAs), noErr);
    EXPECT_EQ(readFileText(unknownJobs() / "Order 3"), "earlier");
    // The name in use is not prescribed here, just that the job lies in the same folder under the
    // path reported back.
    EXPECT_EQ(filedAs.parent_path(), unknownJobs());
    EXPECT_TRUE(fs::exists(filedAs));
    EXPECT_FALSE(fs::exists(jobStatePath(job)));
}

} // namespace
