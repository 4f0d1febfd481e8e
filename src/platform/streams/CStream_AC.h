#pragma once
// The framework's byte stream: raw bytes plus the typed values that stored settings are made of.
// Multi-byte numbers go in the stream's number order, big-endian unless a filter says otherwise.
// A read that would pass the end throws TFailure(paramErr) before it changes anything, so every
// value read before it keeps what it received.

#include "platform/toolbox/Endian.h"
#include "platform/toolbox/MacTypes.h"

#include <cstddef>

class CStream_AC {
public:
    CStream_AC() = default;
    CStream_AC(const CStream_AC&) = delete;
    CStream_AC& operator=(const CStream_AC&) = delete;
    virtual ~CStream_AC() = default;

    virtual void ReadBytes(void* buffer, size_t count) = 0;
    virtual void WriteBytes(const void* buffer, size_t count) = 0;
    virtual size_t GetPosition() const = 0;
    // A position past the end throws TFailure(paramErr).
    virtual void SetPosition(size_t position) = 0;
    virtual size_t GetSize() const = 0;
    virtual ByteOrder GetNumberOrder() const { return ByteOrder::big; }

    void WriteInteger(SInt16 value);
    SInt16 ReadInteger();
    void WriteLong(SInt32 value);
    SInt32 ReadLong();
    void WriteUnsignedShort(UInt16 value);
    UInt16 ReadUnsignedShort();
    void WriteUnsignedLong(UInt32 value);
    UInt32 ReadUnsignedLong();
    void WriteFloat(float value);
    float ReadFloat();
    void WriteDouble(double value);
    double ReadDouble();
    void WriteBoolean(bool value);
    bool ReadBoolean();
    void WriteCharacter(char value);
    char ReadCharacter();

    // The length byte and the characters; a null string is written empty.
    void WriteString(ConstStringPtr text);
    // `capacity` counts the length byte (32 for a 31-character field). A stored length that
    // does not fit throws TFailure(paramErr) and leaves `text` as it was.
    void ReadString(StringPtr text, short capacity);

private:
    template <typename T> void writeNumber(T value);
    template <typename T> T readNumber();
};
