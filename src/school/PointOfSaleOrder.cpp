/*
 * Exchanges orders with a point-of-sale program through text files in a private preferences
 * folder. On the way out, writeOrderFile has orderFileText turn the print queue into one order
 * line and puts the file in place whole. On the way back, readReplyFile reads a bounded amount of
 * the reply and parseReplyText checks its shape; queueItemsOfReply then turns its items into queue
 * entries, looking up package and picture anew. A fault found while reading or parsing refuses the
 * whole reply, so no partial item list comes out. orderReplyAction separately maps the program's
 * commands to what the operator is shown.
 */
#include "school/PointOfSaleOrder.h"

#include "platform/files/FileSpecs.h"
#include "platform/files/PosixFiles.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultReasons.h"
#include "preferences/general/PreferenceFiles.h"
#include "settings/Packages.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/LogFile.h"
#include "utilities/text/DateTimeTexts.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// These four characters are the whole grammar of the order line: tabs end the leading fields,
// commas separate the fields of an item, "~" closes each item and a carriage return ends the line.
constexpr char kLineEnd = '\r';
constexpr char kFieldEnd = '\t';
constexpr char kItemField = ',';
constexpr char kItemEnd = '~';
// The fewest fields an item may have. Further ones, up to kReplyItemFieldLimit, are accepted and
// left unused.
constexpr std::size_t kReplyItemFields = 6;

// The format has no way to escape a separator, so a text that holds one would shift the fields
// after it.
bool holdsSeparator(std::string_view text) { return text.find_first_of("\t,~\r\n") != std::string_view::npos; }

// The next line of the text from `at`, its end (CR, LF or CRLF) passed; nullopt at the end.
std::optional<std::string_view> nextLine(std::string_view text, std::size_t& at) {
    if (at >= text.size())
        return std::nullopt;
    const std::size_t end = text.find_first_of("\r\n", at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (end == std::string_view::npos) {
        at = text.size();
    } else {
        at = end + 1;
        // Passes the LF of a CRLF pair, which would otherwise read as an empty line of its own.
        // For "a\r\nb" the end is found at 1 and the next line starts at 3.
        if (text[end] == '\r' && at < text.size() && text[at] == '\n')
            ++at;
    }
    return line;
}

// Keeps empty parts and returns one part more than there are separators, so the result has at
// least one part, even for empty text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<SInt16> quantityOf(std::string_view field) {
    // std::from_chars takes a minus sign but no plus, so a leading "+" is removed first.
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be used up, so "12x" is refused as "x" is not. The range is checked on
    // the int, before the cast could change the value; zero and negative quantities pass.
    if (field.empty() || error != std::errc() || end != field.data() + field.size() || value < -32768 || value > 32767)
        return std::nullopt;
    return SInt16(value);
}

tReply refused(tReplyStatus status, std::string problem) {
    tReply reply;
    reply.status = status;
    reply.problem = std::move(problem);
    return reply;
}

} // namespace

fs::path pointOfSaleFolder() {
    const fs::path preferences = preferencesFolder();
    if (preferences.empty())
        return {};
    const fs::path folder = preferences / kPointOfSaleFolderName;
    // Mode 0700 gives access to this user alone. EEXIST is the usual answer once the folder has
    // been made, and the check below then decides whether what is there will do.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    // An existing entry of that name can be anything, so it must be a real directory owned by this
    // user. lstat does not follow a link, so a link to a directory is turned down as well.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    return folder;
}

bool pointOfSaleStartScriptPresent() {
    if (isUnsetFolderSpec(gScriptFolder))
        return false;
    FSSpec script{};
    if (FSMakeFSSpec(gScriptFolder.vRefNum, gScriptFolder.parID, Str255(kPointOfSaleStartScript), &script) != noErr)
        return false;
    return IsExistingFile(&script);
}

// Every item gets six comma-separated fields: UPC, name, photo, quantity, unit price and extended
// price. On an error the text stays empty, which is how the caller tells failure from success.
tOrderText orderFileText(const std::vector<tSessionPrintStruct>& items, const MSessionImages& images,
                         std::string_view date, std::string_view time) {
    tOrderText order;
    std::string text = kOrderHeaderLine;
    text += kLineEnd;
    text += std::string(kOrderFormatVersion) + kFieldEnd + kOrderNumberText + kFieldEnd;
    text += std::string(date) + kFieldEnd + std::string(time) + kFieldEnd;
    for (std::size_t n = 0; n < items.size(); ++n) {
        const tSessionPrintStruct& item = items[n];
        // The cut is made after the conversion to UTF-8, so the limit counts bytes.
        const std::string upc = GetMyPackageUPC(item.packageNumber).toUtf8().substr(0, kOrderUPCLength);
        const std::string name = GetMyPackageName(item.packageNumber).toUtf8();
        const long picture = pictureNumberOf(item, images);
        // An item without a picture gets an empty photo field, which keeps the later fields in
        // their places.
        const std::string photo = picture > 0 ? images.ImageFileName(picture) : "";
        // Only these three fields carry free text, so they are checked before any part of the item
        // is added.
        for (const std::string* field : {&upc, &name, &photo})
            if (holdsSeparator(*field)) {
                order.error = "Item " + std::to_string(n + 1) + " cannot be sent to the point-of-sale program: \"" +
                              *field + "\" holds a tab, comma, tilde or line break.";
                return order;
            }
        // The extended price is multiplied in whole cents: 2 at 1250 cents make 2500 before
        // formatting, so it matches the unit price exactly.
        const tCents unit = packagePriceCents(item.packageNumber);
        text += upc + kItemField + name + kItemField + photo + kItemField + std::to_string(item.quantity) + kItemField +
                formatCents(unit) + kItemField + formatCents(unit * item.quantity) + kItemEnd;
    }
    text += kLineEnd;
    order.text = std::move(text);
    return order;
}

OSErr writeOrderFile(const fs::path& folder, const std::vector<tSessionPrintStruct>& items,
                     const MSessionImages& images, std::string* problem) {
    // Every failure goes through here, so the log file and the caller get the same text. The
    // problem pointer may be null, and the error code is handed back for the return.
    const auto fail = [problem](OSErr error, std::string text) {
        writeToLogFile(text.c_str());
        if (problem)
            *problem = std::move(text);
        return error;
    };
    if (folder.empty())
        return fail(fnfErr, "The folder of the point-of-sale program's files could not be made; nothing was sent.");
    char time[16] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(time, sizeof time, "%H:%M", &local);
    const tOrderText order = orderFileText(items, images, getCurrentDateString(kDateShortLocal).toUtf8(), time);
    // A finished order holds at least its heading, so empty text can only mean that an item was
    // refused.
    if (order.text.empty())
        return fail(paramErr, order.error);
    const auto* bytes = reinterpret_cast<const unsigned char*>(order.text.data());
    // Written whole under its final name, so a program that watches the folder does not pick up
    // half an order.
    const OSErr written = vorn::writeFileAtomically(folder / kOrderFileName, std::span(bytes, order.text.size()));
    if (written != noErr)
        return fail(written, "The order could not be written for the point-of-sale program: " +
                                 writeFailureInWords(folder / kOrderFileName, written) + "; nothing was sent.");
    return noErr;
}

tReply parseReplyText(std::string_view text) {
    // readReplyFile lets through one byte more than the limit for a file that grew, and this is
    // where such a text is refused.
    if (text.size() > kReplyFileLimit)
        return refused(tReplyStatus::tooLong, "it is longer than a reply can be");
    std::size_t at = 0;
    // The heading line must be there, but its wording is not compared with anything.
    if (!nextLine(text, at))
        return refused(tReplyStatus::malformed, "it is empty");
    const std::optional<std::string_view> second = nextLine(text, at);
    if (!second)
        return refused(tReplyStatus::malformed, "it has no order line");
    // Blank lines after the order line are tolerated; any other text there refuses the reply.
    for (std::optional<std::string_view> rest = nextLine(text, at); rest; rest = nextLine(text, at))
        if (!rest->empty())
            return refused(tReplyStatus::malformed, "it holds more than the order line");
    std::string_view line = *second;
    // Steps over the version, order number, date and time. Each must end with a tab, but the
    // values are not compared with the order that was sent. What is left of the line is the items.
    for (int field = 0; field < 4; ++field) {
        const std::size_t end = line.find(kFieldEnd);
        if (end == std::string_view::npos)
            return refused(tReplyStatus::malformed, "its order line lacks the order's number, date or time");
        line.remove_prefix(end + 1);
    }
    tReply reply;
    // "a~b~" splits into "a", "b" and an empty part, and that last part shows that the final item
    // was closed. A line with nothing after its four fields leaves no groups once it is popped,
    // and so no items.
    std::vector<std::string_view> groups = split(line, kItemEnd);
    // Text after the last "~" would be an item cut short.
    if (!groups.back().empty())
        return refused(tReplyStatus::malformed, "its last item is not closed by \"~\"");
    groups.pop_back();
    // Checked before any item is parsed, so an overlong list is refused without building its
    // items.
    if (groups.size() > kSessionQueueLimit)
        return refused(tReplyStatus::tooManyItems, "it holds " + std::to_string(groups.size()) +
                                                       " items, more than the " + std::to_string(kSessionQueueLimit) +
                                                       " a queue holds");
    for (std::size_t n = 0; n < groups.size(); ++n) {
        const std::vector<std::string_view> fields = split(groups[n], kItemField);
        const std::string which = "item " + std::to_string(n + 1);
        // This check has to come first, as the fields are taken by index below.
        if (fields.size() < kReplyItemFields || fields.size() > kReplyItemFieldLimit)
            return refused(tReplyStatus::malformed, which + " has " + std::to_string(fields.size()) + " fields");
        for (std::string_view field : fields)
            if (field.size() > kReplyFieldLength)
                return refused(tReplyStatus::malformed, which + " has a field longer than 255 characters");
        // The quantity is the one field turned into a number. The prices stay as text, just as the
        // reply gave them.
        const std::optional<SInt16> quantity = quantityOf(fields[3]);
        if (!quantity)
            return refused(tReplyStatus::malformed, which + " has the quantity \"" + std::string(fields[3]) + "\"");
        reply.items.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), *quantity,
                               std::string(fields[4]), std::string(fields[5])});
    }
    return reply;
}

tReply readReplyFile(const fs::path& folder) {
    const fs::path file = folder / kReplyFileName;
    // O_NOFOLLOW refuses a link in the file's place, and O_NONBLOCK keeps the open from waiting if
    // the name turns out to be a pipe.
    const int fd = folder.empty() ? -1 : ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    // With an empty folder no open was tried and errno means nothing, so that case is tested by
    // itself and counts as missing.
    if (fd < 0)
        return refused(errno == ENOENT || folder.empty() ? tReplyStatus::missing : tReplyStatus::unreadable,
                       "it cannot be opened");
    struct stat st {};
    std::string text;
    tReplyStatus status = tReplyStatus::read;
    // The open descriptor is examined and not the path, so the type and size belong to the very
    // file that is read, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        status = tReplyStatus::unreadable;
    } else if (std::uint64_t(st.st_size) > kReplyFileLimit) {
        status = tReplyStatus::tooLong;
    } else {
        // One byte more than the limit shows a file that grew while it was read.
        text.resize(kReplyFileLimit + 1);
        std::size_t got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            // A read interrupted by a signal is tried again and not taken for a failure.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                status = tReplyStatus::unreadable;
                break;
            }
            // Adds what was read and ends at the end of the file or when the buffer is full. A
            // short read just goes round again.
            if (n == 0 || (got += std::size_t(n)) == text.size())
                break;
        }
        // Cuts off the unused zero bytes of the buffer, which the parser would otherwise take for
        // text.
        text.resize(got);
    }
    ::close(fd);
    if (status == tReplyStatus::unreadable)
        return refused(status, "it is no file that can be read");
    if (status == tReplyStatus::tooLong)
        return refused(status, "it is longer than a reply can be");
    return parseReplyText(text);
}

std::string replyProblemMessage(const tReply& reply) {
    if (reply.status == tReplyStatus::missing)
        return std::string("An error occured while trying to read: ") + kReplyFileName;
    return std::string("The reply of the point-of-sale program was refused: ") + reply.problem +
           ". Nothing was printed and the queue is kept.";
}

std::vector<tSessionPrintStruct> queueItemsOfReply(const std::vector<tReplyItem>& items, const MSessionImages& images,
                                                   const std::vector<tSessionPrintStruct>& sent) {
    // A photo name is first the picture of a sent item of that name: two files of one name (from
    // two folders) each keep their own.
    const auto pictureNamed = [&](const std::string& name) -> long {
        // A sent item whose picture number is not above 0 is skipped. If no sent item matches, the
        // name is looked up among all the images.
        for (const tSessionPrintStruct& item : sent)
            if (const long picture = pictureNumberOf(item, images); picture > 0 && images.ImageFileName(picture) == name)
                return picture;
        return images.ImageNumberFromFileName(name);
    };
    std::vector<tSessionPrintStruct> queue;
    for (const tReplyItem& item : items) {
        tSessionPrintStruct entry;
        // The package is found by its UPC alone; the name in the reply is carried along for
        // display and does not affect the choice.
        entry.packageNumber = getPackageNumberFromUPC(Str255::fromUtf8(item.upcCode));
        entry.imageNumber = SInt32(pictureNamed(item.photoName));
        entry.picture = vorn::tHeldPicture::At(images, entry.imageNumber);
        entry.quantity = item.quantity;
        entry.upcCode = item.upcCode;
        entry.packageName = item.displayName;
        entry.unitPriceText = item.unitPriceText;
        entry.extendedPriceText = item.extendedPriceText;
        queue.push_back(std::move(entry));
    }
    return queue;
}

// The order of the tests is the rule here: errors and cancellations are reported even after the
// wait window has closed, while the progress and release commands count only while it is open. An
// unknown command does nothing.
tOrderReplyAction orderReplyAction(const std::string& command, bool waitWindowOpen) {
    if (command == "OrderHasError")
        return tOrderReplyAction::reportError;
    if (command == "CancelOrder")
        return tOrderReplyAction::reportCancel;
    // Without the window a late "ReleaseOrder" gives none, so it releases nothing.
    if (!waitWindowOpen)
        return tOrderReplyAction::none;
    if (command == "OrderStarted")
        return tOrderReplyAction::showAccepted;
    if (command == "OrderInProgress")
        return tOrderReplyAction::showInProgress;
    if (command == "ReleaseOrder")
        return tOrderReplyAction::release;
    return tOrderReplyAction::none;
}
