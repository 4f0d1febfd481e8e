/*
 * Converts between property-list files and the typed model, with libplist doing the parsing and
 * formatting. Reading goes from the whole file in memory to a libplist tree, which fromPlist and
 * fromPlistContainer walk in mutual recursion to build model values. Writing runs the other way:
 * toPlist builds a tree, libplist turns it into bytes, and these go to a temporary file that is
 * renamed over the old one. The two functions at the end convert between model values and the
 * narrower set the user defaults can hold.
 */
#include "platform/defaults/PropertyListFile.h"

#include "platform/files/FileTrouble.h"

#include <plist/plist.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Frees a whole tree through its root: libplist containers own their items, so a node that has
// been put into one must not get a tPlistPtr of its own.
struct tPlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using tPlistPtr = std::unique_ptr<void, tPlistFree>;

// Deeper nesting than any store or export file has; it guards the recursion against hostile files.
constexpr int kMaxDepth = 64;

[[nodiscard]] OSErr errFromErrno(int error) {
    // A file-size limit is a full disk as far as the caller is concerned.
    return error == EFBIG ? OSErr{dskFulErr} : osErrFromErrno(error);
}

// Shared by the whole recursion of one read. The tooDeep flag is needed besides the empty result,
// because a parent merely skips a nested container that comes back empty; the flag makes the whole
// read fail instead.
struct tReadContext {
    std::string path;
    bool tooDeep = false;
};

std::optional<tPropertyListValue> fromPlist(plist_t node, const std::string& keyPath, int depth,
                                            tReadContext& context);

// Expects an array or a dictionary; what is not an array is walked as a dictionary. keyPath serves
// the reports: the third item of the array "a" in the dictionary "b" is "b/a[2]".
std::optional<tPropertyListValue> fromPlistContainer(plist_t node, const std::string& keyPath,
                                                     int depth, tReadContext& context) {
    // The root has depth 0, so 64 levels of containers are read (0 to 63) and a container at depth
    // 64 is refused.
    if (depth >= kMaxDepth) {
        context.tooDeep = true;
        return std::nullopt;
    }
    if (plist_get_node_type(node) == PLIST_ARRAY) {
        tPropertyListArray array;
        const uint32_t size = plist_array_get_size(node);
        for (uint32_t i = 0; i < size; ++i) {
            // An item that comes back empty is dropped and the later ones move up: if item 1 of 3
            // is left out, the array ends with 2 values.
            auto item = fromPlist(plist_array_get_item(node, i),
                                  keyPath + "[" + std::to_string(i) + "]", depth + 1, context);
            if (item)
                array.push_back(std::move(*item));
        }
        return tPropertyListValue{std::move(array)};
    }
    tPropertyListDictionary dictionary;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    for (;;) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        // libplist hands out the key as a copy for the caller to free, while the item stays owned
        // by the dictionary. A null item marks the end.
        plist_dict_next_item(node, iter, &rawKey, &item);
        if (!item) {
            std::free(rawKey);
            break;
        }
        std::string key = rawKey ? rawKey : "";
        std::free(rawKey);
        auto value = fromPlist(item, keyPath.empty() ? key : keyPath + "/" + key, depth + 1, context);
        if (value)
            dictionary.insert_or_assign(std::move(key), std::move(*value));
    }
    std::free(iter);
    tPropertyListValue result;
    result.value = std::move(dictionary);
    return result;
}

std::optional<tPropertyListValue> fromPlist(plist_t node, const std::string& keyPath, int depth,
                                            tReadContext& context) {
    switch (plist_get_node_type(node)) {
    case PLIST_DATA: {
        uint64_t length = 0;
        // The pointer belongs to the node, so the bytes are copied. A null pointer counts as
        // length 0 and gives an empty block.
        const char* bytes = plist_get_data_ptr(node, &length);
        const auto* first = reinterpret_cast<const unsigned char*>(bytes);
        return tPropertyListValue{tDefaultsData(first, first + (bytes ? length : 0))};
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return tPropertyListValue{std::string(text ? text : "", text ? length : 0)};
    }
    case PLIST_UINT: {
        uint64_t number = 0;
        plist_get_uint_val(node, &number);
        // libplist keeps negative integers as their two's complement.
        return tPropertyListValue{static_cast<std::int64_t>(number)};
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return tPropertyListValue{number};
    }
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return tPropertyListValue{flag != 0};
    }
    case PLIST_DATE: {
        tPropertyListDate date;
        plist_get_date_val(node, &date.seconds, &date.microseconds);
        return tPropertyListValue{date};
    }
    case PLIST_ARRAY:
    case PLIST_DICT:
        return fromPlistContainer(node, keyPath, depth, context);
    default:
        reportDefaultsProblem({eDefaultsProblem::valueIgnored, noErr, context.path,
                               "a value of a kind that cannot be kept was left out: \"" + keyPath +
                                   "\""});
        return std::nullopt;
    }
}

plist_t toPlist(const tPropertyListValue& value);

// Passes each new node straight to its container, which takes it over; the returned root is all
// that is left for the caller to free.
plist_t toPlist(const tPropertyListDictionary& dictionary) {
    plist_t node = plist_new_dict();
    for (const auto& [key, item] : dictionary)
        plist_dict_set_item(node, key.c_str(), toPlist(item));
    return node;
}

plist_t toPlist(const tPropertyListValue& value) {
    struct tVisitor {
        plist_t operator()(const tDefaultsData& data) const {
            // An empty vector may have a null data pointer; this byte gives libplist a valid
            // address to go with length 0.
            static const char kNothing = 0;
            return plist_new_data(data.empty() ? &kNothing : reinterpret_cast<const char*>(data.data()),
                                  data.size());
        }
        plist_t operator()(const tPropertyListArray& array) const {
            plist_t node = plist_new_array();
            for (const auto& item : array)
                plist_array_append_item(node, toPlist(item));
            return node;
        }
        plist_t operator()(const std::string& text) const { return plist_new_string(text.c_str()); }
        // The cast keeps the bits: -1 goes in as 2^64 - 1, and the opposite cast in fromPlist
        // turns that number back into -1.
        plist_t operator()(std::int64_t number) const {
            return plist_new_uint(static_cast<uint64_t>(number));
        }
        plist_t operator()(double number) const { return plist_new_real(number); }
        plist_t operator()(bool flag) const { return plist_new_bool(flag ? 1 : 0); }
        plist_t operator()(const tPropertyListDate& date) const {
            return plist_new_date(date.seconds, date.microseconds);
        }
        plist_t operator()(const tPropertyListDictionary& dictionary) const {
            return toPlist(dictionary);
        }
    };
    return std::visit(tVisitor{}, value.value);
}

// Appends to content, so it must come in empty. Errors after the open are collected in err rather
// than returned at once, so that the descriptor is closed in each case.
[[nodiscard]] OSErr readWholeFile(const std::filesystem::path& path, std::string& content) {
    const int fd =
        vorn::fileStep(vorn::tFileStep::read, path, [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0)
        return errFromErrno(errno);
    OSErr err = noErr;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        err = errFromErrno(errno);
    else if (S_ISDIR(info.st_mode))
        err = notAFileErr;
    else if (static_cast<unsigned long long>(info.st_size) > UINT32_MAX)
        err = kPropertyListDamagedErr; // more than a property list can hold
    char buffer[65536];
    while (err == noErr) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            err = errFromErrno(errno);
        else if (got == 0)
            break;
        else
            content.append(buffer, static_cast<size_t>(got));
        // Checked again here because the file may grow after fstat. The limit also keeps the cast
        // to a 32-bit length in readPropertyListFile from cutting anything off.
        if (content.size() > UINT32_MAX)
            err = kPropertyListDamagedErr;
    }
    ::close(fd);
    return err;
}

// write may take only part of the bytes: if it takes 60 of 100, the pointer moves on by 60 and the
// next round offers the remaining 40. An interrupted call is repeated.
[[nodiscard]] OSErr writeAll(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t done = ::write(fd, bytes, length);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return errFromErrno(errno);
        bytes += done;
        length -= static_cast<size_t>(done);
    }
    return noErr;
}

// A failure up to and including the rename leaves the old file in place and removes the temporary
// one; after the rename the result is noErr.
[[nodiscard]] OSErr replaceFileAtomically(const std::filesystem::path& requested, const char* bytes, size_t length) {
    // A store kept behind a symbolic link stays behind it: the link's target is replaced.
    std::filesystem::path path = requested;
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::symlink) {
        path = std::filesystem::weakly_canonical(requested, ec);
        if (ec)
            return osErrFromErrno(ec.value());
    }
    if (path.filename().empty())
        return bdNamErr;

    // The process number keeps two programs apart and the counter two writes within one, so
    // "x.plist" may be written as ".x.plist.tmp-1234-0" first.
    static std::atomic<unsigned> counter{0};
    std::string temporaryName(".");
    temporaryName.append(path.filename().string())
        .append(".tmp-")
        .append(std::to_string(::getpid()))
        .append("-")
        .append(std::to_string(counter++));
    const std::filesystem::path temporary = path.parent_path() / temporaryName;
    // O_EXCL makes an existing file of that name an error instead of writing into it. Mode 0666,
    // less the umask, stays in force when there is no old file to take permissions from.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errFromErrno(errno);

    OSErr err = noErr;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777); // a rewrite keeps the file's permissions
    err = writeAll(fd, bytes, length);
    // The data must reach the disk before the rename, else a crash could leave the final name on
    // an incomplete file.
    if (err == noErr && ::fsync(fd) != 0)
        err = errFromErrno(errno);
    if (::close(fd) != 0 && err == noErr)
        err = errFromErrno(errno);
    if (err == noErr && ::rename(temporary.c_str(), path.c_str()) != 0)
        err = errFromErrno(errno);
    if (err != noErr) {
        ::unlink(temporary.c_str());
        return err;
    }
    // The new content is in place; syncing the folder makes the rename survive a crash. Some
    // file systems cannot sync a folder, and the write has happened either way.
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return noErr;
}

} // namespace

OSErr readPropertyListFile(const std::filesystem::path& path, tPropertyListDictionary& dictionary) {
    dictionary.clear();
    std::string content;
    if (const OSErr err = readWholeFile(path, content); err != noErr)
        return err;
    if (content.empty())
        return kPropertyListDamagedErr;

    plist_t parsed = nullptr;
    plist_from_memory(content.data(), static_cast<uint32_t>(content.size()), &parsed);
    const tPlistPtr root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return kPropertyListDamagedErr;

    tReadContext context{path.string()};
    auto value = fromPlistContainer(root.get(), {}, 0, context);
    // A file nested too deeply is rejected whole although its upper levels were read: the partial
    // value is dropped and the caller's dictionary stays empty.
    if (context.tooDeep || !value)
        return kPropertyListDamagedErr;
    dictionary = std::get<tPropertyListDictionary>(std::move(value->value));
    return noErr;
}

OSErr writePropertyListFile(const std::filesystem::path& path,
                            const tPropertyListDictionary& dictionary, ePropertyListFormat format) {
    const tPlistPtr root(toPlist(dictionary));
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == ePropertyListFormat::binary)
        plist_to_bin(root.get(), &bytes, &length);
    else
        plist_to_xml(root.get(), &bytes, &length);
    if (!bytes)
        return memFullErr;
    // The result is kept until the bytes are freed, so a failed write frees them too; the freeing
    // call has to match the format that produced them.
    const OSErr err = replaceFileAtomically(path, bytes, length);
    if (format == ePropertyListFormat::binary)
        plist_to_bin_free(bytes);
    else
        plist_to_xml_free(bytes);
    return err;
}

// Anything but a byte block is taken to be an array of blocks; std::get would throw for another
// kind.
tPropertyListValue propertyListValue(const tDefaultsValue& value) {
    if (const auto* data = std::get_if<tDefaultsData>(&value))
        return tPropertyListValue{*data};
    tPropertyListArray array;
    for (const auto& data : std::get<tDefaultsArray>(value))
        array.push_back(tPropertyListValue{data});
    return tPropertyListValue{std::move(array)};
}

// One item of another kind rejects the whole array: two blocks and a string give nothing, which
// lets the backend keep that value unchanged as a foreign one. An empty array passes as an empty
// list of blocks.
std::optional<tDefaultsValue> defaultsValue(const tPropertyListValue& value) {
    if (const auto* data = std::get_if<tDefaultsData>(&value.value))
        return tDefaultsValue{*data};
    const auto* array = std::get_if<tPropertyListArray>(&value.value);
    if (!array)
        return std::nullopt;
    tDefaultsArray blocks;
    blocks.reserve(array->size());
    for (const auto& item : *array) {
        const auto* data = std::get_if<tDefaultsData>(&item.value);
        if (!data)
            return std::nullopt;
        blocks.push_back(*data);
    }
    return tDefaultsValue{std::move(blocks)};
}
