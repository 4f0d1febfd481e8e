#pragma once
// The two ends of a local socket between the photo station and a companion program. The
// listening end accepts a connection only from a peer of this user (checked on every
// connection, before any byte of it is read) and hands each message, with the peer's
// credentials, to its handler on the thread it lives on (the event thread); a refused peer, a
// malformed frame, a connection that stays silent or one whose frame does not complete in time
// is ended and reported. Its backlog takes
// many companions connecting at once; it serves a capped number of connections at a time (far
// below the open-file limit), and a connection it cannot take (no descriptor left) is reported
// and taken on a later try, the listener staying. The sending end checks the listener the same way before
// it writes, and waits for a reply when one is wanted.

#include "platform/ipc/Messages.h"
#include "platform/ipc/PeerCheck.h"
#include "platform/toolbox/MacTypes.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The results of programs and their messages.
enum : OSErr {
    procNotFound = -600,            // no such program runs (listens)
    connectionInvalid = -609,       // the connection broke
    errAETimeout = -1712,           // no reply in time
    errAEEventNotPermitted = -1743, // the peer is not the program it must be
};

namespace vorn {

class CMessageServer {
public:
    // A message of an accepted peer; what it returns is sent back as the reply.
    using tHandler = std::function<std::optional<tMessage>(const tMessage&, const tPeerCredentials&)>;
    // A refused connection or a malformed frame, in words for the log.
    using tReport = std::function<void(const std::string&)>;

    CMessageServer(tHandler handler, tReport report);
    ~CMessageServer();
    CMessageServer(const CMessageServer&) = delete;
    CMessageServer& operator=(const CMessageServer&) = delete;

    // Listens at the path, replacing a socket left there by an earlier run; false when it cannot.
    bool Listen(const std::filesystem::path& socketPath);
    bool IsListening() const;
    // A connection is closed when it sends nothing for this long, or when a frame it began is
    // not whole this long after its first byte: a peer trickling bytes holds no place for good.
    static constexpr std::chrono::milliseconds kDefaultIdleTimeout{30000};
    void SetIdleTimeout(std::chrono::milliseconds timeout);

private:
    struct tState;
    std::unique_ptr<tState> fState;
};

// Sends the message to the program listening at the socket once the listener meets the rule.
// With `reply`, waits for the answer up to timeoutMs. noErr; procNotFound when nobody listens,
// errAEEventNotPermitted when the listener fails the rule, errAETimeout when no answer came in
// time, connectionInvalid when the connection broke, paramErr for a message too long to send.
OSErr sendMessage(const std::filesystem::path& socketPath, const tMessage& message, const tPeerRule& rule,
                  int timeoutMs, tMessage* reply = nullptr);

// Whether a program that meets the rule listens at the socket.
bool isListening(const std::filesystem::path& socketPath, const tPeerRule& rule);

} // namespace vorn
