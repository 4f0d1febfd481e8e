#include "droppage/DropPage.h"

#include "DropPageFakes.h"
#include "printing/jobs/JobFileReader.h"
#include "printing/jobs/JobFileWriter.h"
#include "printing/request/PrintSittingFixture.h"

namespace {

class DropPageJobTest : public PrintSittingTest {};

// Slots filled by drags go into the job with their own images; an image shown twice is copied
// once and both records name the copy; an empty slot names no file.
TEST_F(DropPageJobTest, JobOfAFilledPageCopiesEachImageOnceAndNamesItInEverySlot) {
    vorn::CCurrentDropSitting sitting;
    TCountingPictures pictures;
    TTestDropPage page(sitting, pictures);
    page.addSlots(4);
    page.Node(0)->PreviewImage(2, pictures);
    page.Node(1)->PreviewImage(3, pictures);
    page.Node(2)->PreviewImage(2, pictures);

    tJobPage job;
    job.objects = &page.Objects();
    job.nextImage = [&page](const TLayoutObject& object) { return page.JobImageOf(object); };
    TInputHandlerJobImages images(&fSitting);
    const tJobWriteResult written = FillInImageFSSpec4BGPrinting(job, images);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(spooledImages().size(), 2u);

    tJobFile read;
    ASSERT_EQ(readJobFile(written.job, read), kJobReadOK);
    ASSERT_EQ(read.objects.size(), 4u);
    std::vector<std::string> names;
    for (const tJobObject& entry : read.objects)
        names.emplace_back(static_cast<const TImageObject&>(*entry.object).fImageFSSpec.name.text());
    EXPECT_EQ(names[0], names[2]);
    EXPECT_NE(names[0], names[1]);
    EXPECT_EQ(names[3], "No File");
    // The sitting's own files stay where they were.
    for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"})
        EXPECT_TRUE(exists(std::filesystem::path("Sitting") / name)) << name;
}

} // namespace
