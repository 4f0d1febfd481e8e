/*
 * Runs whole print jobs through FillInImageFSSpec4BGPrinting and compares what ends up on disk
 * with what went in. A test builds a list of layout objects, wraps it with page(), which queues
 * the image numbers to be handed out, and writes the job; successful jobs are mostly read back
 * with readJobFile. Besides the job file, the tests look at folder listings, the name counter and
 * the calls recorded by fImages. The object list has to stay alive until the writer returns,
 * because the page holds only a pointer to it.
 */
#include "printing/jobs/JobFileWriter.h"

#include "JobBytes.h"
#include "JobWriterFixture.h"
#include "chromakey/ChromaKeyDefaults.h"
#include "layout/files/TemplatePictures.h"
#include "printing/jobs/JobFileNames.h"
#include "printing/jobs/JobFileReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The cast is unchecked, so pass only an entry known to be an image slot.
const TImageObject& slotOf(const tJobObject& entry) { return static_cast<const TImageObject&>(*entry.object); }

TEST_F(JobWriterTest, WritesTheJobUnderItsFinalNameAndReadsBack) {
    writeNodeFile("Badge");
    tLayoutObjectList objects;
    objects.push_back(TTextObject::New(CLongRect_AC{0, 0, IntToFixed(20), IntToFixed(100)}));
    for (int i = 0; i < 3; ++i)
        objects.push_back(slot());
    FSSpec nodeFile{0, 0, Str63::fromUtf8("Badge")};
    objects.push_back(TNodeViewObject::New(CLongRect_AC{0, 0, IntToFixed(144), IntToFixed(144)}, nodeFile));
    // Images are taken in object order: the three slots get image 1 and the slot inside the node
    // gets image 2. The text takes none, so four numbers serve five objects.
    tJobPage job = page(objects, {1, 1, 1, 2});

    const tJobWriteResult result = FillInImageFSSpec4BGPrinting(job, fImages);
    ASSERT_TRUE(result.ok()) << result.error;

    // Final name: run number, image of the last slot, canvas; nothing left under a temporary name.
    EXPECT_EQ(namesIn(jobsFolder()), std::vector<std::string>{"001_IMG_0002.jpg_5x7"});
    EXPECT_EQ(result.job, jobsFolder() / "001_IMG_0002.jpg_5x7");
    // The counter started at 1, which gave the 001 in the name, and the job moved it on by one.
    EXPECT_EQ(fCounter, 2);
    // Each distinct image copied once, and counted as printed only now.
    EXPECT_EQ(fImages.fCopyCalls, 2);
    EXPECT_EQ(namesIn(imagesFolder()), (std::vector<std::string>{"IMG_0001.jpg", "IMG_0002.jpg"}));
    EXPECT_EQ(fImages.fPrinted, (std::vector<long>{1, 2}));
    EXPECT_TRUE(namesIn(unknownFolder()).empty());
    // Its preview is the page's first image, the one the name does not show.
    EXPECT_EQ(fImages.fThumbnailsAsked, std::vector<long>{1});
    PicHandle preview = readFilePreview(result.job);
    ASSERT_NE(preview, nullptr) << "the spooler's thumbnail of the job";
    // A frame 40 wide matches the fixture's thumbnails, whose bounds are 30 high and 40 wide.
    Rect frame;
    GetPictureFrame(preview, &frame);
    EXPECT_EQ(frame.right - frame.left, 40);
    KillPicture(preview);

    tJobFile read;
    ASSERT_EQ(readJobFile(result.job, read), kJobReadOK);
    EXPECT_EQ(headerBytes(read.header), headerBytes(job.header));
    EXPECT_FALSE(read.hasSubJob);
    ASSERT_EQ(read.objects.size(), 5u);
    EXPECT_EQ(read.objects[0].object->GetTypeCode(), fourCC("text"));
    const tFolderReference images = getMyPrintServerPrefs()->imagesFolder;
    // Objects 1 to 3 share image 1. As it is copied once, their three records must name the same
    // file in the images folder.
    for (int i = 1; i <= 3; ++i) {
        const FSSpec& copy = slotOf(read.objects[size_t(i)]).fImageFSSpec;
        EXPECT_EQ(copy.name.text(), "IMG_0001.jpg") << i;
        EXPECT_EQ(copy.vRefNum, images.volume);
        EXPECT_EQ(copy.parID, images.folderID);
    }
    // The node's own objects travel inside the job. writeNodeFile gave it one image slot and one
    // text, hence 2 objects with the slot first.
    const tJobObject& node = read.objects[4];
    ASSERT_EQ(node.object->GetTypeCode(), fourCC("node"));
    ASSERT_EQ(node.nodeObjects.size(), 2u);
    EXPECT_EQ(slotOf(node.nodeObjects[0]).fImageFSSpec.name.text(), "IMG_0002.jpg");
    // ColorOf answers twice the image number as red, so image 2 gives 4; image 1 would have given
    // 2.
    EXPECT_EQ(slotOf(node.nodeObjects[0]).fColorAdjust.red, 4) << "the node's slot takes its image's colour";
}

TEST_F(JobWriterTest, SlotsWithoutAnImageNameNoFileAndNodesCarryNoObjects) {
    writeNodeFile("Badge");
    tLayoutObjectList objects;
    objects.push_back(slot());
    objects.push_back(TNodeViewObject::New(CLongRect_AC{0, 0, IntToFixed(144), IntToFixed(144)},
                                           FSSpec{0, 0, Str63::fromUtf8("Badge")}));
    // With an empty queue nextImage answers 0. The slot's record is still written, so the job
    // keeps two objects, and the node is written without the two objects its file holds.
    tJobPage job = page(objects, {});
    const tJobWriteResult result = FillInImageFSSpec4BGPrinting(job, fImages);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(fImages.fCopyCalls, 0);
    tJobFile read;
    ASSERT_EQ(readJobFile(result.job, read), kJobReadOK);
    ASSERT_EQ(read.objects.size(), 2u);
    EXPECT_EQ(slotOf(read.objects[0]).fImageFSSpec.name.text(), "No File");
    EXPECT_TRUE(read.objects[1].nodeObjects.empty());
}

TEST_F(JobWriterTest, ComposedPageSlotsCarryNoImageOfTheirOwnAndTheSubJobGoesFirst) {
    tLayoutObjectList objects;
    objects.push_back(slot());
    // Image 2 is queued, yet a composed page must neither copy it nor count it as printed.
    tJobPage job = page(objects, {2});
    job.composedPage = true;
    job.subJob = tJobSubJob{4, 6, 1, 2, 1};
    // The sub-job has an object list separate from the page's. It is also passed by pointer, so it
    // must live as long as the job does.
    tLayoutObjectList subJobObjects;
    subJobObjects.push_back(TTextObject::New(CLongRect_AC{0, 0, IntToFixed(20), IntToFixed(100)}));
    job.subJobObjects.objects = &subJobObjects;
    const tJobWriteResult result = FillInImageFSSpec4BGPrinting(job, fImages);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(fImages.fCopyCalls, 0);
    EXPECT_TRUE(fImages.fPrinted.empty());
    tJobFile read;
    ASSERT_EQ(readJobFile(result.job, read), kJobReadOK);
    ASSERT_TRUE(read.hasSubJob);
    EXPECT_EQ(read.subJob.width, 4.0f);
    EXPECT_EQ(read.subJob.resizeMode, 1);
    ASSERT_EQ(read.subJobObjects.size(), 1u);
    EXPECT_EQ(slotOf(read.objects[0]).fImageFSSpec.name.text(), "No File");
}

struct tCopyFailure {
    const char* name;
    bool readOnlyImagesFolder;
};

class JobCopyFailure : public JobWriterTest, public testing::WithParamInterface<tCopyFailure> {};

// The slots take images 1 and 2. With the read-only folder the copy of image 1 already fails; with
// fRefuseAt at 2 image 1 can be copied and image 2 answers ioErr. Both ways must leave the same
// traces behind.
TEST_P(JobCopyFailure, LeavesNoJobForTheSpoolerAndReportsFailure) {
    if (GetParam().readOnlyImagesFolder) {
        if (geteuid() == 0)
            GTEST_SKIP() << "permissions do not stop the superuser";
        ::chmod(imagesFolder().c_str(), 0555);
    } else {
        fImages.fRefuseAt = 2;
    }
    tLayoutObjectList objects;
    objects.push_back(slot());
    objects.push_back(slot());
    tJobPage job = page(objects, {1, 2});
    // The folder is made writable again straight after the call, before the checks, so that it is
    // back to normal whatever they find.
    const tJobWriteResult result = FillInImageFSSpec4BGPrinting(job, fImages);
    ::chmod(imagesFolder().c_str(), 0755);

    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.job.empty());
    EXPECT_TRUE(namesIn(jobsFolder()).empty()) << "neither a final nor a temporary name";
    // The unfinished job ends up here as TempFile, outside the jobs folder.
    EXPECT_EQ(namesIn(unknownFolder()), std::vector<std::string>{"TempFile"});
    EXPECT_TRUE(fImages.fPrinted.empty()) << "no image of a failed job counts as printed";
    // The run number is used up although the job failed: 1 has become 2.
    EXPECT_EQ(fCounter, 2);
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Copies, JobCopyFailure,
                         testing::Values(tCopyFailure{"ReadOnlyImagesFolder", true},
                                         tCopyFailure{"CopyRefused", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobWriterTest, AMissingJobsFolderIsReportedAndNothingWritten) {
    // The folder setting still points at the folder removed here. The copy count of 0 below shows
    // that the writer gives up before it takes any image, so no copies are left without a job.
    fs::remove_all(jobsFolder());
    tLayoutObjectList objects;
    objects.push_back(slot());
    tJobPage job = page(objects, {1});
    const tJobWriteResult result = FillInImageFSSpec4BGPrinting(job, fImages);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(fImages.fCopyCalls, 0);
    ASSERT_FALSE(fMessages.texts().empty());
    EXPECT_EQ(fMessages.texts().back(), "Unable to Create Job File - Please Check Print Spooler Folder!");
}

TEST_F(JobWriterTest, ASecondJobOfTheSameNameIsNumbered) {
    for (int run = 0; run < 2; ++run) {
        tLayoutObjectList objects;
        objects.push_back(slot());
        // Fill mode 1 gives names without a run number, so two prints of image 1 want the same
        // name and the second gets _1 at its end.
        tJobPage job = page(objects, {1}, 1);
        ASSERT_TRUE(FillInImageFSSpec4BGPrinting(job, fImages).ok());
    }
    EXPECT_EQ(namesIn(jobsFolder()), (std::vector<std::string>{"Job_IMG_0001.jpg_5x7", "Job_IMG_0001.jpg_5x7_1"}));
    EXPECT_EQ(namesIn(imagesFolder()).size(), 2u) << "each job has copies of its own";
}

// Each print starts its own run, yet its names continue after the jobs still in the spool,
// those the spooler has taken included, so that the spooler never has to rename one.
TEST_F(JobWriterTest, NamesNeverRepeatOneStillInTheSpool) {
    // This folder lies inside the jobs folder, so its own name appears in the listing below as
    // "All Files". The two files in it do not, since namesIn does not descend.
    const std::filesystem::path taken = jobsFolder() / kSpoolerTakenJobsFolderName;
    std::filesystem::create_directories(taken);
    std::ofstream(taken / "001_IMG_0001.jpg_5x7") << "taken by the spooler";
    std::ofstream(taken / "Job_IMG_0002.jpg_5x7") << "taken by the spooler";
    // The counter is local and starts at 1 again for each call, so only the files on disk can push
    // the number on.
    const auto print = [&](short fillMode, std::vector<long> images) {
        long counter = 1; // a new print view's
        tLayoutObjectList objects;
        objects.push_back(slot());
        tJobPage job = page(objects, std::move(images), fillMode);
        job.jobNameCounter = &counter;
        EXPECT_TRUE(FillInImageFSSpec4BGPrinting(job, fImages).ok());
    };
    // 001 is taken, so image 1 gets 002. Image 3 then gets 003 although no file has its name: the
    // number follows those in the spool and does not merely avoid equal names. Without a number,
    // Job_IMG_0002.jpg_5x7 gets _1.
    print(2, {1});
    print(2, {3});
    print(1, {2});
    EXPECT_EQ(namesIn(jobsFolder()), (std::vector<std::string>{"002_IMG_0001.jpg_5x7", "003_IMG_0003.jpg_5x7",
                                                               "All Files", "Job_IMG_0002.jpg_5x7_1"}));
}

TEST_F(JobWriterTest, PagesBeyondTheObjectLimitOrWithoutObjectsAreRefused) {
    // The two sides of the allowed range: no object at all, and one more than kMaxJobObjects.
    for (const size_t count : {size_t(0), size_t(kMaxJobObjects) + 1}) {
        tLayoutObjectList objects;
        for (size_t i = 0; i < count; ++i)
            objects.push_back(TTextObject::New(CLongRect_AC{0, 0, IntToFixed(20), IntToFixed(100)}));
        tJobPage job = page(objects, {});
        EXPECT_EQ(FillInImageFSSpec4BGPrinting(job, fImages).error, paramErr) << count;
        EXPECT_TRUE(namesIn(jobsFolder()).empty()) << count;
    }
}

// Keyed slots: their own block, else the stored default settings, else the flag cleared.
class JobKeyedSlots : public JobWriterTest {
protected:
    // The chroma key globals outlive a test, so they are copied here and put back in TearDown;
    // otherwise a change made by one test would reach the next.
    void SetUp() override {
        JobWriterTest::SetUp();
        fMask = gExclusionMaskRect;
        fDefocus = gDefocusValue;
        fInward = gInwardFlag;
        fShrink = gShrinkValue;
    }
    void TearDown() override {
        gExclusionMaskRect = fMask;
        gDefocusValue = fDefocus;
        gInwardFlag = fInward;
        gShrinkValue = fShrink;
        JobWriterTest::TearDown();
    }
    // The checks are EXPECTs because ASSERT cannot be used in a function that returns a value.
    // After a failure the caller still gets a job, perhaps an empty one, so callers assert the
    // number of objects before they index them.
    tJobFile writeAndRead(tLayoutObjectList& objects) {
        tJobPage job = page(objects, {1, 1});
        const tJobWriteResult result = FillInImageFSSpec4BGPrinting(job, fImages);
        tJobFile read;
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(readJobFile(result.job, read), kJobReadOK);
        return read;
    }
    tJunkMaskStructure fMask;
    SInt16 fDefocus = 0, fInward = 0;
    float fShrink = 0;
};

TEST_F(JobKeyedSlots, ASlotWithSettingsCarriesItsBlock) {
    tLayoutObjectList objects;
    auto keyed = slot();
    keyed->fComposite = true;
    keyed->fHasCKSettings = true;
    // The slot's own block has to come back with the same length and bytes, so one repeated value
    // is enough to compare.
    keyed->fKeyBlock.assign(kChromaKeyBlockBytes, 0x5A);
    objects.push_back(std::move(keyed));
    objects.push_back(slot());
    const tJobFile read = writeAndRead(objects);
    ASSERT_EQ(read.objects.size(), 2u);
    EXPECT_TRUE(read.hasKeyedImage);
    EXPECT_TRUE(slotOf(read.objects[0]).fComposite);
    EXPECT_EQ(slotOf(read.objects[0]).fKeyBlock, tChromaKeyBlock(kChromaKeyBlockBytes, 0x5A));
    EXPECT_FALSE(slotOf(read.objects[1]).fComposite);
}

TEST_F(JobKeyedSlots, ASlotWithoutSettingsGoesOutUnkeyedWhenNoDefaultsAreStored) {
    tLayoutObjectList objects;
    auto keyed = slot();
    // The flag is set but no block is given, and this test stores no defaults. The slot must then
    // be written with the flag cleared.
    keyed->fComposite = true;
    objects.push_back(std::move(keyed));
    objects.push_back(slot());
    const tJobFile read = writeAndRead(objects);
    ASSERT_EQ(read.objects.size(), 2u) << "the record after it is read in step";
    EXPECT_FALSE(read.hasKeyedImage);
    EXPECT_FALSE(slotOf(read.objects[0]).fComposite);
}

TEST_F(JobKeyedSlots, ASlotWithoutSettingsTakesTheStoredDefaults) {
    tChromaKeySettings defaults;
    // 0.75 is exact in binary, so it can be compared with EXPECT_EQ after being written and read.
    defaults.parameters.center_g = 0.75f;
    defaults.defocusValue = 12;
    writeDefaultChromaKeySettings(&defaults);
    tLayoutObjectList objects;
    auto keyed = slot();
    keyed->fComposite = true;
    objects.push_back(std::move(keyed));
    const tJobFile read = writeAndRead(objects);
    ASSERT_EQ(read.objects.size(), 1u);
    const TImageObject& written = slotOf(read.objects[0]);
    ASSERT_TRUE(written.fComposite);
    tChromaKeySettings settings;
    // The block holds the settings in their stream form, so it is read through a stream over its
    // bytes and compared by value.
    CBufferStream_AC block(written.fKeyBlock.data(), written.fKeyBlock.size());
    TChromaKeySettings::ReadFrom(&block, &settings);
    EXPECT_EQ(settings.parameters.center_g, 0.75f);
}

} // namespace
