#pragma once
// The named value ranges that the printer factory setters copy, the stream objects that fix the
// stored order of the ten-value block and of the Sony and Kodak colour records in the user
// defaults, and the print quantity as the print handlers must read it.

#include "platform/streams/MStreamable_AC.h"
#include "settings/ColorAdjustRecords.h"

#include <memory>

inline constexpr myValueRec cgRangeMinus32toPlus32{0, -32, 32};
inline constexpr myValueRec cgRangeMinus7toPlus7{0, -7, 7};
inline constexpr myValueRec cgRangeMinus9toPlus9{0, -9, 9};
inline constexpr myValueRec cgRangeMinus70toPlus70{0, -70, 70};
inline constexpr myValueRec cgRangeMinus100toPlus50{0, -100, 50};
inline constexpr myValueRec cgRange50toPlus150{100, 50, 150};
inline constexpr myValueRec cgRange0toPlus512{256, 0, 512};
inline constexpr myValueRec cgRange0toPlus2{0, 0, 2};
inline constexpr myValueRec cgRange0toPlus3{0, 0, 3};
inline constexpr myValueRec cgRange0toPlus4{0, 0, 4};
inline constexpr myValueRec cgRange0toPlus4x{1, 0, 4};
inline constexpr myValueRec cgRange0toPlus7{0, 0, 7};
inline constexpr myValueRec cgRange0toPlus14{0, 0, 14};
inline constexpr myValueRec cgRange1toPlus9{1, 1, 9};
inline constexpr myValueRec cgRange1toPlus50{1, 1, 50};
inline constexpr myValueRec cgRange1toPlus100{1, 1, 100};
inline constexpr myValueRec cgRangeNotUsed{0, 0, 0};

// The number of copies the print handlers make: the quantity slot, at least 1, so that a record
// that never got its factory values cannot turn a print into no print at all.
SInt32 printQuantityOf(const myUpdColorAdjustInfo& block);

// Stream order of a value record (value, lowest, highest as 32-bit numbers) and of the ten-value
// block (the ten records, then the lamination word as 16-bit). Readers that meet the end of the
// stream throw TFailure(paramErr); values read before it are kept.
class TUpdColorAdjustInfoObject : public MStreamable_AC {
public:
    void ReadValueRec(CStream_AC* stream, myValueRec& record);
    void WriteValueRec(CStream_AC* stream, const myValueRec& record) const;
    void ReadFromUpdColorAdjustInfo(CStream_AC* stream, myUpdColorAdjustInfo& block);
    void WriteToUpdColorAdjustInfo(CStream_AC* stream, const myUpdColorAdjustInfo& block) const;

    std::unique_ptr<TUpdColorAdjustInfoObject> Clone() const { return std::make_unique<TUpdColorAdjustInfoObject>(); }
};

// Stream order of one Sony or Kodak colour record: the words at 0 and 2, the ten value records,
// the lamination word; 126 bytes. The 50 reserved bytes are neither written nor read.
class TUpdColorAdjustObject : public MStreamable_AC {
public:
    void WriteValueRec(CStream_AC* stream, const myValueRec& record) const;
    void ReadValueRec(CStream_AC* stream, myValueRec& record);
    void WriteTo(CStream_AC* stream, const myUpdColorAdjustInfo2* record) const;
    void ReadFrom(CStream_AC* stream, myUpdColorAdjustInfo2* record);
    using MStreamable_AC::ReadFrom;
    using MStreamable_AC::WriteTo;

    std::unique_ptr<TUpdColorAdjustObject> Clone() const { return std::make_unique<TUpdColorAdjustObject>(); }
};

inline constexpr size_t kUpdColorAdjustStreamLength = 126;
