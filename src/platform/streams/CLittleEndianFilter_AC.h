#pragma once
// A filter over another stream that stores every multi-byte number least significant byte
// first; bytes, booleans and strings pass through unchanged.

#include "platform/streams/CStream_AC.h"

class CLittleEndianFilter_AC : public CStream_AC {
public:
    // The target is borrowed and must outlive the filter.
    explicit CLittleEndianFilter_AC(CStream_AC& target) : fTarget(target) {}

    void ReadBytes(void* buffer, size_t count) override { fTarget.ReadBytes(buffer, count); }
    void WriteBytes(const void* buffer, size_t count) override { fTarget.WriteBytes(buffer, count); }
    size_t GetPosition() const override { return fTarget.GetPosition(); }
    void SetPosition(size_t position) override { fTarget.SetPosition(position); }
    size_t GetSize() const override { return fTarget.GetSize(); }
    ByteOrder GetNumberOrder() const override { return ByteOrder::little; }

private:
    CStream_AC& fTarget;
};
