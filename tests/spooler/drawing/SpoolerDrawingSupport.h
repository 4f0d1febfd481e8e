#pragma once
// Objects placed in whole points for the spooler drawing tests, job entries made of them, and
// a print view over a spool folder of the test's own.

#include "layout/drawing/PageCheckSupport.h"
#include "layout/objects/PageObjects.h"
#include "printing/jobs/JobFileReader.h"
#include "spooler/drawing/BGPrintView.h"
#include "support/TempDir.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <memory>

// Sets the object's bounds in points (72 to the inch) and its inch fields from them.
inline void placeInPoints(TLayoutObject& object, int top, int left, int bottom, int right) {
    object.SetBounds(pointsRect(top, left, bottom, right));
    object.SetConstants();
}

inline tJobObject jobEntry(std::unique_ptr<TLayoutObject> object) {
    tJobObject entry;
    entry.object = std::move(object);
    return entry;
}

// A background colour over the points rectangle.
inline tJobObject colourEntry(const RGBColor& colour, int top, int left, int bottom, int right) {
    auto background = TBackColorObject::New(pointsRect(top, left, bottom, right));
    placeInPoints(*background, top, left, bottom, right);
    background->fColor = colour;
    return jobEntry(std::move(background));
}

class SpoolerDrawingTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(spoolFolder() / "IMAGES FOLDER \u0192");
        fView.SetJob(nullptr, spoolFolder() / "IMAGES FOLDER \u0192");
    }
    void TearDown() override { vorn::closeLogFiles(); }

    std::filesystem::path spoolFolder() const { return fDir / "Spool"; }
    std::string processorLog() {
        vorn::closeLogFiles();
        return readFileText(vorn::logFilePath(vorn::LogKind::processor));
    }

    ShownMessages fMessages; // the processor log goes to a folder of the test's own
    TempDir fDir;
    TBGPrintView fView;
};
