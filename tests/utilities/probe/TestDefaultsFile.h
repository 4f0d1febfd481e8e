/*
 * Keeps a whole set of user defaults in one file, with no copy held between calls: the path is the
 * only state. load reads the file into memory and hands the bytes to CReader, whose cursor moves
 * forward through them; a step that runs out of bytes returns nullopt, which passes up until load
 * returns an empty store. save goes the other way, building the complete image before it is
 * written. The two sides mirror each other field by field, so a change to the layout must be made
 * in both.
 */
#pragma once
// A user-defaults backend in a small file, so that the cross-process alias test and its probe
// share one store before the property-list backend exists. Format, numbers big-endian: "VNdf",
// entry count (32 bits); per entry the key (16-bit length, bytes), its kind (0 a byte block, 1
// an array), and a block (32-bit length, bytes) or an array (32-bit count, blocks). A file that
// does not follow it reads as an empty store.

#include "platform/defaults/UserDefaults.h"
#include "platform/files/PosixFiles.h"
#include "platform/toolbox/Endian.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>

class CTestDefaultsFile final : public MUserDefaultsBackend {
public:
    explicit CTestDefaultsFile(std::filesystem::path file) : fFile(std::move(file)) {}

    // A file that is absent or cannot be opened gives no bytes, just as an empty one does, and
    // counts as an empty store without a message. Only a file that has bytes and fails to parse is
    // reported as damaged.
    tDefaultsEntries load() override {
        std::ifstream in(fFile, std::ios::binary);
        // The stream-buffer iterators take the bytes raw, without skipping white space. The vector
        // must outlive the reader, which only views it.
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        CReader reader(bytes);
        auto entries = reader.entries();
        if (!entries) {
            if (!bytes.empty())
                std::fprintf(stderr, "test defaults: %s is damaged\n", fFile.c_str());
            return {};
        }
        return std::move(*entries);
    }

    // An entry "ab" holding the one-byte block 07 is written as 00 02, 61 62, 00, 00 00 00 01, 07.
    // With the magic and the count that makes a file of 18 bytes.
    OSErr save(const tDefaultsEntries& entries) override {
        std::vector<unsigned char> out{'V', 'N', 'd', 'f'};
        put<UInt32>(out, UInt32(entries.size()));
        for (const auto& [key, value] : entries) {
            put<UInt16>(out, UInt16(key.size()));
            out.insert(out.end(), key.begin(), key.end());
            // The kind byte goes out before the value because the reader picks its branch from it.
            // std::get throws for a value that is neither a block nor an array, so a further type
            // needs a kind of its own here and in CReader.
            if (const auto* block = std::get_if<tDefaultsData>(&value)) {
                out.push_back(0);
                putBlock(out, *block);
            } else {
                const auto& array = std::get<tDefaultsArray>(value);
                out.push_back(1);
                put<UInt32>(out, UInt32(array.size()));
                for (const tDefaultsData& element : array)
                    putBlock(out, element);
            }
        }
        return vorn::writeFileAtomically(fFile, out);
    }

private:
    // T sets the width in the file, so callers name it and the matching number<T>() call must use
    // the same one. The pointer is taken after resize, which may move the buffer.
    template <typename T> static void put(std::vector<unsigned char>& out, T value) {
        const size_t at = out.size();
        out.resize(at + sizeof(T));
        storeNumber(out.data() + at, value, ByteOrder::big);
    }
    static void putBlock(std::vector<unsigned char>& out, const tDefaultsData& block) {
        put<UInt32>(out, UInt32(block.size()));
        out.insert(out.end(), block.begin(), block.end());
    }

    class CReader {
    public:
        explicit CReader(std::span<const unsigned char> bytes) : fBytes(bytes) {}

        std::optional<tDefaultsEntries> entries() {
            const auto magic = take(4);
            const auto count = number<UInt32>();
            // The magic is tested for presence before it is compared. It is exactly four bytes
            // long, so the literal's terminating zero is not part of the comparison.
            if (!magic || !std::equal(magic->begin(), magic->end(), "VNdf") || !count)
                return std::nullopt;
            tDefaultsEntries result;
            // The count is not used to reserve memory; it only bounds the loop. A count of 5 over
            // bytes for one entry fails at the second key length.
            for (UInt32 i = 0; i < *count; ++i) {
                const auto keyLength = number<UInt16>();
                const auto key = keyLength ? take(*keyLength) : std::nullopt;
                const auto kind = number<UInt8>();
                if (!key || !kind || *kind > 1)
                    return std::nullopt;
                std::string name(key->begin(), key->end());
                if (*kind == 0) {
                    // The this-> is needed: a bare block() would name the variable being declared,
                    // not the member function.
                    auto block = this->block();
                    if (!block)
                        return std::nullopt;
                    // If a key occurs twice, the later entry replaces the earlier one.
                    result.insert_or_assign(std::move(name), std::move(*block));
                    continue;
                }
                const auto elements = number<UInt32>();
                if (!elements)
                    return std::nullopt;
                tDefaultsArray array;
                for (UInt32 e = 0; e < *elements; ++e) {
                    auto block = this->block();
                    if (!block)
                        return std::nullopt;
                    array.push_back(std::move(*block));
                }
                result.insert_or_assign(std::move(name), std::move(array));
            }
            // Bytes left over after the last entry make the file damaged, even though each entry
            // was read.
            if (fAt != fBytes.size())
                return std::nullopt;
            return result;
        }

    private:
        std::optional<std::span<const unsigned char>> take(size_t count) {
            // fAt never passes the end, so the subtraction cannot wrap, whereas fAt + count might.
            // With 10 bytes and fAt at 8, take(3) compares 2 with 3, fails and leaves fAt at 8.
            if (fBytes.size() - fAt < count)
                return std::nullopt;
            const auto part = fBytes.subspan(fAt, count);
            fAt += count;
            return part;
        }
        template <typename T> std::optional<T> number() {
            const auto part = take(sizeof(T));
            if (!part)
                return std::nullopt;
            return loadNumber<T>(part->data(), ByteOrder::big);
        }
        std::optional<tDefaultsData> block() {
            const auto length = number<UInt32>();
            // A length of 0 gives an empty span, not nullopt, so an empty block is a valid value.
            const auto part = length ? take(*length) : std::nullopt;
            if (!part)
                return std::nullopt;
            // The bytes are copied out because the span points into load's local buffer.
            return tDefaultsData(part->begin(), part->end());
        }

        std::span<const unsigned char> fBytes;
        size_t fAt = 0;
    };

    std::filesystem::path fFile;
};
