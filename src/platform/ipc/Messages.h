#pragma once
// The messages the photo station and its companion programs exchange over local sockets: an
// event class and identifier (four-character codes) and parameters by four-character keyword.
// On the wire each message is one frame: its length as four bytes, most significant first, then
// the class, the identifier, the number of parameters (two bytes) and each parameter as its
// keyword, its length (four bytes) and its bytes. A frame is never longer than kMaxFrameBytes;
// a longer or inconsistent one ends the connection.

#include "platform/toolbox/MacTypes.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

inline constexpr std::size_t kMaxFrameBytes = 64 * 1024;

struct tMessage {
    OSType eventClass = 0;
    OSType eventID = 0;
    std::vector<std::pair<OSType, std::string>> parameters;

    // The parameter's bytes, or null when the message has none of that keyword.
    const std::string* Parameter(OSType keyword) const;
    // Sets (replaces) a parameter.
    void SetParameter(OSType keyword, std::string bytes);

    bool operator==(const tMessage&) const = default;
};

// The frame of a message; empty when it would be longer than kMaxFrameBytes.
std::string encodeFrame(const tMessage& message);

// Collects the bytes of a connection and cuts them into messages.
class CFrameReader {
public:
    enum class tRead { message, incomplete, malformed };

    void Append(const char* bytes, std::size_t count);
    // The next whole message, incomplete while its bytes have not all come, malformed once a
    // frame is too long or does not add up (nothing more is read then).
    tRead Next(tMessage& message);
    // Whether bytes of a frame not yet whole are held.
    bool HoldsPartOfAFrame() const { return !fBuffer.empty(); }

private:
    std::string fBuffer;
    bool fMalformed = false;
};

} // namespace vorn
