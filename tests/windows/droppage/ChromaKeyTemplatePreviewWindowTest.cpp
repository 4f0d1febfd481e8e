// The large preview of a chroma-key template (view 2207) on the sitting's images: every node
// shows the image, the tools shift, zoom and reset the last node and show its values, and they
// do nothing without a node.

#include "windows/droppage/CKOrderFixture.h"

#include "windows/droppage/ChromaKeyTemplatePreviewWindow.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/framework/HoldButtons.h"

namespace {

// The tests send events straight to the controls, then compare the node's picture with the texts
// the window shows. openPreview has to run first, since the other two helpers reach the window
// through fKit.
class CKTemplatePreviewTest : public CKOrderFixture {
protected:
    // The window belongs to the kit in fKit, so the returned reference is good only until the next
    // call replaces that kit. Pending events are processed before returning, so the tests look at
    // a settled window.
    TModalPreviewImageWindow& openPreview(short imageNumber) {
        fKit = std::make_unique<vorn::test::CWindowKit>(kCKTemplatePreviewViewID);
        auto& preview = dynamic_cast<TModalPreviewImageWindow&>(fKit->window());
        preview.SetNewCKTemplate(fPair, imageNumber);
        vorn::test::processEvents();
        return preview;
    }
    // Calls the control's handler directly, with the control as its own sender. No mouse or hold
    // timer is involved, so a single repeat or release can be sent exactly once. Identifiers are
    // four characters long, padded with spaces as in "up  ".
    void send(const char* identifier, EventNumber eventNumber) {
        TView& control = fKit->view(fourCCFromString(identifier));
        control.DoEvent(eventNumber, &control);
    }
    std::string readouts() {
        return fKit->textOf(fourCC("hshi")) + " " + fKit->textOf(fourCC("vshi")) + " " + fKit->textOf(fourCC("zmvl"));
    }
};

TEST_F(CKTemplatePreviewTest, EveryNodeShowsTheImageAndTheToolsWorkOnTheLastOne) {
    TModalPreviewImageWindow& preview = openPreview(3);
    const std::vector<TDropPreviewImage*> nodes = preview.ImageNodes();
    // Stops the test here on another count, because front() and back() below must be two different
    // nodes.
    ASSERT_EQ(nodes.size(), 2u);
    for (TDropPreviewImage* node : nodes)
        EXPECT_EQ(node->GetNode().ImagePosition(), 3);
    EXPECT_EQ(fKit->textOf(fourCC("file")), "IMG_0003.jpg");
    const auto& tools = fKit->viewAs<TMyImageToolsView>(fourCC("imtl"));
    EXPECT_EQ(tools.GetPreviewImage(), nodes.back());

    vorn::TDropImagePicture& last = nodes.back()->GetPicture();
    struct tStep {
        const char* button;
        EventNumber eventNumber;
        int right; // the horizontal shift's sign afterwards
        int down;
        short zoom;
    };
    // The steps build on one another with no reset between them: "down" keeps the shift to the
    // right, and "zmin" takes the zoom from 0 to 1, its release leaves it at 1, and "zmot" brings
    // it back to 0.
    const tStep steps[] = {
        {"righ", mHoldRepeat, 1, 0, 0},   {"righ", mPictureButtonPass, 1, 0, 0}, {"down", mHoldRepeat, 1, 1, 0},
        {"zmin", mPictureButtonPass, 1, 1, 1}, {"zmin", mHoldReleased, 1, 1, 1}, {"zmot", mHoldRepeat, 1, 1, 0},
    };
    SInt16 previousRight = 0;
    for (const tStep& step : steps) {
        SCOPED_TRACE(std::string(step.button) + " " + std::to_string(step.eventNumber));
        send(step.button, step.eventNumber);
        Point shift{0, 0};
        last.GetOffset(shift);
        // Only whether the shift is above zero is compared, so the test doesn't depend on how many
        // pixels a step covers.
        EXPECT_EQ(shift.h > 0, step.right > 0);
        EXPECT_EQ(shift.v > 0, step.down > 0);
        EXPECT_EQ(last.Zoom(), step.zoom);
        EXPECT_EQ(readouts(), std::to_string(shift.h) + " " + std::to_string(shift.v) + " " + std::to_string(last.Zoom()));
        if (std::string(step.button) == "righ") {
            EXPECT_GT(shift.h, previousRight) << "each step moves on";
            previousRight = shift.h;
        }
    }
    EXPECT_EQ(nodes.front()->GetPicture().Shift().h, 0) << "the first node is left alone";

    send("up  ", mHoldPressed);
    EXPECT_TRUE(last.IsDragging());
    send("up  ", mHoldReleased);
    EXPECT_FALSE(last.IsDragging());

    send("rshz", mButtonHit);
    EXPECT_EQ(last.Shift().h, 0);
    EXPECT_EQ(last.Shift().v, 0);
    EXPECT_EQ(last.Zoom(), 0);
    EXPECT_EQ(readouts(), "0 0 0");
}

TEST_F(CKTemplatePreviewTest, AnImageBeyondTheSittingLeavesTheNodesEmptyAndTheToolsDoNothing) {
    TModalPreviewImageWindow& preview = openPreview(4);
    // A position below 1 stands for a node without an image.
    for (TDropPreviewImage* node : preview.ImageNodes())
        EXPECT_LT(node->GetNode().ImagePosition(), 1);
    EXPECT_EQ(fKit->viewAs<TMyImageToolsView>(fourCC("imtl")).GetPreviewImage(), nullptr);
    for (const char* button : {"righ", "zmin", "rshz"})
        send(button, mPictureButtonPass);
    EXPECT_EQ(readouts(), "0 0 0");
    // Saving with no image in the nodes must not write a record.
    preview.SaveChanges();
    EXPECT_EQ(fRecords.fWrites, 0);
}

TEST_F(CKTemplatePreviewTest, TheColourPanelColoursTheLastNodeOnly) {
    TModalPreviewImageWindow& preview = openPreview(1);
    auto& panel = fKit->viewAs<TColorAdjustView>(fourCC("clad"));
    // The first and last of the six fields get different values with opposite signs, so swapped
    // fields or a lost sign would show in the comparison.
    myImageColorAdjustInfo values;
    *colourFieldsOf(values)[0] = 12;
    *colourFieldsOf(values)[5] = -4;
    panel.SetAllScrollbarValues(values);
    panel.CalculateNewValues(false);
    // Reads the colour back from the node's picture, not from the panel, which shows that the
    // values arrived there.
    const auto colourOf = [](TDropPreviewImage* node) {
        myImageColorAdjustInfo colour;
        node->GetPicture().GetColorAdjustValues(&colour);
        return colourValuesOf(colour);
    };
    EXPECT_EQ(colourOf(preview.ImageNodes().back()), (std::array<SInt16, 6>{12, 0, 0, 0, 0, -4}));
    EXPECT_EQ(colourOf(preview.ImageNodes().front()), (std::array<SInt16, 6>{}));
}

} // namespace
