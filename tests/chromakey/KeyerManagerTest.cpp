#include "chromakey/KeyerManager.h"

#include "BandFault.h"
#include "KeyingImages.h"
#include "chromakey/ChromaKeyDefaults.h"
#include "chromakey/KeyShaping.h"
#include "chromakey/KeyingBands.h"
#include "platform/threads/MPJobs.h"
#include "utilities/operator/ProgressIndicator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

using namespace keying_test;

constexpr int kWidth = 96, kHeight = 80;

// A manager over the green-screen portrait and the background, starting from the factory
// block: the backdrop picked at a corner, cleaned over a corner patch, the figure cleaned at its
// centre, as an operator shapes a key.
struct tKeyedPortrait {
    std::unique_ptr<TKeyerMgr2> keyer = std::make_unique<TKeyerMgr2>();
    vorn::tOwnedOffscreen output = newWorld(kWidth, kHeight);
    vorn::tOwnedOffscreen backgroundCopy = background(kWidth, kHeight);

    explicit tKeyedPortrait(SInt16 defocus = 0, SInt32 spillMode = -1) {
        keyer->SetFGGWorldPtr(greenScreen(kWidth, kHeight).release());
        keyer->SetBGGWorldPtr(background(kWidth, kHeight).release());
        EXPECT_EQ(keyer->InitializeNew(), 0);
        keyer->SetOutGWorldPtr(output.get());
        keyer->SetDefocusValues(defocus, 0, 0.0f);
        keyer->SetOperationMode(kKeySelectBackground);
        EXPECT_TRUE(keyer->Reshape(2, 2, true));
        keyer->SetOperationMode(kKeyCleanBackground);
        keyer->Reshape(Rect{0, 0, 12, 12});
        keyer->SetOperationMode(kKeyCleanForeground);
        EXPECT_TRUE(keyer->Reshape(kWidth / 2, kHeight / 2, true));
        if (spillMode >= 0) {
            fixcoef block = *keyer->GetParameters();
            block.flag = spillMode;
            keyer->SetParameters(block);
        }
    }
    tRGB shown(int x, int y) const { return getPixel(output.get(), x, y); }
};

TEST(KeyerManager, GreenScreenPortraitKeysOntoTheBackground) {
    tKeyedPortrait portrait;
    ASSERT_EQ(portrait.keyer->DisplayImage(), noErr);
    // Backdrop: the background shows.
    for (auto [x, y] : {std::pair{1, 1}, {kWidth - 2, 3}, {5, kHeight - 4}}) {
        const tRGB bg = getPixel(portrait.backgroundCopy.get(), x, y), out = portrait.shown(x, y);
        EXPECT_NEAR(out.r, bg.r, 1) << x << "," << y;
        EXPECT_NEAR(out.g, bg.g, 1) << x << "," << y;
        EXPECT_NEAR(out.b, bg.b, 1) << x << "," << y;
    }
    // Inside the figure: the figure, its green at most a little cleaned.
    const tRGB centre = portrait.shown(kWidth / 2, kHeight / 2);
    EXPECT_EQ(centre.r, kFigure.r);
    EXPECT_NEAR(centre.g, kFigure.g, 2);
    EXPECT_EQ(centre.b, kFigure.b);

    portrait.keyer->SetDisplayMode(1);
    ASSERT_EQ(portrait.keyer->DisplayImage(), noErr);
    EXPECT_EQ(portrait.shown(1, 1).r, 0) << "backdrop matte";
    EXPECT_EQ(portrait.shown(kWidth / 2, kHeight / 2).r, 255) << "figure matte";
    // Along a row through the centre, the matte rises from 0 to 255 over the soft edge.
    std::vector<int> row;
    for (int x = 0; x <= kWidth / 2; ++x)
        row.push_back(portrait.shown(x, kHeight / 2).r);
    int graded = 0;
    for (std::size_t i = 1; i < row.size(); ++i) {
        EXPECT_GE(row[i], row[i - 1] - 1) << "matte falls at x " << i;
        graded += row[i] > 0 && row[i] < 255;
    }
    EXPECT_GE(graded, 1) << "a soft edge gives partly transparent pixels";
    EXPECT_EQ(portrait.keyer->BytesHeld(), std::size_t(kWidth) * kHeight * 18);
}

TEST(KeyerManager, BandsGiveTheSameBytesAsOneBand) {
    MPJobs_Init();
    struct Case {
        const char* name;
        SInt16 defocus;
        SInt32 flag;
    };
    const Case cases[] = {{"no spill", 0, kKeyNoSpill},
                          {"spill from background, defocus", 12, 0},
                          {"spill from trans, defocus", 20, kKeySpillFromTransColor}};
    for (const Case& c : cases) {
        std::vector<std::vector<UInt8>> results;
        for (int bands : {1, 7}) {
            const int old = vorn::setKeyingBandCount(bands);
            tKeyedPortrait portrait(c.defocus, c.flag);
            portrait.keyer->SetDefocusValues(c.defocus, 1, 0.1f);
            ASSERT_EQ(portrait.keyer->DisplayImage(), noErr) << c.name;
            vorn::setKeyingBandCount(old);
            std::vector<UInt8> bytes;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const tRGB p = portrait.shown(x, y);
                    bytes.insert(bytes.end(), {p.r, p.g, p.b});
                }
            results.push_back(bytes);
        }
        EXPECT_EQ(results[0], results[1]) << c.name;
    }
}

// A band of the keying or of the drawing that fails is reported, never shown as a finished
// picture; once the band works again the same manager shows the picture.
TEST(KeyerManager, AFailedBandIsReported) {
    tKeyedPortrait keying;
    {
        tBandFault fault(1);
        EXPECT_EQ(keying.keyer->DisplayImage(), kKeyerNoMemory) << "keying";
    }
    ASSERT_EQ(keying.keyer->DisplayImage(), noErr);

    tKeyedPortrait drawing;
    ASSERT_EQ(drawing.keyer->DisplayImage(), noErr);
    drawing.keyer->SetDisplayMode(1);
    {
        tBandFault fault(1);
        EXPECT_EQ(drawing.keyer->DisplayImage(), kKeyerNoMemory) << "drawing only";
    }
    ASSERT_EQ(drawing.keyer->DisplayImage(), noErr);
    EXPECT_EQ(drawing.shown(kWidth / 2, kHeight / 2).r, 255) << "figure matte";
}

// A key view keys the whole image on a worker while the event thread goes on. Asked to stop,
// the worker lets go before StopWorker returns: nothing is drawn into the output after it. The
// next keying shows the whole key again, and a manager freed while its worker keys waits for it.
TEST(KeyerManager, AStoppedWorkerDrawsNothingAfterAndTheNextKeyingIsWhole) {
    tKeyedPortrait portrait;
    portrait.keyer->StopWorker(); // no worker: returns at once
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        portrait.keyer->SetReshaped(1);
        portrait.keyer->BeginWorker();
        int result = noErr;
        TKeyerMgr2* keyer = portrait.keyer.get();
        std::thread worker([keyer, &result] { result = keyer->WorkerDisplayImage(); });
        portrait.keyer->StopWorker();
        EXPECT_FALSE(portrait.keyer->IsWorkerBusy());
        constexpr tRGB kUntouched{0x11, 0x22, 0x33};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                setPixel(portrait.output.get(), x, y, kUntouched);
        worker.join();
        EXPECT_TRUE(result == noErr || result == kKeyerStopped) << result;
        int drawn = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const tRGB p = portrait.shown(x, y);
                drawn += p.r != kUntouched.r || p.g != kUntouched.g || p.b != kUntouched.b;
            }
        EXPECT_EQ(drawn, 0) << "pixels drawn after the stop";
    }
    ASSERT_EQ(portrait.keyer->DisplayImage(), noErr);
    const tRGB centre = portrait.shown(kWidth / 2, kHeight / 2);
    EXPECT_EQ(centre.r, kFigure.r) << "the figure shows again";

    tKeyedPortrait freed;
    freed.keyer->SetReshaped(1);
    freed.keyer->BeginWorker();
    TKeyerMgr2* keyer = freed.keyer.get();
    std::thread worker([keyer] { (void)keyer->WorkerDisplayImage(); });
    freed.keyer.reset();
    worker.join();
}

TEST(KeyerManager, FreshManagerKeepsTheFactoryBlock) {
    TKeyerMgr2 keyer;
    const fixcoef factory;
    const fixcoef* exported = keyer.GetParameters();
    EXPECT_EQ(fixcoefStoredBytes(*exported), fixcoefStoredBytes(factory));
    keyer.SetScalingFactor(0.3f);
    EXPECT_EQ(keyer.GetScalingFactor(), 0.5f);
    static_assert(std::has_virtual_destructor_v<TKeyerMgr>, "a manager freed through the base frees everything");
}

TEST(KeyerManager, InitialisingConsumesTheOffscreens) {
    TKeyerMgr2 keyer;
    EXPECT_EQ(keyer.InitializeNew(), kKeyerMissingImage);
    keyer.SetFGGWorldPtr(greenScreen(8, 6).release());
    keyer.SetBGGWorldPtr(background(8, 6).release());
    ASSERT_EQ(keyer.InitializeNew(), 0);
    EXPECT_EQ(keyer.GetFGGWorldPtr(), nullptr);
    EXPECT_EQ(keyer.GetBGGWorldPtr(), nullptr);
    EXPECT_EQ(keyer.GetImageSizeX(), 8);
    EXPECT_EQ(keyer.GetImageSizeY(), 6);

    // A foreground the keyer cannot read (not 32-bit) fails the initialisation and stays the
    // caller's, rather than keying an empty plane.
    const Rect bounds{0, 0, 6, 8};
    vorn::tOwnedOffscreen grey(myNewGWorld(&bounds, 8));
    ASSERT_TRUE(grey);
    vorn::tOwnedOffscreen backdrop = background(8, 6);
    keyer.SetFGGWorldPtr(grey.get());
    keyer.SetBGGWorldPtr(backdrop.get());
    EXPECT_NE(keyer.InitializeNew(), 0);
    EXPECT_EQ(keyer.GetFGGWorldPtr(), grey.get());
    EXPECT_EQ(keyer.GetBGGWorldPtr(), backdrop.get());
    keyer.SetFGGWorldPtr(nullptr);
    keyer.SetBGGWorldPtr(nullptr);
}

TEST(KeyerManager, SamplesOutsideTheImageAreIgnored) {
    tKeyedPortrait portrait;
    const auto before = fixcoefStoredBytes(*portrait.keyer->GetParameters());
    portrait.keyer->SetOperationMode(kKeyCleanForeground);
    for (auto [x, y] : {std::pair{-1, 3}, {3, -1}, {kWidth, 0}, {0, kHeight}, {32767, 32767}})
        EXPECT_FALSE(portrait.keyer->Reshape(SInt16(x), SInt16(y), true)) << x << "," << y;
    EXPECT_EQ(fixcoefStoredBytes(*portrait.keyer->GetParameters()), before);
    // A rectangle reaching outside samples only its part inside.
    portrait.keyer->Reshape(Rect{-50, -50, 4, 4});
    EXPECT_FALSE(getTMyProgressIndicator()->IsRunning());
}

TEST(KeyerManager, LargeRectangleIsSubsampled) {
    TKeyerMgr2 keyer;
    keyer.SetFGGWorldPtr(greenScreen(220, 210).release());
    keyer.SetBGGWorldPtr(background(220, 210).release());
    ASSERT_EQ(keyer.InitializeNew(), 0);
    keyer.SetOperationMode(kKeyCleanBackground);
    keyer.Reshape(Rect{0, 0, 200, 200}); // 40,000 points: every second one both ways
    EXPECT_EQ(getTMyProgressIndicator()->Maximum(), 2);
}

TEST(KeyerManager, SamplesOnTheExportedBlockSurviveGetParameters) {
    struct Case {
        const char* name;
        SInt16 mode;
    };
    const Case cases[] = {
        {"fine tune", kKeyFineTune}, {"spill sample", kKeySpillSample}, {"matte sample", kKeyMatteSample}};
    const tKeyTuneState savedTune = gKeyTuneState;
    for (const Case& c : cases) {
        tKeyedPortrait portrait;
        const auto before = fixcoefStoredBytes(*portrait.keyer->GetParameters());
        portrait.keyer->SetOperationMode(c.mode);
        // A pixel of the soft edge: neither backdrop nor figure.
        for (int x = 0; x < kWidth / 2; ++x)
            portrait.keyer->Reshape(SInt16(x), SInt16(kHeight / 2), true);
        EXPECT_NE(fixcoefStoredBytes(*portrait.keyer->GetParameters()), before) << c.name;
    }
    gKeyTuneState = savedTune;
}

// The matte, spill and fine-tune tools and the sliders shape the exported block; a pick or clean
// made just before must survive them whether or not the block was read back in between.
TEST(KeyerManager, ExportedBlockToolsKeepTheStrokesBeforeThem) {
    struct Case {
        const char* name;
        std::function<void(TKeyerMgr2&)> tool;
    };
    const auto stroke = [](SInt16 mode) {
        return [mode](TKeyerMgr2& keyer) {
            keyer.SetOperationMode(mode);
            for (int x = 0; x < kWidth / 2; ++x)
                keyer.Reshape(SInt16(x), SInt16(kHeight / 2), true);
        };
    };
    const Case cases[] = {
        {"fine tune", stroke(kKeyFineTune)},
        {"spill sample", stroke(kKeySpillSample)},
        {"matte sample", stroke(kKeyMatteSample)},
        {"spill slider", [](TKeyerMgr2& keyer) { keyer.Reshape_for_spill_slider(3.0f); }},
        {"transparency slider", [](TKeyerMgr2& keyer) { keyer.Reshape_for_trans_slider(3.0f); }},
        {"detail slider", [](TKeyerMgr2& keyer) { keyer.Reshape_for_detail_slider(3.0f); }},
    };
    const tKeyTuneState savedTune = gKeyTuneState;
    for (const Case& c : cases) {
        // The window reads the block back after every stroke; a script of strokes may not.
        // Each run starts from the same tune state, which the tools keep program-wide.
        gKeyTuneState = savedTune;
        tKeyedPortrait readBack;
        readBack.keyer->GetParameters();
        c.tool(*readBack.keyer);
        gKeyTuneState = savedTune;
        tKeyedPortrait unread;
        c.tool(*unread.keyer);
        EXPECT_EQ(fixcoefStoredBytes(*unread.keyer->GetParameters()),
                  fixcoefStoredBytes(*readBack.keyer->GetParameters()))
            << c.name;
    }
    gKeyTuneState = savedTune;
}

} // namespace
