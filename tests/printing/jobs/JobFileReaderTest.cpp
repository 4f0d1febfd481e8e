/*
 * Builds whole job files in memory and checks what the reader makes of them. The helpers write a
 * header, an optional sub-job and a list of entries, and each case then damages the bytes or
 * writes odd entries. Damaged jobs must be refused with the right result code, while unknown
 * kinds, overlong entries and unknown printer types are passed over and reading goes on. Reading
 * in step matters most, so several cases put a good entry behind the odd one.
 */
#include "printing/jobs/JobFileReader.h"

#include "JobBytes.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/TextObjects.h"
#include "layout/records/ObjectEnvelope.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using tEntries = std::function<void(CStream_AC&)>;

// A square of 50 by 50 in fixed-point coordinates; its size plays no part in the results.
CLongRect_AC box() { return {0, 0, IntToFixed(50), IntToFixed(50)}; }

void textEntry(CStream_AC& stream) { TTextObject::New(box())->WriteToNew(&stream); }

// The count of the node's own list follows its record, so the caller must write that many entries
// next.
void nodeEntry(CStream_AC& stream, SInt32 count) {
    TNodeViewObject::New(box(), FSSpec{0, 0, Str63::fromUtf8("Badge")})->WriteToNew(&stream);
    stream.WriteLong(count);
}

// A job of printer type 8 with the main list that `entries` writes (count included).
std::vector<unsigned char> job(const tEntries& entries, const tEntries& subJob = {}) {
    tJobFileHeader header;
    header.printerType = 8;
    header.canvasName = Str31::fromUtf8("4x6");
    CBufferStream_AC stream;
    writeJobHeader(stream, header);
    // This byte tells the reader whether a sub-job follows. If so, its record and its own list
    // come before the main list.
    const UInt8 flag = subJob ? 1 : 0;
    stream.WriteBytes(&flag, 1);
    if (subJob) {
        writeJobSubJob(stream, tJobSubJob{4, 6, 1, 2, 1});
        subJob(stream);
    }
    entries(stream);
    return streamBytes(stream);
}

short readBytes(const std::vector<unsigned char>& bytes, tJobFile& read) {
    CBufferStream_AC stream(bytes);
    return readJobFile(stream, read);
}

// Nodes inside nodes, `depth` of them, the innermost holding one text.
void nestedNodes(CStream_AC& stream, int depth) {
    // Every list holds one entry. For a depth of 2 the file reads: count 1, node, count 1, node,
    // count 1, text.
    stream.WriteLong(1);
    for (int level = 0; level < depth; ++level)
        nodeEntry(stream, 1);
    textEntry(stream);
}

struct tBrokenJob {
    const char* name;
    // A function rather than ready bytes, so each job is built when its case runs.
    std::function<std::vector<unsigned char>()> bytes;
    short expected;
};

const std::vector<unsigned char> kTwoTexts = job([](CStream_AC& s) {
    s.WriteLong(2);
    textEntry(s);
    textEntry(s);
});

// Takes the bytes by value, as cut does below, so the shared good job stays whole for the other
// cases.
std::vector<unsigned char> changed(std::vector<unsigned char> bytes, size_t at, UInt8 value) {
    bytes.at(at) = value;
    return bytes;
}

std::vector<unsigned char> cut(std::vector<unsigned char> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

const tBrokenJob kBrokenJobs[] = {
    {"OtherMagic", [] { return changed(kTwoTexts, 0, 0x12); }, kNotAJobFile},
    {"Empty", [] { return std::vector<unsigned char>{}; }, kJobReadError},
    {"CutInTheHeader", [] { return cut(kTwoTexts, 100); }, kJobReadError},
    {"CutInTheLastRecord", [] { return cut(kTwoTexts, kTwoTexts.size() - 1); }, kJobReadError},
    // The canvas name's length byte follows the quantity (9 + 2) for a type without blocks.
    {"CanvasNameOverItsField", [] { return changed(kTwoTexts, 11, 40); }, kJobReadError},
    {"MainCountZero", [] { return job([](CStream_AC& s) { s.WriteLong(0); }); }, kJobReadError},
    {"MainCountNegative", [] { return job([](CStream_AC& s) { s.WriteLong(-1); }); }, kJobReadError},
    {"MainCountOverTheLimit",
     [] {
         return job([](CStream_AC& s) {
             s.WriteLong(SInt32(kMaxJobObjects) + 1);
             textEntry(s);
         });
     },
     kJobReadError},
    {"SubJobCountZero",
     [] {
         return job(
             [](CStream_AC& s) {
                 // The main list is sound here, so the refusal can only come from the empty
                 // sub-job.
                 s.WriteLong(1);
                 textEntry(s);
             },
             [](CStream_AC& s) { s.WriteLong(0); });
     },
     kJobReadError},
    {"EntryReachingPastTheFile",
     [] {
         return job([](CStream_AC& s) {
             s.WriteLong(1);
             // The envelope claims about 2 GB while only 4 bytes follow it.
             writeObjectEnvelope(s, 1101, fourCC("text"), 0x7FFFFFFF);
             s.WriteLong(0);
         });
     },
     kJobReadError},
    {"KeyedSlotWithoutItsBlock",
     [] {
         return job([](CStream_AC& s) {
             s.WriteLong(1);
             auto keyed = TImageObject::New(box());
             keyed->fComposite = true;
             // Written with WriteToNew instead of WriteToJob: the slot says it is keyed, but no
             // key block follows it.
             keyed->WriteToNew(&s);
         });
     },
     kJobReadError},
    {"NodesNestedTooDeep", [] { return job([](CStream_AC& s) { nestedNodes(s, kMaxJobNodeDepth + 1); }); },
     kJobReadError},
};

class BrokenJob : public testing::TestWithParam<tBrokenJob> {
protected:
    ShownMessages fMessages;
};

TEST_P(BrokenJob, IsRefusedWithItsResult) {
    tJobFile read;
    // The stream ends or the content is wrong at a different place in each case, yet the caller
    // gets a result code and not an exception.
    EXPECT_EQ(readBytes(GetParam().bytes(), read), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Reader, BrokenJob, testing::ValuesIn(kBrokenJobs),
                         [](const auto& info) { return std::string(info.param.name); });

class JobReader : public testing::Test {
protected:
    // Gathers the messages shown while a case runs, so that a test can count and compare them.
    ShownMessages fMessages;
};

// The length in the envelope is all the reader has for stepping over a kind it does not know.
// Three entries are written and two kept.
TEST_F(JobReader, AnUnknownKindIsSkippedAndTheNextEntryReadInStep) {
    const auto bytes = job([](CStream_AC& s) {
        s.WriteLong(3);
        textEntry(s);
        writeObjectEnvelope(s, 1101, fourCC("zzzz"), 200);
        // Filler that cannot pass for an entry: a reader that skipped the wrong number of bytes
        // would not find the image slot behind it.
        const std::vector<unsigned char> unknown(200, 0xAB);
        s.WriteBytes(unknown.data(), unknown.size());
        TImageObject::New(box())->WriteToNew(&s);
    });
    tJobFile read;
    ASSERT_EQ(readBytes(bytes, read), kJobReadOK);
    ASSERT_EQ(read.objects.size(), 2u);
    EXPECT_EQ(read.objects[1].object->GetTypeCode(), fourCC("imag"));
    ASSERT_EQ(fMessages.texts().size(), 1u);
    EXPECT_TRUE(fMessages.texts()[0].starts_with("Unknown Object; object will be ignored"));
}

TEST_F(JobReader, AnEntryLongerThanItsRecordIsReadUpToTheRecordAndSkipped) {
    const auto bytes = job([](CStream_AC& s) {
        s.WriteLong(2);
        CTextDesc record;
        record.text = Str255::fromUtf8("Hello");
        const std::vector<unsigned char> body = recordBytes(record, ByteOrder::big);
        // The envelope announces 300 bytes more than the text record needs. The reader must take
        // the record and then move to the announced end, or the second text would be read from the
        // middle of the tail.
        writeObjectEnvelope(s, 1101, fourCC("text"), UInt32(body.size() + 300));
        s.WriteBytes(body.data(), body.size());
        const std::vector<unsigned char> tail(300, 0xCD);
        s.WriteBytes(tail.data(), tail.size());
        textEntry(s);
    });
    tJobFile read;
    ASSERT_EQ(readBytes(bytes, read), kJobReadOK);
    ASSERT_EQ(read.objects.size(), 2u);
    EXPECT_EQ(static_cast<const TTextObject&>(*read.objects[0].object).fText.text(), "Hello");
}

TEST_F(JobReader, NodesBringTheirOwnListsUpToTheDepthLimit) {
    // Exactly the limit, which must still be read; one level more is among the broken jobs above.
    const auto bytes = job([](CStream_AC& s) { nestedNodes(s, kMaxJobNodeDepth); });
    tJobFile read;
    ASSERT_EQ(readBytes(bytes, read), kJobReadOK);
    const tJobObjectList* list = &read.objects;
    for (int level = 0; level < kMaxJobNodeDepth; ++level) {
        ASSERT_EQ(list->size(), 1u) << level;
        ASSERT_EQ((*list)[0].object->GetTypeCode(), fourCC("node"));
        // Steps one node down per turn, so after the loop the pointer stands on the innermost
        // list, which holds the text.
        list = &(*list)[0].nodeObjects;
    }
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].object->GetTypeCode(), fourCC("text"));
}

TEST_F(JobReader, AKeyedSlotInANodeListBringsItsBlock) {
    const auto bytes = job([](CStream_AC& s) {
        s.WriteLong(2);
        nodeEntry(s, 1);
        auto keyed = TImageObject::New(box());
        keyed->fComposite = true;
        keyed->fHasCKSettings = true;
        // Every byte is 7, so a block that is cut short or shifted fails the comparison below.
        keyed->fKeyBlock.assign(kChromaKeyBlockBytes, 7);
        // WriteToJob adds the key block behind the slot. The text that follows in the main list
        // shows that the reader consumed the whole block.
        keyed->WriteToJob(&s);
        textEntry(s);
    });
    tJobFile read;
    ASSERT_EQ(readBytes(bytes, read), kJobReadOK);
    ASSERT_EQ(read.objects.size(), 2u);
    // The flag speaks for the whole job: it is set although the keyed slot lies inside a node and
    // not in the main list.
    EXPECT_TRUE(read.hasKeyedImage);
    const auto& slot = static_cast<const TImageObject&>(*read.objects[0].nodeObjects.at(0).object);
    EXPECT_EQ(slot.fKeyBlock, tChromaKeyBlock(kChromaKeyBlockBytes, 7));
}

TEST_F(JobReader, AnUnknownPrinterTypeIsReportedAndReadOn) {
    tJobFileHeader header;
    // Type 35 has no colour or media block, so the header still has a definite length and the list
    // behind it can be found.
    header.printerType = 35;
    CBufferStream_AC stream;
    writeJobHeader(stream, header);
    const UInt8 noSubJob = 0;
    stream.WriteBytes(&noSubJob, 1);
    stream.WriteLong(1);
    textEntry(stream);
    tJobFile read;
    // A second stream over the same bytes starts reading at the front.
    CBufferStream_AC again(stream.Bytes());
    ASSERT_EQ(readJobFile(again, read), kJobReadOK);
    // An unknown type is no error: the result stays OK, and the caller learns of it from this flag
    // and the single message.
    EXPECT_TRUE(read.unknownPrinterType);
    EXPECT_EQ(read.objects.size(), 1u);
    ASSERT_EQ(fMessages.texts().size(), 1u);
    EXPECT_EQ(fMessages.texts()[0], "TBGPrintView::ReadColorCorrectionValue: Unknown Printer Type!");
}

} // namespace
