#pragma once
// Another station on this machine shows an image on our extra displays through our local socket
// ("vorn-x-display.socket" in the runtime folder). The message names the image file and its
// captions; the peer must be this user running the photo station's own program, checked by the
// socket's credentials before the message is read. A message that is not one of ours, or that
// names no absolute path, a caption longer than 255 bytes or a display outside 1 ... 4, is
// refused as a whole and shows nothing.
//
// Message 'vdeo'/'show': '----' the image's absolute path, 'cap1' ... 'cap5' the captions by
// stamp kind (optional), 'moni' the display as decimal text (optional: without it the image
// goes as the settings say). The reply's 'errn' is the result as decimal text: 0 shown,
// paramErr refused, fnfErr when the file could not be read.

#include "platform/ipc/MessageChannel.h"
#include "platform/toolbox/FourCharCode.h"
#include "review/DisplayCaptions.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

inline constexpr OSType kDisplayMessageClass = fourCC("vdeo");
inline constexpr OSType kDisplayImageID = fourCC("show");
inline constexpr OSType kDisplayMonitorKeyword = fourCC("moni");
inline constexpr OSType kDisplayResultKeyword = fourCC("errn");
inline constexpr const char* kDisplaySocketName = "vorn-x-display";

struct tDisplayRequest {
    std::filesystem::path file;
    std::array<std::string, kCaptionKinds> captions;
    std::optional<short> monitor;
};

// The request a message carries; none for a message that must be refused.
std::optional<tDisplayRequest> readDisplayRequest(const vorn::tMessage& message);
vorn::tMessage displayRequestMessage(const tDisplayRequest& request);
// The result a reply carries; paramErr for a reply without one.
OSErr displayReplyResult(const vorn::tMessage& reply);

// Listens for display requests and shows each through `show` (the block, and the display asked
// for or none); refused connections and messages are reported through `report`.
class CDisplayRequestListener {
public:
    using tShow = std::function<short(tOwnedWindowInfo, std::optional<short> monitor)>;
    using tReport = std::function<void(const std::string&)>;

    // The peer must run `peerProgram` (the photo station's own program).
    CDisplayRequestListener(std::filesystem::path peerProgram, tShow show, tReport report);
    ~CDisplayRequestListener();

    bool Listen(const std::filesystem::path& socketPath);

private:
    std::optional<vorn::tMessage> Handle(const vorn::tMessage& message, const vorn::tPeerCredentials& peer);

    std::filesystem::path fPeerProgram;
    tShow fShow;
    tReport fReport;
    std::unique_ptr<vorn::CMessageServer> fServer;
};
