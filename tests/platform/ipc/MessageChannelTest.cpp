// Both ends of the station's sockets in one process: the listener on the test's event loop, the
// sender on a thread of its own (it blocks until its answer, as a companion would).

#include "platform/ipc/MessageChannel.h"

#include "platform/ipc/RuntimeFolder.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/Environment.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <future>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using vorn::tMessage;

// Gives each test a fresh socket path, an event loop to run and counters for what a server handled
// and reported. Server callbacks run while the test processes events, so a test that waits for one
// must keep the loop turning.
class MessageChannel : public testing::Test {
protected:
    void SetUp() override {
        // A process can have only one QCoreApplication, so one is made only when none exists yet.
        if (!QCoreApplication::instance())
            fQt = std::make_unique<QCoreApplication>(fArgc, fArgv);
        fSocket = fFolder / "vorn-x.socket";
    }

    // Runs the event loop until the sender's result is there.
    template <typename Result> Result runUntil(std::future<Result>& result) {
        // Waiting on the future alone would stall both sides: the listener needs this thread's
        // event loop to accept and answer, while the sender blocks until it does.
        while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return result.get();
    }

    OSErr sendFromThread(const tMessage& message, const vorn::tPeerRule& rule, int timeoutMs,
                         tMessage* reply = nullptr) {
        // The lambda captures by reference, which holds because runUntil does not return before
        // the send is over. The explicit launch policy gives the send its own thread rather than
        // running it late on this one.
        std::future<OSErr> result =
            std::async(std::launch::async, [&] { return vorn::sendMessage(fSocket, message, rule, timeoutMs, reply); });
        return runUntil(result);
    }

    // A server that only counts the messages it is given (fHandled) and keeps its reports.
    std::unique_ptr<vorn::CMessageServer> countingServer() {
        // The callbacks keep a pointer to the fixture, so the server must not outlive it; tests
        // hold it in a local variable. The empty optional means that no answer is sent, so a
        // sender that asks for a reply would time out.
        return std::make_unique<vorn::CMessageServer>(
            [this](const tMessage&, const vorn::tPeerCredentials&) {
                ++fHandled;
                return std::optional<tMessage>();
            },
            [this](const std::string& report) { fReports.push_back(report); });
    }

    // QCoreApplication keeps references to the argument count and array. They are declared before
    // fQt, so they are destroyed after it.
    int fArgc = 1;
    char fName[16] = "vorn_ipc_tests";
    char* fArgv[2] = {fName, nullptr};
    std::unique_ptr<QCoreApplication> fQt;
    TempDir fFolder;
    std::filesystem::path fSocket;
    std::vector<std::string> fReports;
    int fHandled = 0;
};

TEST_F(MessageChannel, AMessageOfThisUserReachesTheHandlerWithItsSenderAndIsAnswered) {
    std::vector<std::pair<tMessage, vorn::tPeerCredentials>> received;
    vorn::CMessageServer server(
        [&](const tMessage& message, const vorn::tPeerCredentials& peer) {
            received.emplace_back(message, peer);
            tMessage answer{fourCC("aevt"), fourCC("ansr"), {}};
            // The answer repeats the command text, so the reply checked below proves that the
            // parameter travelled both ways.
            answer.SetParameter(fourCC("resp"), "done " + *message.Parameter(fourCC("cmd0")));
            return std::optional<tMessage>(answer);
        },
        [&](const std::string& report) { fReports.push_back(report); });
    ASSERT_TRUE(server.Listen(fSocket));
    struct stat socketMode;
    ASSERT_EQ(stat(fSocket.c_str(), &socketMode), 0);
    // The mask 077 covers the group and other bits, all of which must be clear.
    EXPECT_EQ(socketMode.st_mode & 077, 0u) << "only this user may connect";

    tMessage message{fourCC("KUVc"), fourCC("cmds"), {}};
    message.SetParameter(fourCC("cmd0"), "TestCommand");
    tMessage reply;
    // The listener must be this very program: the sender checks it too.
    EXPECT_EQ(sendFromThread(message, vorn::programRule("/proc/self/exe"), 5000, &reply), noErr);

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, message);
    // Both ends live in this process, so the sender's credentials are the test's own process, user
    // and executable.
    EXPECT_EQ(received[0].second.pid, getpid());
    EXPECT_EQ(received[0].second.uid, geteuid());
    EXPECT_EQ(received[0].second.executable, std::filesystem::read_symlink("/proc/self/exe"));
    ASSERT_NE(reply.Parameter(fourCC("resp")), nullptr);
    EXPECT_EQ(*reply.Parameter(fourCC("resp")), "done TestCommand");
    EXPECT_TRUE(fReports.empty());
}

// A handler that asks the operator a question runs the event loop, and the companion that sent
// the message (a quit event, not waiting for an answer) may leave meanwhile. Qt's read of that
// connection is still on the stack under the handler: the connection must stay until it is over.
TEST_F(MessageChannel, APeerThatLeavesWhileItsHandlerRunsTheEventLoopKeepsItsConnectionUntilTheHandlerReturns) {
    bool peerLeft = false;
    bool questionAnswered = false;
    int handled = 0;
    vorn::CMessageServer server(
        [&](const tMessage&, const vorn::tPeerCredentials&) {
            // Only the first message raises the question; the second is answered at once, which
            // lets the end of the test check the listener again.
            if (++handled == 1) {
                // As a modal question does: the loop runs until the peer's leaving has been seen.
                QEventLoop question;
                // The flag is set by the report callback, which runs inside this nested loop, so a
                // timer looks at it every 5 ms and ends the loop.
                QTimer look;
                QObject::connect(&look, &QTimer::timeout, &question, [&] {
                    if (peerLeft)
                        question.quit();
                });
                look.start(5);
                // Ends the question after 30 seconds if the report never comes, so that the test
                // fails with a message instead of hanging.
                QTimer bound;
                bound.setSingleShot(true);
                QObject::connect(&bound, &QTimer::timeout, &question, &QEventLoop::quit);
                bound.start(30000);
                question.exec();
                questionAnswered = true;
                EXPECT_TRUE(peerLeft) << "the peer's leaving was not noted while the question was up";
            }
            return std::optional<tMessage>(tMessage{fourCC("aevt"), fourCC("ansr"), {}});
        },
        [&](const std::string& report) {
            fReports.push_back(report);
            // The test depends on this wording: a changed report text would leave peerLeft false
            // until the time limit.
            if (report.find("closed its connection while its message was handled") != std::string::npos)
                peerLeft = true;
        });
    ASSERT_TRUE(server.Listen(fSocket));

    const tMessage quit{fourCC("aevt"), fourCC("quit"), {}};
    // No reply is asked for, so the sender leaves as soon as its message is written. The handler
    // may start already inside this call, since it runs the event loop too.
    EXPECT_EQ(sendFromThread(quit, vorn::sameUserRule(), 5000), noErr);
    // Forty seconds is longer than the question's own limit of thirty, so the handler gets to
    // finish before this wait gives up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (!questionAnswered && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(questionAnswered);

    // The listener goes on: the next companion is heard and answered.
    tMessage reply;
    EXPECT_EQ(sendFromThread(quit, vorn::sameUserRule(), 5000, &reply), noErr);
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(reply.eventID, fourCC("ansr"));
    // Only the first peer left early. The second waited for its answer, so it adds no report.
    EXPECT_EQ(fReports.size(), 1u);
}

TEST_F(MessageChannel, TheSenderWritesNothingToAListenerThatIsNotTheCompanion) {
    const auto server = countingServer();
    ASSERT_TRUE(server->Listen(fSocket));
    const tMessage message{fourCC("KUVz"), fourCC("quit"), {}};
    // The listener is this test program, not the one the rule names, so the sender gives up before
    // it writes its message.
    EXPECT_EQ(sendFromThread(message, vorn::programRule("/usr/bin/vorn-barcode"), 2000), errAEEventNotPermitted);
    EXPECT_EQ(sendFromThread(message, vorn::sameUserRule(), 2000), noErr);
    (void)vorn::test::eventually([&] { return fHandled != 0; }, vorn::test::kPatience,
                                 [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    // Had the refused send written its message as well, the count would be 2.
    EXPECT_EQ(fHandled, 1) << "only the message to an accepted listener arrived";
}

TEST_F(MessageChannel, SendsFailClearlyWithoutListenerOrAnswer) {
    const tMessage message{fourCC("KUVz"), fourCC("eras"), {}};
    EXPECT_EQ(sendFromThread(message, vorn::sameUserRule(), 500), procNotFound) << "nobody listens";
    EXPECT_FALSE(vorn::isListening(fSocket, vorn::sameUserRule()));

    // This handler takes the message but gives no answer, so the only end for a waiting sender is
    // its own limit of 200 ms.
    vorn::CMessageServer silent(
        [](const tMessage&, const vorn::tPeerCredentials&) { return std::optional<tMessage>(); },
        [](const std::string&) {});
    ASSERT_TRUE(silent.Listen(fSocket));
    EXPECT_TRUE(vorn::isListening(fSocket, vorn::sameUserRule()));
    tMessage reply;
    EXPECT_EQ(sendFromThread(message, vorn::sameUserRule(), 200, &reply), errAETimeout);

    vorn::CMessageServer second(
        [](const tMessage&, const vorn::tPeerCredentials&) { return std::optional<tMessage>(); },
        [](const std::string&) {});
    // The first server still answers on this path, so a second Listen must fail and leave the
    // socket to it.
    EXPECT_FALSE(second.Listen(fSocket)) << "a socket that answers is not taken over";
}

TEST_F(MessageChannel, AMalformedFrameEndsItsConnectionAndIsReported) {
    const auto server = countingServer();
    ASSERT_TRUE(server->Listen(fSocket));
    // The client uses Qt's blocking waits on its own thread, where no event loop runs, while this
    // thread serves the listener.
    std::future<bool> closed = std::async(std::launch::async, [&] {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(fSocket.string()));
        if (!socket.waitForConnected(2000))
            return false;
        // The length is given explicitly: four FF bytes and the eight characters of " garbage"
        // make 12, without the closing zero.
        socket.write(QByteArray("\xFF\xFF\xFF\xFF garbage", 12));
        socket.waitForBytesWritten(2000);
        return socket.waitForDisconnected(5000);
    });
    EXPECT_TRUE(runUntil(closed));
    EXPECT_EQ(fHandled, 0);
    ASSERT_EQ(fReports.size(), 1u);
    EXPECT_NE(fReports[0].find("malformed"), std::string::npos) << fReports[0];
}

// A companion's end of the socket, connected without waiting (as many started at once do before
// the station's event loop accepts any): -1 when the connection is refused.
int connectWithoutWaiting(const std::filesystem::path& socketPath) {
    // With SOCK_NONBLOCK, connect fails at once when the listener's backlog is full instead of
    // waiting for room. A refusal therefore shows up as -1 and not as a hang.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and the copy stops one byte short of the array, so the path stays
    // zero-terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor and has to close it.
    return fd;
}

TEST_F(MessageChannel, SixtyFourCompanionsConnectingAtOnceAreAllHeard) {
    const auto server = countingServer();
    ASSERT_TRUE(server->Listen(fSocket));
    tMessage message{fourCC("KUVc"), fourCC("cmds"), {}};
    message.SetParameter(fourCC("cmd0"), "TestCommand");
    // The bytes are encoded once and written raw, since sendMessage would block for each companion
    // in turn.
    const std::string frame = vorn::encodeFrame(message);

    std::vector<int> companions;
    // No events are processed in this loop, so all 64 connections sit in the backlog at the same
    // time. Each frame is already written and waits in the socket's buffer until the server
    // accepts it.
    for (int i = 0; i < 64; ++i) {
        const int fd = connectWithoutWaiting(fSocket);
        ASSERT_GE(fd, 0) << "companion " << i + 1 << " was refused: " << std::strerror(errno);
        ASSERT_EQ(::write(fd, frame.data(), frame.size()), ssize_t(frame.size()));
        companions.push_back(fd);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (fHandled < 64 && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (const int fd : companions)
        ::close(fd);
    EXPECT_EQ(fHandled, 64);
    EXPECT_TRUE(fReports.empty());
}

// A peer that holds its connection without a whole message in time: silent, or sending a
// well-formed message one byte every 50 ms (a byte each keeps the connection busy but never
// delivers). Each is closed within its time, with the reason in the report, before anything is
// handled.
TEST_F(MessageChannel, AConnectionWithoutAWholeMessageInItsTimeIsClosed) {
    // The 200 characters make the frame long: at one byte every 50 ms it needs more than ten
    // seconds, far beyond the 200 ms allowed.
    tMessage message{fourCC("KUVc"), fourCC("cmds"), {}};
    message.SetParameter(fourCC("cmd0"), std::string(200, 'x'));
    const std::string frame = vorn::encodeFrame(message);
    struct tCase {
        const char* name;
        bool trickles;
        const char* reported;
    };
    const tCase cases[] = {
        {"silent", false, "sent nothing"},
        {"a byte at a time", true, "did not complete its message"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters belong to the fixture and are shared by both cases, so they are cleared for
        // each one.
        fReports.clear();
        fHandled = 0;
        const auto server = countingServer();
        server->SetIdleTimeout(std::chrono::milliseconds(200));
        ASSERT_TRUE(server->Listen(fSocket));
        const int peer = connectWithoutWaiting(fSocket);
        ASSERT_GE(peer, 0);
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + std::chrono::seconds(20);
        auto nextByte = start;
        std::size_t sent = 0;
        bool closed = false;
        // One thread plays both sides: each round lets the server work, sends a byte if one is due
        // and then looks whether the connection has ended.
        while (!closed && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (c.trickles && sent < frame.size() && std::chrono::steady_clock::now() >= nextByte) {
                // MSG_NOSIGNAL is needed because the server may already have closed the
                // connection; without it the write would raise SIGPIPE and end the test process.
                if (::send(peer, frame.data() + sent, 1, MSG_NOSIGNAL) == 1)
                    ++sent;
                // The next time is counted from the schedule and not from now, so a slow round
                // does not stretch the pace of the bytes.
                nextByte += std::chrono::milliseconds(50);
            }
            char byte = 0;
            const ssize_t read = ::recv(peer, &byte, 1, MSG_DONTWAIT);
            // Zero bytes read means the server closed the connection, and an error such as a reset
            // counts as closed too. EAGAIN only says that nothing has arrived yet on an open
            // connection.
            closed = read == 0 || (read < 0 && errno != EAGAIN);
        }
        ::close(peer);
        EXPECT_TRUE(closed);
        // The frame takes over ten seconds a byte at a time; the connection went long before.
        if (c.trickles) {
            // More than one byte shows that the connection was alive while bytes came in; fewer
            // than the whole frame shows that it ended midway.
            EXPECT_GT(sent, 1u);
            EXPECT_LT(sent, frame.size());
        }
        EXPECT_EQ(fHandled, 0);
        ASSERT_EQ(fReports.size(), 1u);
        EXPECT_NE(fReports[0].find(c.reported), std::string::npos) << fReports[0];
    }
}

// The highest descriptor this process has open.
int highestOpenDescriptor() {
    // Starts at 2, the standard error descriptor, as the least answer. The listing holds a
    // descriptor of its own while it runs, so the result may be that one, which does no harm to
    // callers that add a margin.
    int highest = 2;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::atoi(entry.path().filename().c_str()));
    return highest;
}

TEST_F(MessageChannel, AConnectionThatFindsNoDescriptorLeftIsReportedAndTakenOnceOneIsFree) {
    const auto server = countingServer();
    ASSERT_TRUE(server->Listen(fSocket));
    tMessage message{fourCC("KUVc"), fourCC("cmds"), {}};
    message.SetParameter(fourCC("cmd0"), "TestCommand");
    const std::string frame = vorn::encodeFrame(message);
    // Connecting needs a descriptor in this process as well, so the companion connects and writes
    // before they are used up. No events have run since, so the server has not accepted it yet.
    const int waiting = connectWithoutWaiting(fSocket);
    ASSERT_GE(waiting, 0);
    ASSERT_EQ(::write(waiting, frame.data(), frame.size()), ssize_t(frame.size()));

    // Every descriptor the process may have is taken, as by a peer holding connections.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    // Only the soft limit is lowered, which an ordinary process may raise again up to the hard
    // one. A margin of 32 keeps the number of duplicates below small.
    low.rlim_cur = rlim_t(highestOpenDescriptor() + 32);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> taken;
    // Duplicates standard input until the call fails. The check after it makes sure that the limit
    // was the reason and not, for instance, a closed standard input.
    for (int fd; (fd = ::dup(0)) >= 0;)
        taken.push_back(fd);
    ASSERT_EQ(errno, EMFILE);
    // Runs the loop for a fixed time, since the expected outcome is that nothing gets handled and
    // there is no event to wait for.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Read while the descriptors are still used up; the checks come after the limit is restored,
    // so that they run under normal conditions.
    const bool listening = server->IsListening();
    for (const int fd : taken)
        ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

    EXPECT_TRUE(listening);
    EXPECT_TRUE(std::filesystem::exists(fSocket)) << "the socket file stays";
    EXPECT_EQ(fHandled, 0);
    ASSERT_FALSE(fReports.empty());
    EXPECT_NE(fReports[0].find("could not be taken"), std::string::npos) << fReports[0];
    // The system's own text for EMFILE has to be in the report, so that an operator can see the
    // cause.
    EXPECT_NE(fReports[0].find(std::strerror(EMFILE)), std::string::npos) << fReports[0];
    EXPECT_EQ(fReports.size(), 1u) << "one report for one failing spell, not one per try";

    // The waiting companion is heard, and so is the next one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (fHandled < 1 && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(fHandled, 1);
    ::close(waiting);
    // This returns once the message is written, as no reply is asked for, so the loop below still
    // has to wait for the handler.
    EXPECT_EQ(sendFromThread(message, vorn::sameUserRule(), 5000), noErr);
    while (fHandled < 2 && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(fHandled, 2);
}

TEST_F(MessageChannel, ConnectionsPastTheCapWaitUntilOneEnds) {
    // A quarter of the open-file limit is served at once; the rest wait in the backlog.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    // The floor of 256 gives a cap of 64. The test then holds up to 72 companion ends and the
    // server 64 more, 136 together, which leaves room under the limit.
    low.rlim_cur = rlim_t(std::max(highestOpenDescriptor() + 64, 256));
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    // Has to match the server's own rule, because the checks below expect this exact number. A
    // limit of 512 or more reaches the ceiling of 128.
    const int cap = int(std::min<rlim_t>(low.rlim_cur / 4, 128));
    // The server is made after the limit is lowered, so it can only see the low value, whenever it
    // reads it.
    const auto server = countingServer();
    ASSERT_TRUE(server->Listen(fSocket));
    tMessage message{fourCC("KUVc"), fourCC("cmds"), {}};
    const std::string frame = vorn::encodeFrame(message);
    std::vector<int> companions;
    // Eight more than the cap connect successfully all the same, because a connection in the
    // backlog counts as made before it is accepted.
    for (int i = 0; i < cap + 8; ++i) {
        const int fd = connectWithoutWaiting(fSocket);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ASSERT_EQ(::write(fd, frame.data(), frame.size()), ssize_t(frame.size()));
        companions.push_back(fd);
    }
    // Waits until the wanted count is reached and then runs the loop for 200 ms more. Without that
    // extra time a connection served beyond the cap could go unnoticed, as the count would be read
    // the moment it arrived at the wanted value.
    const auto settle = [&](int wanted) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (fHandled < wanted && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const auto after = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < after)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    settle(cap);
    // The handled companions keep their connections open, so they go on filling the cap although
    // their messages are done.
    EXPECT_EQ(fHandled, cap) << "no more connections than the cap are served at once";
    // The backlog is served in order, so the first eight are among the accepted ones. Closing them
    // frees eight places for the eight that wait.
    for (int i = 0; i < 8; ++i)
        ::close(companions[size_t(i)]);
    settle(cap + 8);
    EXPECT_EQ(fHandled, cap + 8) << "the waiting ones are served as others end";
    // Starts at 8 because the first eight are closed already; closing their numbers again could
    // hit descriptors reused by the server.
    for (size_t i = 8; i < companions.size(); ++i)
        ::close(companions[i]);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_TRUE(fReports.empty());
}

TEST(RuntimeFolder, IsThisUsersAloneOrNotUsed) {
    TempDir base;
    Environment environment;
    // Set before the first call of runtimeFolder, so that the folder is made below the temporary
    // one and not in the user's real runtime directory.
    environment.set("VORN_RUNTIME_DIR", base.path().c_str());

    const std::optional<std::filesystem::path> folder = vorn::runtimeFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, base / "vorn");
    struct stat st;
    ASSERT_EQ(stat(folder->c_str(), &st), 0);
    // All nine permission bits are compared, so the owner must have full access and nobody else
    // any.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(vorn::programSocketPath("vorn-barcode"), base / "vorn" / "vorn-barcode.socket");
    // A name with a path in it would lead out of the folder, so no socket path is given for it.
    EXPECT_EQ(vorn::programSocketPath("../elsewhere"), std::nullopt);

    // Mode 0755 lets group and others list and enter the folder. The second call meets an existing
    // folder with these rights and must refuse it.
    chmod(folder->c_str(), 0755);
    EXPECT_EQ(vorn::runtimeFolder(), std::nullopt) << "others may enter it";
}

} // namespace
