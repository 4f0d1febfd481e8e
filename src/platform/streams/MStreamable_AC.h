#pragma once
// Mix-in of objects that write their fields to a stream and read them back in the same order.
// Both default to nothing, since many stream objects only have variants with more arguments.

class CStream_AC;

class MStreamable_AC {
public:
    virtual ~MStreamable_AC() = default;

    virtual void ReadFrom(CStream_AC*) {}
    virtual void WriteTo(CStream_AC*) const {}
};
