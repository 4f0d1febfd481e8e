#include "platform/ipc/MessageChannel.h"

#include "platform/toolbox/ResultCodes.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <map>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vorn {

namespace {

// Companions started together (a batch of scripts) all get through; the kernel caps it further.
constexpr int kListenBacklog = 512;

QString qtPath(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

bool writeWhole(QLocalSocket& socket, const std::string& frame, QDeadlineTimer deadline) {
    if (socket.write(frame.data(), qint64(frame.size())) != qint64(frame.size()))
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    return true;
}

// The listener at the socket, connected and checked against the rule.
OSErr connectChecked(QLocalSocket& socket, const std::filesystem::path& socketPath, const tPeerRule& rule,
                     int timeoutMs) {
    socket.connectToServer(qtPath(socketPath));
    if (!socket.waitForConnected(timeoutMs))
        return procNotFound;
    const std::optional<tPeerCredentials> peer = peerCredentials(int(socket.socketDescriptor()));
    if (!peer || checkPeer(*peer, rule) != tPeerVerdict::accepted) {
        socket.abort();
        return errAEEventNotPermitted;
    }
    return noErr;
}

// The connections one listener serves at a time: far below the open-file limit, so that a peer
// that opens connections without end cannot take the descriptors the station needs for its
// files. Further connections wait in the backlog until one ends.
int connectionCap() {
    constexpr int kMostConnections = 128;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kMostConnections;
    return int(std::clamp<rlim_t>(limit.rlim_cur / 4, 1, kMostConnections));
}

// What a connection's handlers leave for after them: how many run now, and whether the peer left
// meanwhile, so that the connection goes once the last of them is over.
struct tRunning {
    int depth = 0;
    bool ended = false;
};

class CRunningHandler {
public:
    CRunningHandler(QLocalSocket& socket, tRunning& running) : fSocket(socket), fRunning(running) { ++fRunning.depth; }
    ~CRunningHandler() {
        if (--fRunning.depth == 0 && fRunning.ended)
            fSocket.deleteLater();
    }
    CRunningHandler(const CRunningHandler&) = delete;
    CRunningHandler& operator=(const CRunningHandler&) = delete;

private:
    QLocalSocket& fSocket;
    tRunning& fRunning;
};

// After an accept that failed for want of descriptors or memory, the next try comes this late.
constexpr std::chrono::milliseconds kAcceptRetry{250};

} // namespace

// The listening socket is our own (not the toolkit's server): the toolkit's ends its listener
// and deletes the socket file at the first failed accept, which leaves the station deaf for good.
struct CMessageServer::tState {
    tState(tHandler handlerIn, tReport reportIn) : handler(std::move(handlerIn)), report(std::move(reportIn)) {
        retry.setSingleShot(true);
        QObject::connect(&retry, &QTimer::timeout, [this] { resume(); });
    }
    ~tState() { close(); }

    tHandler handler;
    tReport report;
    std::chrono::milliseconds idleTimeout{kDefaultIdleTimeout};
    std::filesystem::path socketPath;
    int listener = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer retry;
    int served = 0; // connections open now
    bool failing = false; // an accept failure was reported and no connection has come since

    bool listen(const std::filesystem::path& path) {
        close();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.native().size() >= sizeof address.sun_path) {
            ::close(fd);
            return false;
        }
        std::memcpy(address.sun_path, path.c_str(), path.native().size());
        ::unlink(path.c_str());
        // Only this user may connect; the mode is set before anyone can.
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, kListenBacklog) != 0) {
            ::close(fd);
            return false;
        }
        listener = fd;
        socketPath = path;
        notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { acceptPending(); });
        return true;
    }

    void close() {
        retry.stop();
        notifier.reset();
        if (listener >= 0) {
            ::close(listener);
            ::unlink(socketPath.c_str());
            listener = -1;
        }
    }

    // Accepting goes on when a connection ends or the retry time is up.
    void resume() {
        if (notifier && served < connectionCap() && !retry.isActive())
            notifier->setEnabled(true);
    }

    void acceptPending() {
        while (listener >= 0 && served < connectionCap()) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                if (failing) {
                    failing = false;
                    report("Connections of the companion programs are taken again.");
                }
                take(fd);
                continue;
            }
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            // Out of descriptors or memory (or anything else): the connection stays queued, the
            // listener stays, and accepting is tried again shortly rather than in a busy loop.
            const int error = errno;
            if (!failing) {
                failing = true;
                report(std::string("A connection of a companion program could not be taken: ") + std::strerror(error) +
                       "; it is tried again.");
            }
            if (error == EBADF || error == EINVAL || error == ENOTSOCK) {
                const std::filesystem::path path = socketPath;
                if (!listen(path))
                    report("The socket \"" + path.string() + "\" could not be made again.");
                return;
            }
            notifier->setEnabled(false);
            retry.start(kAcceptRetry);
            return;
        }
        // At the cap: what waits in the backlog is taken when a connection ends.
        if (notifier && served >= connectionCap())
            notifier->setEnabled(false);
    }

    void take(int fd) {
        const std::optional<tPeerCredentials> peer = peerCredentials(fd);
        const tPeerVerdict verdict = peer ? checkPeer(*peer, sameUserRule()) : tPeerVerdict::otherUser;
        if (verdict != tPeerVerdict::accepted) {
            report("A connection was refused: " + std::string(describePeerVerdict(verdict)) +
                   (peer ? " (process " + std::to_string(peer->pid) + ", user " + std::to_string(peer->uid) + ")" : ""));
            ::close(fd);
            return;
        }
        auto* socket = new QLocalSocket;
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            return;
        }
        ++served;
        sockets.push_back(socket);
        QObject::connect(socket, &QObject::destroyed, [this, socket] {
            std::erase(sockets, socket);
            runningOf.erase(socket);
            --served;
            resume();
        });
        // A connection is never freed while one of its handlers runs (a modal question asked for
        // its message runs the event loop, in which the peer may leave): it goes once the
        // outermost handler is over, from the loop that delivered it.
        auto running = std::make_shared<tRunning>();
        runningOf[socket] = running;
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket, running, pid = peer->pid] {
            if (running->depth == 0) {
                socket->deleteLater();
                return;
            }
            if (running->ended)
                return; // ended here (a malformed frame, a silence)
            running->ended = true;
            report("Process " + std::to_string(pid) + " closed its connection while its message was handled; " +
                   "no answer is sent.");
        });
        // A connection that stays silent, or trickles a frame, would hold its place for good: the
        // time runs from the connection or the last whole frame to the next whole frame, and only
        // a frame's first byte after a silence starts it again.
        auto reader = std::make_shared<CFrameReader>();
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        QObject::connect(idle, &QTimer::timeout, socket, [this, socket, reader, running, pid = peer->pid] {
            report("A connection of process " + std::to_string(pid) +
                   (reader->HoldsPartOfAFrame() ? " did not complete its message in time and was closed."
                                                : " sent nothing in time and was closed."));
            running->ended = running->depth > 0;
            socket->abort();
        });
        idle->start(idleTimeout);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, reader, idle, running, peer = *peer] {
            const CRunningHandler handling(*socket, *running);
            const bool frameBegins = !reader->HoldsPartOfAFrame();
            const QByteArray bytes = socket->readAll();
            if (frameBegins && !bytes.isEmpty())
                idle->start(idleTimeout);
            reader->Append(bytes.constData(), std::size_t(bytes.size()));
            tMessage message;
            bool whole = false;
            for (;;) {
                const CFrameReader::tRead read = reader->Next(message);
                if (read == CFrameReader::tRead::incomplete) {
                    if (whole)
                        idle->start(idleTimeout);
                    return;
                }
                if (read == CFrameReader::tRead::malformed) {
                    report("A malformed message from process " + std::to_string(peer.pid) + " ended its connection.");
                    running->ended = true;
                    socket->abort();
                    return;
                }
                whole = true;
                const std::optional<tMessage> answer = handler(message, peer);
                // The peer left while its message was handled: nothing more is read or answered.
                if (running->ended || socket->state() != QLocalSocket::ConnectedState)
                    return;
                if (answer) {
                    const std::string frame = encodeFrame(*answer);
                    socket->write(frame.data(), qint64(frame.size()));
                }
            }
        });
    }

    std::vector<QLocalSocket*> sockets; // the connections being served
    std::map<QLocalSocket*, std::shared_ptr<tRunning>> runningOf;
};

CMessageServer::CMessageServer(tHandler handler, tReport report)
    : fState(std::make_unique<tState>(std::move(handler), std::move(report))) {}

CMessageServer::~CMessageServer() {
    // The connections go first: their end must not reach a state that is gone.
    const std::vector<QLocalSocket*> sockets = fState->sockets;
    for (QLocalSocket* socket : sockets) {
        QObject::disconnect(socket, &QObject::destroyed, nullptr, nullptr);
        const std::shared_ptr<tRunning>& running = fState->runningOf[socket];
        if (!running || running->depth == 0) {
            delete socket;
            continue;
        }
        // A handler of it runs under this (the program ends inside it): it reads and answers
        // nothing more and frees the connection as it returns.
        running->ended = true;
        socket->blockSignals(true);
        for (QObject* child : socket->children())
            child->blockSignals(true);
    }
}

bool CMessageServer::Listen(const std::filesystem::path& socketPath) {
    // A socket that still answers belongs to a running program and is left alone.
    if (isListening(socketPath, sameUserRule()))
        return false;
    return fState->listen(socketPath);
}

void CMessageServer::SetIdleTimeout(std::chrono::milliseconds timeout) { fState->idleTimeout = timeout; }

bool CMessageServer::IsListening() const { return fState->listener >= 0; }

OSErr sendMessage(const std::filesystem::path& socketPath, const tMessage& message, const tPeerRule& rule,
                  int timeoutMs, tMessage* reply) {
    const std::string frame = encodeFrame(message);
    if (frame.empty())
        return paramErr;
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    if (const OSErr connected = connectChecked(socket, socketPath, rule, timeoutMs); connected != noErr)
        return connected;
    if (!writeWhole(socket, frame, deadline))
        return connectionInvalid;
    if (!reply) {
        socket.disconnectFromServer();
        return noErr;
    }
    CFrameReader reader;
    for (;;) {
        switch (reader.Next(*reply)) {
        case CFrameReader::tRead::message:
            return noErr;
        case CFrameReader::tRead::malformed:
            return connectionInvalid;
        case CFrameReader::tRead::incomplete:
            break;
        }
        if (deadline.hasExpired())
            return errAETimeout;
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return socket.state() == QLocalSocket::ConnectedState ? errAETimeout : connectionInvalid;
        const QByteArray bytes = socket.readAll();
        reader.Append(bytes.constData(), std::size_t(bytes.size()));
    }
}

bool isListening(const std::filesystem::path& socketPath, const tPeerRule& rule) {
    QLocalSocket socket;
    const OSErr connected = connectChecked(socket, socketPath, rule, 1000);
    socket.abort();
    return connected == noErr;
}

} // namespace vorn
