/*
 * Input type numbers are mapped to handler kinds, and each kind is built by a registered maker
 * that these tests replace with logging ones. The makers and the handlers they make write to one
 * shared log, so its order shows which maker ran and whether ICameraHandler followed. The last
 * test goes through the global current handler, where the input type comes from the preferences
 * and the sitting start hooks must follow the handler as it is installed and disposed.
 */
#include "capture/InputHandlerSelection.h"

#include "CaptureFixture.h"

namespace {

// Derives from both bases because a tInputHandlerPair hands out one object twice, as the owned
// file handler and as the camera. The log is borrowed from ScopedMakers, which must outlive any
// use of it.
class TMadeHandler : public TAllFilesHandler, public TCameraHandler {
public:
    explicit TMadeHandler(std::vector<std::string>* log) : fLog(log) {}
    void ICameraHandler() override { fLog->push_back("ICameraHandler"); }
    std::vector<std::string>* fLog;
};

// Registers makers for the test and puts the ones before back.
class ScopedMakers {
public:
    // Registering returns the maker it replaces, so this loop saves the old makers while leaving
    // every kind in kKinds with an empty one. A kind the test does not add afterwards therefore
    // counts as having no maker.
    ScopedMakers() {
        for (tInputHandlerKind kind : kKinds)
            fSaved.push_back(registerInputHandlerMaker(kind, {}));
    }
    // fSaved was filled in the order of kKinds, so the same index pairs each kind with its own
    // maker. This also drops the lambdas of add(), which hold a pointer to this object.
    ~ScopedMakers() {
        for (size_t i = 0; i < kKinds.size(); ++i)
            registerInputHandlerMaker(kKinds[i], fSaved[i]);
    }
    void add(tInputHandlerKind kind, const std::string& label) {
        registerInputHandlerMaker(kind, [this, label] {
            fLog.push_back("made " + label);
            auto handler = std::make_unique<TMadeHandler>(&fLog);
            // The camera pointer is taken before the move: the pair's members are initialised left
            // to right, so handler would already be empty when the second one is reached.
            TCameraHandler* camera = handler.get();
            return tInputHandlerPair{std::move(handler), camera};
        });
    }
    std::vector<std::string> fLog;

private:
    static constexpr std::array<tInputHandlerKind, 4> kKinds{tInputHandlerKind::hotFolderAndCard,
                                                             tInputHandlerKind::kodak, tInputHandlerKind::nikon,
                                                             tInputHandlerKind::canon};
    std::vector<InputHandlerMaker> fSaved;
};

} // namespace

TEST(InputHandlerKind, ByInputType) {
    struct Case {
        short inputType;
        tInputHandlerKind kind;
    };
    // Only 7, 17 and 18 lead to a camera brand here; 2, 10, 15 and 0 all end at hotFolderAndCard.
    for (const Case& c : {Case{7, tInputHandlerKind::kodak}, Case{17, tInputHandlerKind::nikon},
                          Case{18, tInputHandlerKind::canon}, Case{2, tInputHandlerKind::hotFolderAndCard},
                          Case{10, tInputHandlerKind::hotFolderAndCard}, Case{15, tInputHandlerKind::hotFolderAndCard},
                          Case{0, tInputHandlerKind::hotFolderAndCard}}) {
        EXPECT_EQ(inputHandlerKindFor(c.inputType), c.kind) << c.inputType;
    }
}

using InputHandlerSelection = CaptureFixture;

TEST_F(InputHandlerSelection, CameraWithoutHandlerFallsBackToHotFolderWithMessage) {
    ScopedMakers makers;
    makers.add(tInputHandlerKind::hotFolderAndCard, "hot folder");
    makers.add(tInputHandlerKind::canon, "canon");

    // Type 17 maps to nikon, whose maker is empty here, so the hot folder's maker runs in its
    // place and the operator is told.
    tInputHandlerPair nikon = createInputHandler(17);
    ASSERT_TRUE(nikon.handler);
    EXPECT_EQ(makers.fLog, (std::vector<std::string>{"made hot folder"})) << "no ICameraHandler for the hot folder";
    EXPECT_TRUE(shown("The Nikon camera cannot be used yet; images come from the hot folder or card instead."));

    // Cleared so that the next comparison sees only what the canon creation logs.
    makers.fLog.clear();
    tInputHandlerPair canon = createInputHandler(18);
    ASSERT_TRUE(canon.handler);
    EXPECT_EQ(makers.fLog, (std::vector<std::string>{"made canon", "ICameraHandler"}));
    EXPECT_EQ(canon.camera, dynamic_cast<TCameraHandler*>(canon.handler.get()));
}

TEST_F(InputHandlerSelection, KodakHandlerGetsItsBrand) {
    ScopedMakers makers;
    makers.add(tInputHandlerKind::kodak, "kodak");
    tInputHandlerPair kodak = createInputHandler(7);
    ASSERT_TRUE(kodak.camera);
    // TMadeHandler sets no brand itself, so a maker need not care about it.
    EXPECT_EQ(kodak.camera->GetCameraBrand(), 1);
}

TEST_F(InputHandlerSelection, DefaultHotFolderHandlerServesFileInputs) {
    ScopedMakers makers;
    // No maker is added, so even the hot folder kind has an empty one; creation must still give a
    // handler that is both a file handler and a camera handler.
    tInputHandlerPair made = createInputHandler(2);
    ASSERT_TRUE(made.handler);
    EXPECT_NE(dynamic_cast<TAllFilesHandler*>(made.handler.get()), nullptr);
    EXPECT_EQ(made.camera, dynamic_cast<TCameraHandler*>(made.handler.get()));
}

TEST_F(InputHandlerSelection, RecreateInstallsAndDisposeUninstalls) {
    ScopedMakers makers;
    makers.add(tInputHandlerKind::hotFolderAndCard, "hot folder");
    getMyInputPrefs()->inputType = 15;
    TVORNFileHandler* made = recreateCurrentInputHandler();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(getCurrentInputHandler(), made);
    // The hooks are reached through the camera base, so the file handler pointer is first cast
    // across to it. Comparing addresses shows that hooks and current handler are one object.
    EXPECT_EQ(getSittingStartHooks(), static_cast<MSittingStartHooks*>(dynamic_cast<TCameraHandler*>(made)));
    EXPECT_EQ(getCurrentCameraHandler(), dynamic_cast<TCameraHandler*>(made));
    TVORNFileHandler* again = recreateCurrentInputHandler();
    // Two entries mean one maker call for each recreation and no ICameraHandler call, which would
    // have added more.
    EXPECT_EQ(makers.fLog.size(), 2u);
    EXPECT_EQ(getCurrentInputHandler(), again);
    disposeCurrentInputHandler();
    EXPECT_EQ(getCurrentInputHandler(), nullptr);
    EXPECT_EQ(getSittingStartHooks(), nullptr);
}
