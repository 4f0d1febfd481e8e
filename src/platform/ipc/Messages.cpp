/*
 * Turns messages into length-prefixed frames and cuts received bytes back into messages.
 * encodeFrame builds the body first, because the length in front of it must be known. CFrameReader
 * keeps its bytes between calls: the caller appends what arrived, then calls Next until it stops
 * returning a message, as one Append can bring several frames.
 */
#include "platform/ipc/Messages.h"

namespace vorn {

namespace {

// Writes the low `bytes` bytes: 0x0102 in two gives 01 02. Higher bytes are dropped, so callers
// check the range first.
void putBigEndian(std::string& out, UInt32 value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xFF));
}

// Reads `bytes` bytes at `at`, most significant first; false past the end.
bool getBigEndian(const std::string& in, std::size_t& at, int bytes, UInt32& value) {
    // The first test keeps the unsigned subtraction from wrapping.
    if (at > in.size() || in.size() - at < std::size_t(bytes))
        return false;
    value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | UInt8(in[at++]);
    return true;
}

constexpr std::size_t kLengthBytes = 4;

} // namespace

const std::string* tMessage::Parameter(OSType keyword) const {
    for (const auto& [key, bytes] : parameters)
        if (key == keyword)
            return &bytes;
    return nullptr;
}

// A replaced parameter keeps its place, and order counts when messages are compared.
void tMessage::SetParameter(OSType keyword, std::string bytes) {
    for (auto& [key, value] : parameters)
        if (key == keyword) {
            value = std::move(bytes);
            return;
        }
    parameters.emplace_back(keyword, std::move(bytes));
}

std::string encodeFrame(const tMessage& message) {
    // The count travels in two bytes; 65536 would be written as 0.
    if (message.parameters.size() > 0xFFFF)
        return {};
    std::string body;
    putBigEndian(body, message.eventClass, 4);
    putBigEndian(body, message.eventID, 4);
    putBigEndian(body, UInt32(message.parameters.size()), 2);
    for (const auto& [keyword, bytes] : message.parameters) {
        if (bytes.size() > kMaxFrameBytes)
            return {};
        putBigEndian(body, keyword, 4);
        putBigEndian(body, UInt32(bytes.size()), 4);
        body += bytes;
    }
    if (body.size() + kLengthBytes > kMaxFrameBytes)
        return {};
    std::string frame;
    // The length leaves out its own four bytes: a message without parameters has a body of 10 and
    // a frame of 14.
    putBigEndian(frame, UInt32(body.size()), 4);
    return frame + body;
}

void CFrameReader::Append(const char* bytes, std::size_t count) {
    if (!fMalformed)
        fBuffer.append(bytes, count);
}

CFrameReader::tRead CFrameReader::Next(tMessage& message) {
    if (fMalformed)
        return tRead::malformed;
    std::size_t at = 0;
    UInt32 length = 0;
    if (!getBigEndian(fBuffer, at, 4, length))
        return tRead::incomplete;
    // Tested as soon as the length is here, before waiting for the body.
    if (length + kLengthBytes > kMaxFrameBytes) {
        fMalformed = true;
        fBuffer.clear();
        return tRead::malformed;
    }
    if (fBuffer.size() < kLengthBytes + length)
        return tRead::incomplete;
    const std::string body = fBuffer.substr(kLengthBytes, length);
    fBuffer.erase(0, kLengthBytes + length);

    tMessage read;
    std::size_t pos = 0;
    UInt32 count = 0;
    bool whole = getBigEndian(body, pos, 4, read.eventClass) && getBigEndian(body, pos, 4, read.eventID) &&
                 getBigEndian(body, pos, 2, count);
    for (UInt32 i = 0; whole && i < count; ++i) {
        UInt32 keyword = 0, size = 0;
        whole = getBigEndian(body, pos, 4, keyword) && getBigEndian(body, pos, 4, size) && body.size() - pos >= size;
        if (whole) {
            read.parameters.emplace_back(keyword, body.substr(pos, size));
            pos += size;
        }
    }
    // Bytes left over count as malformed too: a length of 11 with no parameters leaves one.
    if (!whole || pos != body.size()) {
        fMalformed = true;
        fBuffer.clear();
        return tRead::malformed;
    }
    message = std::move(read);
    return tRead::message;
}

} // namespace vorn
