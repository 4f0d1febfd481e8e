/*
 * Gives tests a spool tree of their own and the bytes of well-formed jobs to put in it. SetUp
 * makes the folders below a temporary root, a test then builds a job in memory with jobBytes and
 * writes it out, and TearDown closes the logs before the folders go. Job bytes are made with the
 * program's own header and object writers, so they follow the format the reader expects.
 */
#pragma once
// A spool tree in a temporary folder, and small job files written into it.

#include "layout/objects/ImageObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/streams/CBufferStream_AC.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "printing/jobs/JobFileFormat.h"
#include "support/TempDir.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

class SpoolTree : public testing::Test {
protected:
    std::filesystem::path images() const { return fRoot / kSpoolImagesFolderName; }
    std::filesystem::path jobs() const { return fRoot / kSpoolJobsFolderName; }
    std::filesystem::path unknownJobs() const { return fRoot / kSpoolUnknownJobsFolderName; }
    // Lies beside the spool root, not in it, as a target for links and paths that try to leave the
    // tree.
    std::filesystem::path outside() const { return fDir / "outside"; }

    void SetUp() override {
        for (const auto& folder : {images(), jobs(), unknownJobs(), outside()})
            std::filesystem::create_directories(folder);
    }
    // Runs before the members are destroyed, so no log file is still open when the temporary
    // folders are removed.
    void TearDown() override { vorn::closeLogFiles(); }

    static void writeBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static void touch(const std::filesystem::path& file, const std::string& text = "x") {
        std::ofstream(file, std::ios::binary) << text;
    }

public:
    // A job of printer type 8 whose page holds one image slot per name and one text.
    static std::vector<unsigned char> jobBytes(const std::vector<std::string>& imageNames, short quantity = 0,
                                               const std::string& jobName = {}) {
        // A quantity or job name not given stays 0 or empty in the header.
        tJobFileHeader header;
        header.printerType = 8;
        header.canvasName = Str31::fromUtf8("4x6");
        header.quantity = quantity;
        header.jobInfo.jobName = Str31::fromUtf8(jobName);
        return jobBytes(header, imageNames);
    }
    // The same page under a header of the caller's.
    static std::vector<unsigned char> jobBytes(const tJobFileHeader& header,
                                               const std::vector<std::string>& imageNames) {
        CBufferStream_AC stream;
        writeJobHeader(stream, header);
        const UInt8 noSubJob = 0;
        stream.WriteBytes(&noSubJob, 1);
        // The count has to match the objects written below: one slot per name plus the text, so
        // two names give 3.
        stream.WriteLong(SInt32(imageNames.size() + 1));
        const CLongRect_AC box{0, 0, IntToFixed(50), IntToFixed(50)};
        for (const std::string& name : imageNames) {
            auto slot = TImageObject::New(box);
            // The name goes in unchecked, so a test can also build jobs with an empty name or one
            // that points out of the images folder.
            slot->fImageFSSpec = FSSpec{0, 0, Str63::fromUtf8(name)};
            slot->WriteToJob(&stream);
        }
        TTextObject::New(box)->WriteToNew(&stream);
        // Copied out, because the stream and its buffer end with this function.
        return {stream.Bytes().begin(), stream.Bytes().end()};
    }

protected:
    // Messages and the processor log go to a folder of the test's own.
    ShownMessages fMessages;
    TempDir fDir;
    // Must stay below fDir, from which it is initialised.
    std::filesystem::path fRoot = fDir / "Spool";
};
