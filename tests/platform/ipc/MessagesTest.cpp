/*
 * Checks how messages become bytes and come back: encodeFrame writes a tMessage as one
 * length-prefixed frame, and CFrameReader collects bytes through Append and gives messages out
 * through Next. Good frames arrive in pieces of several sizes, frames with impossible lengths or
 * counts go to a fresh reader, and a message over kMaxFrameBytes is offered to encodeFrame.
 */
#include "platform/ipc/Messages.h"

#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

namespace {

using vorn::CFrameReader;
using vorn::tMessage;

tMessage sample() {
    tMessage message{fourCC("KUVc"), fourCC("cmds"), {}};
    message.SetParameter(fourCC("cmd0"), "TestCommand");
    // The length 9 is given because the text starts with a zero byte: built from the literal
    // alone, the string would be empty.
    message.SetParameter(fourCC("data"), std::string("\0\x01\xFF bytes", 9));
    return message;
}

TEST(MessageFrames, ComeBackWholeHoweverTheBytesArrive) {
    const std::string frames =
        vorn::encodeFrame(sample()) + vorn::encodeFrame(tMessage{fourCC("aevt"), fourCC("quit"), {}});
    for (const std::size_t chunk : {std::size_t(1), std::size_t(3), frames.size()}) {
        CFrameReader reader;
        std::vector<tMessage> read;
        for (std::size_t at = 0; at < frames.size(); at += chunk) {
            reader.Append(frames.data() + at, std::min(chunk, frames.size() - at));
            tMessage message;
            // One Append may complete no frame, one or both, so Next is asked until it stops
            // giving messages.
            while (reader.Next(message) == CFrameReader::tRead::message)
                read.push_back(message);
        }
        ASSERT_EQ(read.size(), 2u) << "chunks of " << chunk;
        EXPECT_EQ(read[0], sample());
        EXPECT_EQ(*read[0].Parameter(fourCC("data")), std::string("\0\x01\xFF bytes", 9));
        EXPECT_EQ(read[1].eventID, fourCC("quit"));
        EXPECT_EQ(read[1].Parameter(fourCC("data")), nullptr);
    }
}

// Takes int so that 0xFF and character literals can stand in one list; pushing them singly keeps
// the zero bytes.
std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int value : values)
        text.push_back(char(value));
    return text;
}

struct tMalformedCase {
    const char* name;
    std::string frame;
};

class MalformedFrames : public testing::TestWithParam<tMalformedCase> {};

TEST_P(MalformedFrames, EndTheReadingForGood) {
    CFrameReader reader;
    const std::string& frame = GetParam().frame;
    reader.Append(frame.data(), frame.size());
    tMessage message;
    EXPECT_EQ(reader.Next(message), CFrameReader::tRead::malformed);
    // A well-formed frame after the bad one changes nothing: malformed is a state the reader stays
    // in.
    const std::string good = vorn::encodeFrame(sample());
    reader.Append(good.data(), good.size());
    EXPECT_EQ(reader.Next(message), CFrameReader::tRead::malformed) << "nothing after it is trusted";
}

// In moreParametersThanBytes the length 10 is used up by two four-byte codes and a two-byte count
// of 1, so the promised parameter has no bytes. bytesLeftOverInTheFrame has length 11 and count 0,
// which leaves one byte over.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFrames,
    testing::Values(
        // A length past the bound is refused before its bytes are awaited.
        tMalformedCase{"longerThanTheBound", bytes({0x00, 0x01, 0x00, 0x00})},
        tMalformedCase{"lengthOfFourGigabytes", bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        tMalformedCase{"bodyShorterThanItsHeader", bytes({0, 0, 0, 4, 'a', 'e', 'v', 't'})},
        tMalformedCase{"moreParametersThanBytes", bytes({0, 0, 0, 10, 'a', 'e', 'v', 't', 'q', 'u', 'i', 't', 0, 1})},
        tMalformedCase{"parameterLongerThanTheFrame", bytes({0, 0, 0,   20,  'a', 'e', 'v', 't', 'q', 'u', 'i', 't',
                                                             0, 1, 'd', 'a', 't', 'a', 0,   0,   0,   9,   'x', 'y'})},
        tMalformedCase{"bytesLeftOverInTheFrame",
                       bytes({0, 0, 0, 11, 'a', 'e', 'v', 't', 'q', 'u', 'i', 't', 0, 0, '!'})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageFrames, AMessageTooLongIsNotEncoded) {
    tMessage message{fourCC("aevt"), fourCC("odoc"), {}};
    // The text alone fills the bound, so the codes around it push the frame past it.
    message.SetParameter(fourCC("----"), std::string(vorn::kMaxFrameBytes, 'x'));
    EXPECT_EQ(vorn::encodeFrame(message), "");
    message.SetParameter(fourCC("----"), std::string(1000, 'x'));
    EXPECT_FALSE(vorn::encodeFrame(message).empty()) << "setting a parameter again replaces it";
    EXPECT_EQ(message.parameters.size(), 1u);
}

} // namespace
