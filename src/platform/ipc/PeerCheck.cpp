/*
 * Reads from the kernel who holds the other end of a socket and compares that with a rule. A
 * caller takes the credentials from peerCredentials and passes them to checkPeer, which tests the
 * user first and the program only when the rule names one.
 */
#include "platform/ipc/PeerCheck.h"

#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace vorn {

namespace {

// Resolves links, so that two spellings of one program's path compare equal; a path that cannot be
// resolved is compared as it stands.
std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path canonicalPath = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonicalPath;
}

} // namespace

tPeerRule sameUserRule() { return {geteuid(), {}}; }

tPeerRule programRule(const std::filesystem::path& program) { return {geteuid(), program}; }

// A peer whose program could not be read fails a rule that names one, but passes a rule for the
// user alone.
tPeerVerdict checkPeer(const tPeerCredentials& peer, const tPeerRule& rule) {
    if (peer.uid != rule.uid)
        return tPeerVerdict::otherUser;
    // A program that was replaced while it ran reads as "<path> (deleted)" and matches nothing.
    if (!rule.executable.empty() && (peer.executable.empty() || resolved(peer.executable) != resolved(rule.executable)))
        return tPeerVerdict::otherProgram;
    return tPeerVerdict::accepted;
}

const char* describePeerVerdict(tPeerVerdict verdict) {
    switch (verdict) {
    case tPeerVerdict::accepted:
        return "accepted";
    case tPeerVerdict::otherUser:
        return "another user";
    case tPeerVerdict::otherProgram:
        return "not the expected program";
    }
    return "unknown";
}

std::optional<tPeerCredentials> peerCredentials(int socketDescriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (socketDescriptor < 0 || getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return std::nullopt;
    tPeerCredentials peer{credentials.pid, credentials.uid, credentials.gid, {}};
    std::error_code error;
    const std::filesystem::path link = "/proc/" + std::to_string(credentials.pid) + "/exe";
    peer.executable = std::filesystem::read_symlink(link, error);
    // An unreadable link still leaves valid process, user and group numbers.
    if (error)
        peer.executable.clear();
    return peer;
}

} // namespace vorn
