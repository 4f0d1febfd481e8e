/*
 * Lets another program have an image file shown with captions by sending a message over a socket.
 * Listen() starts a server that hands each message to Handle, which checks the sender, parses the
 * request, decodes the file and passes the picture to fShow. The reply carries a result code for
 * each outcome. displayRequestMessage and displayReplyResult are the sender's half and use the
 * same keywords as the reading side.
 */
#include "review/DisplayRequests.h"

#include "imaging/OffscreenDecoding.h"
#include "platform/toolbox/ResultCodes.h"

#include <charconv>

namespace {

// Indexed by caption kind. Slot 0 just keeps the indexes aligned; the search below starts at 1, so
// a keyword of 0 never matches it.
constexpr OSType kCaptionKeywords[] = {
    0, fourCC("cap1"), fourCC("cap2"), fourCC("cap3"), fourCC("cap4"), fourCC("cap5")};
constexpr OSType kPathKeyword = fourCC("----");
// Large enough for any display: the decode may reduce a big picture, never below this.
constexpr int kLeastSide = 2048;

std::optional<short> captionKind(OSType keyword) {
    for (short kind = 1; kind < short(kCaptionKinds); ++kind)
        if (kCaptionKeywords[kind] == keyword)
            return kind;
    return std::nullopt;
}

// The whole text must be one number that fits an int: "12" and "-43" are read, while "", "12a", "
// 12" and "+12" give no value. Negative numbers have to pass because result codes use them.
std::optional<int> decimal(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

vorn::tMessage reply(OSErr result) {
    vorn::tMessage message{kDisplayMessageClass, kDisplayImageID, {}};
    message.SetParameter(kDisplayResultKeyword, std::to_string(result));
    return message;
}

} // namespace

// Reading is strict: one unknown keyword or bad value refuses the whole request, so nothing is
// shown from a half-understood message.
std::optional<tDisplayRequest> readDisplayRequest(const vorn::tMessage& message) {
    if (message.eventClass != kDisplayMessageClass || message.eventID != kDisplayImageID)
        return std::nullopt;
    tDisplayRequest request;
    bool named = false;
    for (const auto& [keyword, bytes] : message.parameters) {
        if (keyword == kPathKeyword) {
            // A zero byte would end the path early once it reaches a C file call, and another file
            // than the one named could be opened.
            if (bytes.empty() || bytes.find('\0') != std::string::npos)
                return std::nullopt;
            request.file = bytes;
            // A relative path would depend on this program's working directory, which the sender
            // need not share, so it counts as no path at all.
            named = request.file.is_absolute();
        } else if (const std::optional<short> kind = captionKind(keyword)) {
            // The limit is in bytes, and a longer caption is refused here where SetCaption would
            // cut it.
            if (bytes.size() > kMaxCaptionLength)
                return std::nullopt;
            request.captions[std::size_t(*kind)] = bytes;
        } else if (keyword == kDisplayMonitorKeyword) {
            const std::optional<int> monitor = decimal(bytes);
            // "0" and "5" make the request malformed. Without this parameter the monitor stays
            // unset, and the choice is left to fShow.
            if (!monitor || *monitor < 1 || *monitor > 4)
                return std::nullopt;
            request.monitor = short(*monitor);
        } else {
            return std::nullopt;
        }
    }
    if (!named)
        return std::nullopt;
    return request;
}

// Nothing is checked here: a relative path or a caption over 255 bytes goes out as it is and is
// refused by the reader. Empty captions are left out.
vorn::tMessage displayRequestMessage(const tDisplayRequest& request) {
    vorn::tMessage message{kDisplayMessageClass, kDisplayImageID, {}};
    message.SetParameter(kPathKeyword, request.file.string());
    for (short kind = 1; kind < short(kCaptionKinds); ++kind)
        if (!request.captions[std::size_t(kind)].empty())
            message.SetParameter(kCaptionKeywords[kind], request.captions[std::size_t(kind)]);
    if (request.monitor)
        message.SetParameter(kDisplayMonitorKeyword, std::to_string(*request.monitor));
    return message;
}

OSErr displayReplyResult(const vorn::tMessage& reply) {
    const std::string* text = reply.Parameter(kDisplayResultKeyword);
    const std::optional<int> result = text ? decimal(*text) : std::nullopt;
    // A reply without a readable number counts as paramErr, so a garbled answer is never taken for
    // success.
    return result ? OSErr(*result) : OSErr(paramErr);
}

CDisplayRequestListener::CDisplayRequestListener(std::filesystem::path peerProgram, tShow show, tReport report)
    : fPeerProgram(std::move(peerProgram)), fShow(std::move(show)), fReport(std::move(report)) {}

CDisplayRequestListener::~CDisplayRequestListener() = default;

bool CDisplayRequestListener::Listen(const std::filesystem::path& socketPath) {
    // The callback holds this listener's address, so the listener must not move or go while the
    // server can still call it.
    fServer = std::make_unique<vorn::CMessageServer>(
        [this](const vorn::tMessage& message, const vorn::tPeerCredentials& peer) { return Handle(message, peer); },
        fReport);
    return fServer->Listen(socketPath);
}

std::optional<vorn::tMessage> CDisplayRequestListener::Handle(const vorn::tMessage& message,
                                                              const vorn::tPeerCredentials& peer) {
    // The socket already holds this user to it; the program is checked here.
    if (const vorn::tPeerVerdict verdict = vorn::checkPeer(peer, vorn::programRule(fPeerProgram));
        verdict != vorn::tPeerVerdict::accepted) {
        fReport("A display request was refused: " + std::string(vorn::describePeerVerdict(verdict)) + " (process " +
                std::to_string(peer.pid) + ")");
        return reply(errAEEventNotPermitted);
    }
    const std::optional<tDisplayRequest> request = readDisplayRequest(message);
    if (!request) {
        fReport("A display request from process " + std::to_string(peer.pid) + " was refused: it is malformed");
        return reply(paramErr);
    }
    // The picture's own size is ignored: the least size asked for is 2048 each way, whichever
    // display will show it.
    vorn::tDecodedOffscreen decoded = vorn::decodeFileAtLeast(request->file, [](int, int) {
        return Point{SInt16(kLeastSide), SInt16(kLeastSide)};
    });
    if (!decoded.world) {
        fReport("A display request named a file that could not be read: " + request->file.string());
        return reply(fnfErr);
    }
    auto info = std::make_unique<TExternalWindowInfo>();
    // The block only borrows the pixels. They belong to decoded and are freed when Handle returns,
    // so fShow must be done with them, or have copied them, by the time it returns.
    info->fOffscreen = decoded.world.get();
    for (short kind = 1; kind < short(kCaptionKinds); ++kind)
        info->SetCaption(kind, request->captions[std::size_t(kind)]);
    // The reply is made after fShow returns, so its result is what the sender gets.
    return reply(fShow(std::move(info), request->monitor));
}
