/*
 * Builds the typed values on the two virtual byte calls, so a derived stream supplies only raw
 * transfer and, if it wishes, another number order. Numbers pass through a local array of their
 * stored size, while booleans, characters and strings bypass the number order.
 */
#include "platform/streams/CStream_AC.h"

#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

#include <cstring>

template <typename T> void CStream_AC::writeNumber(T value) {
    unsigned char bytes[sizeof(T)];
    // The order is asked for at each call, so a filter that overrides GetNumberOrder changes these
    // methods too.
    storeNumber(bytes, value, GetNumberOrder());
    WriteBytes(bytes, sizeof bytes);
}

template <typename T> T CStream_AC::readNumber() {
    unsigned char bytes[sizeof(T)];
    ReadBytes(bytes, sizeof bytes);
    return loadNumber<T>(bytes, GetNumberOrder());
}

void CStream_AC::WriteInteger(SInt16 value) { writeNumber(value); }
SInt16 CStream_AC::ReadInteger() { return readNumber<SInt16>(); }
void CStream_AC::WriteLong(SInt32 value) { writeNumber(value); }
SInt32 CStream_AC::ReadLong() { return readNumber<SInt32>(); }
void CStream_AC::WriteUnsignedShort(UInt16 value) { writeNumber(value); }
UInt16 CStream_AC::ReadUnsignedShort() { return readNumber<UInt16>(); }
void CStream_AC::WriteUnsignedLong(UInt32 value) { writeNumber(value); }
UInt32 CStream_AC::ReadUnsignedLong() { return readNumber<UInt32>(); }
void CStream_AC::WriteFloat(float value) { writeNumber(value); }
float CStream_AC::ReadFloat() { return readNumber<float>(); }
void CStream_AC::WriteDouble(double value) { writeNumber(value); }
double CStream_AC::ReadDouble() { return readNumber<double>(); }

void CStream_AC::WriteBoolean(bool value) {
    const unsigned char byte = value ? 1 : 0;
    WriteBytes(&byte, 1);
}

bool CStream_AC::ReadBoolean() {
    unsigned char byte;
    ReadBytes(&byte, 1);
    // Any non-zero byte reads as true, though WriteBoolean stores only 0 or 1.
    return byte != 0;
}

void CStream_AC::WriteCharacter(char value) { WriteBytes(&value, 1); }

char CStream_AC::ReadCharacter() {
    char value;
    ReadBytes(&value, 1);
    return value;
}

void CStream_AC::WriteString(ConstStringPtr text) {
    const unsigned char empty = 0;
    if (text == nullptr)
        text = &empty;
    WriteBytes(text, size_t(text[0]) + 1);
}

void CStream_AC::ReadString(StringPtr text, short capacity) {
    if (text == nullptr)
        Failure(paramErr, 0);
    // Room for the length byte and the 255 characters it can announce at most.
    unsigned char bytes[256];
    ReadBytes(bytes, 1);
    // With capacity 32, a length of 31 fits and 32 fails. The length byte has been consumed by
    // then, so the position is one further on.
    if (int(bytes[0]) + 1 > capacity)
        Failure(paramErr, 0);
    ReadBytes(bytes + 1, bytes[0]);
    std::memcpy(text, bytes, size_t(bytes[0]) + 1);
}
