#pragma once
// Stored records: one definition per record gives its reader, its writer and its in-place
// byte-order converter. The record itself is a plain struct in host order whose memory layout
// does not matter; only the definition fixes the stored layout.
//
//   struct tSwatch {
//       SInt16 red;
//       UInt32 count;
//       Str31 name;
//       unsigned char reserved[6];
//   };
//
//   template <>
//   struct RecordDefinition<tSwatch> {
//       using R = tSwatch;
//       using Layout = RecordLayout<R, 44,
//           Field<0, &R::red>,
//           Field<2, &R::count>,
//           Field<6, &R::name>,
//           Field<38, &R::reserved>>;
//   };
//
//   tSwatch swatch;
//   readRecord(swatch, bytes, ByteOrder::big);       // from stored bytes
//   writeRecord(swatch, bytes, ByteOrder::big);      // to stored bytes
//   reverseRecordNumbers(swatch);                    // the in-place converter
//
// A field's kind follows from its member's type: 16-, 32- and 64-bit integers and floats are
// numbers in the record's byte order; single bytes, length-prefixed strings and byte arrays are
// kept as they stand; a type with a RecordDefinition of its own is a nested record; a C array of
// any of these is stored element after element. `Field<offset, member, Unswapped>` marks numbers
// that the converters leave alone, which therefore stay in the order of the host that wrote them
// (little-endian). The compiler checks that the offsets follow each other without gap or
// overlap, that they end at the declared size, and that no member is listed twice.

#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/Endian.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"

#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

// Specialised once per record, next to the record.
template <typename R> struct RecordDefinition;

template <typename R>
concept DefinedRecord = requires {
    typename RecordDefinition<R>::Layout;
};

struct Swapped {};
struct Unswapped {};

namespace record_detail {

// Every host this system runs on is little-endian, and so is everything a converter skips.
inline constexpr ByteOrder kUnswappedOrder = ByteOrder::little;
inline constexpr size_t kNone = size_t(-1);

template <typename T> struct IsPascalString : std::false_type {};
template <size_t N> struct IsPascalString<PascalString<N>> : std::true_type {};

template <typename M> struct MemberPointer;
template <typename R, typename T> struct MemberPointer<T R::*> {
    using Record = R;
    using Type = T;
};

template <typename T>
inline constexpr bool kIsNumber = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool>;

template <typename T> consteval size_t storedSize() {
    if constexpr (std::is_array_v<T>) {
        return std::extent_v<T> * storedSize<std::remove_extent_t<T>>();
    } else if constexpr (IsPascalString<T>::value) {
        return T::kCapacity + 1;
    } else if constexpr (DefinedRecord<T>) {
        return RecordDefinition<T>::Layout::kSize;
    } else {
        static_assert(kIsNumber<T>, "a field is a number, a byte, a length-prefixed string, a defined record "
                                    "or an array of these (flags are UInt8, not bool)");
        static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
        return sizeof(T);
    }
}

template <typename T> void readValue(T& value, const unsigned char* p, ByteOrder order) {
    if constexpr (std::is_array_v<T>) {
        using E = std::remove_extent_t<T>;
        if constexpr (kIsNumber<E> && sizeof(E) == 1) {
            std::memcpy(value, p, sizeof(T));
        } else {
            for (size_t i = 0; i < std::extent_v<T>; ++i)
                readValue(value[i], p + i * storedSize<E>(), order);
        }
    } else if constexpr (IsPascalString<T>::value) {
        std::memcpy(value.bytes, p, sizeof value.bytes);
    } else if constexpr (DefinedRecord<T>) {
        RecordDefinition<T>::Layout::read(value, p, order);
    } else {
        value = loadNumber<T>(p, order);
    }
}

template <typename T> void writeValue(const T& value, unsigned char* p, ByteOrder order) {
    if constexpr (std::is_array_v<T>) {
        using E = std::remove_extent_t<T>;
        if constexpr (kIsNumber<E> && sizeof(E) == 1) {
            std::memcpy(p, value, sizeof(T));
        } else {
            for (size_t i = 0; i < std::extent_v<T>; ++i)
                writeValue(value[i], p + i * storedSize<E>(), order);
        }
    } else if constexpr (IsPascalString<T>::value) {
        std::memcpy(p, value.bytes, sizeof value.bytes);
    } else if constexpr (DefinedRecord<T>) {
        RecordDefinition<T>::Layout::write(value, p, order);
    } else {
        storeNumber(p, value, order);
    }
}

template <typename T> void reverseValue(T& value) {
    if constexpr (std::is_array_v<T>) {
        for (auto& element : value)
            reverseValue(element);
    } else if constexpr (DefinedRecord<T>) {
        RecordDefinition<T>::Layout::reverseNumbers(value);
    } else if constexpr (kIsNumber<T> && sizeof(T) > 1) {
        reverseBytes(value);
    }
}

template <typename... Fields> consteval size_t firstMisplacedField() {
    constexpr size_t offsets[] = {Fields::kOffset...};
    constexpr size_t sizes[] = {Fields::kSize...};
    size_t next = 0;
    for (size_t i = 0; i < sizeof...(Fields); ++i) {
        if (offsets[i] != next)
            return i;
        next += sizes[i];
    }
    return kNone;
}

template <typename... Fields> consteval size_t endOfFields() {
    size_t end = 0;
    ((end = Fields::kOffset + Fields::kSize), ...);
    return end;
}

template <auto A, auto B> consteval int sameMember() {
    if constexpr (std::is_same_v<decltype(A), decltype(B)>)
        return A == B ? 1 : 0;
    else
        return 0;
}

template <auto Member, auto... Members> consteval int timesListed() { return (sameMember<Member, Members>() + ...); }

template <auto... Members> consteval bool eachMemberOnce() {
    return ((timesListed<Members, Members...>() == 1) && ...);
}

} // namespace record_detail

// One field of a record: its offset in the stored record and the member that holds it.
template <size_t Offset, auto Member, typename Conversion = Swapped> struct Field {
    using Record = typename record_detail::MemberPointer<decltype(Member)>::Record;
    using Type = typename record_detail::MemberPointer<decltype(Member)>::Type;
    static constexpr size_t kOffset = Offset;
    static constexpr size_t kSize = record_detail::storedSize<Type>();
    static constexpr auto kMember = Member;
    static constexpr bool kSwapped = std::is_same_v<Conversion, Swapped>;

    static_assert(kSwapped || std::is_same_v<Conversion, Unswapped>, "the conversion is Swapped or Unswapped");
    static_assert(kSwapped || record_detail::kIsNumber<std::remove_all_extents_t<Type>>,
                  "only numbers can be marked Unswapped");

    static void read(Record& record, const unsigned char* bytes, ByteOrder order) {
        record_detail::readValue(record.*Member, bytes + Offset, kSwapped ? order : record_detail::kUnswappedOrder);
    }
    static void write(const Record& record, unsigned char* bytes, ByteOrder order) {
        record_detail::writeValue(record.*Member, bytes + Offset, kSwapped ? order : record_detail::kUnswappedOrder);
    }
    static void reverse(Record& record) {
        if constexpr (kSwapped)
            record_detail::reverseValue(record.*Member);
    }
};

// The stored layout of record R: `Size` bytes, covered by `Fields` in offset order.
template <typename R, size_t Size, typename... Fields> struct RecordLayout {
    using Record = R;
    static constexpr size_t kSize = Size;

    static_assert(sizeof...(Fields) > 0, "a record has at least one field");
    static_assert((std::is_same_v<typename Fields::Record, R> && ...), "a field names a member of another record");
    static constexpr size_t kFirstMisplacedField = record_detail::firstMisplacedField<Fields...>();
    static_assert(kFirstMisplacedField == record_detail::kNone,
                  "the field at index kFirstMisplacedField does not start where the one before it ends");
    static constexpr size_t kEndOfFields = record_detail::endOfFields<Fields...>();
    static_assert(kEndOfFields == Size, "the fields do not end at the record's declared size");
    static_assert(record_detail::eachMemberOnce<Fields::kMember...>(), "a member is listed twice");

    static void read(R& record, const unsigned char* bytes, ByteOrder order) {
        (Fields::read(record, bytes, order), ...);
    }
    static void write(const R& record, unsigned char* bytes, ByteOrder order) {
        (Fields::write(record, bytes, order), ...);
    }
    static void reverseNumbers(R& record) { (Fields::reverse(record), ...); }
};

template <DefinedRecord R> inline constexpr size_t kStoredSize = RecordDefinition<R>::Layout::kSize;

// Decodes the record from the first kStoredSize<R> bytes. Fewer bytes throw TFailure(paramErr)
// and leave the record as it was.
template <DefinedRecord R> void readRecord(R& record, std::span<const unsigned char> bytes, ByteOrder order) {
    if (bytes.size() < kStoredSize<R>)
        Failure(paramErr, 0);
    RecordDefinition<R>::Layout::read(record, bytes.data(), order);
}

// Encodes the record into the first kStoredSize<R> bytes; a shorter buffer throws
// TFailure(paramErr) untouched.
template <DefinedRecord R> void writeRecord(const R& record, std::span<unsigned char> bytes, ByteOrder order) {
    if (bytes.size() < kStoredSize<R>)
        Failure(paramErr, 0);
    RecordDefinition<R>::Layout::write(record, bytes.data(), order);
}

template <DefinedRecord R> std::vector<unsigned char> recordBytes(const R& record, ByteOrder order) {
    std::vector<unsigned char> bytes(kStoredSize<R>);
    RecordDefinition<R>::Layout::write(record, bytes.data(), order);
    return bytes;
}

// Reads the record's stored bytes from the stream; a stream that ends first throws
// TFailure(paramErr) with the record untouched.
template <DefinedRecord R> void readRecord(CStream_AC& stream, R& record, ByteOrder order) {
    std::vector<unsigned char> bytes(kStoredSize<R>);
    stream.ReadBytes(bytes.data(), bytes.size());
    RecordDefinition<R>::Layout::read(record, bytes.data(), order);
}

template <DefinedRecord R> void writeRecord(CStream_AC& stream, const R& record, ByteOrder order) {
    const std::vector<unsigned char> bytes = recordBytes(record, order);
    stream.WriteBytes(bytes.data(), bytes.size());
}

// Byte-reverses every number of the record that its definition converts, nested records
// included; everything else is left alone. Applying it twice restores the record.
template <DefinedRecord R> void reverseRecordNumbers(R& record) { RecordDefinition<R>::Layout::reverseNumbers(record); }
