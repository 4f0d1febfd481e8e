/*
 * Checks the verdict checkPeer gives on a peer's credentials: the peer must run as this user and,
 * where the rule names a program, run that very program. Each case builds the credentials and the
 * rule from names in a fresh folder.
 */
#include "platform/ipc/PeerCheck.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

using vorn::tPeerCredentials;
using vorn::tPeerVerdict;

struct tPeerCase {
    const char* name;
    uid_t peerUid;
    const char* peerProgram; // relative to the test's folder; "" unreadable
    const char* ruleProgram; // "" any program
    tPeerVerdict expected;
};

class PeerCheck : public testing::TestWithParam<tPeerCase> {};

TEST_P(PeerCheck, AcceptsOnlyThisUserAndTheNamedProgram) {
    const tPeerCase& c = GetParam();
    TempDir folder;
    std::ofstream(folder / "vorn-barcode") << "";
    // Gives the program a second path. One case puts the link in the rule while the peer runs the
    // target, and the two must still match.
    std::filesystem::create_symlink(folder / "vorn-barcode", folder / "linked-barcode");
    // An empty name becomes an empty path, not the folder itself.
    const auto inFolder = [&](const char* name) { return *name ? folder / name : std::filesystem::path(); };
    const tPeerCredentials peer{4242, c.peerUid, getegid(), inFolder(c.peerProgram)};
    vorn::tPeerRule rule = *c.ruleProgram ? vorn::programRule(inFolder(c.ruleProgram)) : vorn::sameUserRule();
    EXPECT_EQ(vorn::checkPeer(peer, rule), c.expected) << vorn::describePeerVerdict(vorn::checkPeer(peer, rule));
}

const uid_t kMe = geteuid();

// Other users are derived from kMe, so the cases hold for whichever account runs them; as root,
// user 1 stands in for 0. Linux adds " (deleted)" to the program path of a process whose file is
// gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeerCheck,
    testing::Values(
        tPeerCase{"thisUserAnyProgram", kMe, "anything", "", tPeerVerdict::accepted},
        tPeerCase{"otherUser", kMe + 1, "vorn-barcode", "vorn-barcode", tPeerVerdict::otherUser},
        tPeerCase{"rootIsAnotherUserToo", uid_t(kMe == 0 ? 1 : 0), "vorn-barcode", "", tPeerVerdict::otherUser},
        tPeerCase{"theNamedProgram", kMe, "vorn-barcode", "vorn-barcode", tPeerVerdict::accepted},
        tPeerCase{"theNamedProgramThroughALink", kMe, "vorn-barcode", "linked-barcode", tPeerVerdict::accepted},
        tPeerCase{"anotherProgramOfThisUser", kMe, "forged-barcode", "vorn-barcode", tPeerVerdict::otherProgram},
        tPeerCase{"aProgramReplacedWhileItRan", kMe, "vorn-barcode (deleted)", "vorn-barcode",
                  tPeerVerdict::otherProgram},
        tPeerCase{"anUnreadableProgram", kMe, "", "vorn-barcode", tPeerVerdict::otherProgram}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
