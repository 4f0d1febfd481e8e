#include "platform/ipc/MessageChannel.h"

#include "platform/toolbox/ResultCodes.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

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

} // namespace

struct CMessageServer::tState {
    tState(tHandler handlerIn, tReport reportIn) : handler(std::move(handlerIn)), report(std::move(reportIn)) {}
    tHandler handler;
    tReport report;
    QLocalServer server;
    std::chrono::milliseconds idleTimeout{kDefaultIdleTimeout};
};

CMessageServer::CMessageServer(tHandler handler, tReport report)
    : fState(std::make_unique<tState>(std::move(handler), std::move(report))) {
    QLocalServer& server = fState->server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    server.setListenBacklogSize(kListenBacklog);
    QObject::connect(&server, &QLocalServer::newConnection, [state = fState.get()] {
        while (QLocalSocket* socket = state->server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            const std::optional<tPeerCredentials> peer = peerCredentials(int(socket->socketDescriptor()));
            const tPeerVerdict verdict = peer ? checkPeer(*peer, sameUserRule()) : tPeerVerdict::otherUser;
            if (verdict != tPeerVerdict::accepted) {
                state->report(
                    "A connection was refused: " + std::string(describePeerVerdict(verdict)) +
                    (peer ? " (process " + std::to_string(peer->pid) + ", user " + std::to_string(peer->uid) + ")"
                          : ""));
                socket->abort();
                socket->deleteLater();
                continue;
            }
            // A connection that stays silent would hold its place for good: it is closed.
            auto* idle = new QTimer(socket);
            idle->setSingleShot(true);
            QObject::connect(idle, &QTimer::timeout, socket, [state, socket, pid = peer->pid] {
                state->report("A connection of process " + std::to_string(pid) +
                              " sent nothing in time and was closed.");
                socket->abort();
            });
            idle->start(state->idleTimeout);
            auto reader = std::make_shared<CFrameReader>();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [state, socket, reader, idle, peer = *peer] {
                idle->start(state->idleTimeout);
                const QByteArray bytes = socket->readAll();
                reader->Append(bytes.constData(), std::size_t(bytes.size()));
                tMessage message;
                for (;;) {
                    const CFrameReader::tRead read = reader->Next(message);
                    if (read == CFrameReader::tRead::incomplete)
                        return;
                    if (read == CFrameReader::tRead::malformed) {
                        state->report("A malformed message from process " + std::to_string(peer.pid) +
                                      " ended its connection.");
                        socket->abort();
                        return;
                    }
                    if (const std::optional<tMessage> answer = state->handler(message, peer)) {
                        const std::string frame = encodeFrame(*answer);
                        socket->write(frame.data(), qint64(frame.size()));
                    }
                }
            });
            // Bytes may have come with the connection, before the slot was there.
            if (socket->bytesAvailable() > 0)
                QMetaObject::invokeMethod(socket, "readyRead", Qt::QueuedConnection);
        }
    });
}

CMessageServer::~CMessageServer() = default;

bool CMessageServer::Listen(const std::filesystem::path& socketPath) {
    // A socket that still answers belongs to a running program and is left alone.
    if (isListening(socketPath, sameUserRule()))
        return false;
    QLocalServer::removeServer(qtPath(socketPath));
    return fState->server.listen(qtPath(socketPath));
}

void CMessageServer::SetIdleTimeout(std::chrono::milliseconds timeout) { fState->idleTimeout = timeout; }

bool CMessageServer::IsListening() const { return fState->server.isListening(); }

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
