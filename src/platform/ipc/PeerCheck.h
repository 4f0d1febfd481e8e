#pragma once
// Who is at the other end of a local socket, and whether the photo station talks to it. The
// kernel tells the peer's process, user and group (SO_PEERCRED); the program it runs is read
// from /proc. Every connection must come from this user; where a message names its sender (the
// barcode program, the disc burner, a camera companion, the point-of-sale program), the peer
// must also run that installed program.

#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace vorn {

struct tPeerCredentials {
    pid_t pid = -1;
    uid_t uid = uid_t(-1);
    gid_t gid = gid_t(-1);
    // The program the peer runs; empty when it could not be read.
    std::filesystem::path executable;
};

struct tPeerRule {
    uid_t uid = uid_t(-1);
    // The program the peer must run; empty: any program of that user.
    std::filesystem::path executable;
};

enum class tPeerVerdict { accepted, otherUser, otherProgram };

// The rule every connection meets: this process's user, any program.
tPeerRule sameUserRule();
// This user, running the program at that path.
tPeerRule programRule(const std::filesystem::path& program);

tPeerVerdict checkPeer(const tPeerCredentials& peer, const tPeerRule& rule);
const char* describePeerVerdict(tPeerVerdict verdict);

// The credentials of the peer of a connected local socket; nullopt when they cannot be read.
std::optional<tPeerCredentials> peerCredentials(int socketDescriptor);

} // namespace vorn
