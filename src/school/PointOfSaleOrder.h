#pragma once
// The order exchange with the point-of-sale program: the session queue written as the order
// file "VornOrderFile", the program's reply file "kassoltReplyOrderFile" read back into queue
// items, both in the folder "Kassoltx" of the Preferences folder. Both files are lines ending in
// CR; line 2 holds "V1001", the order number, date and time, each ended by TAB, then one group
// per item: six fields separated by ",", each group closed by "~".
//
// Nothing is sent that the other side would misread: a name holding one of the separators
// refuses the order. Nothing is taken that the other side did not plainly say: a reply that is
// too long, malformed or holds more items than the queue is refused whole, never cut into an
// order.

#include "platform/toolbox/MacTypes.h"
#include "school/SessionQueue.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kPointOfSaleFolderName = "Kassoltx";
inline constexpr const char* kOrderFileName = "VornOrderFile";
inline constexpr const char* kReplyFileName = "kassoltReplyOrderFile";
inline constexpr const char* kOrderFormatVersion = "V1001";
inline constexpr const char* kOrderNumberText = "kassoltOrderNo";
inline constexpr const char* kOrderHeaderLine =
    "versNum\torderNumber\torderDate\torderTime\torderList ( upcName, displayName, photoName, qty, unitPrice, extPrice)";
// A reply holds at most one full queue; no sound reply comes near this size.
inline constexpr std::size_t kReplyFileLimit = 64 * 1024;
// Fields of a reply item that are kept; a field longer than a stored text is malformed.
inline constexpr std::size_t kReplyItemFieldLimit = 20;
inline constexpr std::size_t kReplyFieldLength = 255;
// The start script expected in the scripts folder; only its presence is checked.
inline constexpr const char* kPointOfSaleStartScript = "launchKassolt.scpt";
// The order file's UPC field.
inline constexpr std::size_t kOrderUPCLength = 15;

// The exchange folder, created (owner only) when missing; empty when there is no Preferences
// folder or it cannot be made.
std::filesystem::path pointOfSaleFolder();
// Whether the start script lies in the scripts folder (false while that folder is unset).
bool pointOfSaleStartScriptPresent();

struct tOrderText {
    std::string text;  // the whole file, when it could be made
    std::string error; // why not: the item and the name that holds a separator
};
// The order file of the items; the images give the photo names. `date` and `time` as the
// system formats them.
tOrderText orderFileText(const std::vector<tSessionPrintStruct>& items, const MSessionImages& images,
                         std::string_view date, std::string_view time);
// Writes the order file for the queue now (temporary file and rename, so the program never
// reads half an order): noErr, or the failure with what the operator is to be told.
[[nodiscard]] OSErr writeOrderFile(const std::filesystem::path& folder, const std::vector<tSessionPrintStruct>& items,
                                   const MSessionImages& images, std::string* problem = nullptr);

struct tReplyItem {
    std::string upcCode;
    std::string displayName;
    std::string photoName;
    SInt16 quantity = 0;
    std::string unitPriceText;
    std::string extendedPriceText;
};

enum class tReplyStatus { read, missing, unreadable, tooLong, malformed, tooManyItems };
struct tReply {
    tReplyStatus status = tReplyStatus::read;
    std::vector<tReplyItem> items;
    std::string problem; // what was wrong, for the operator
};

// The reply's text read strictly: CR, LF or CRLF line ends; line 2 with its four TAB-ended
// fields; groups of 6 to 20 fields each ended by "~", nothing but line ends after the last; each
// field at most 255 bytes; the quantity a signed whole number of the 16-bit range; at most 30
// items. An empty group list is a sound reply of no items.
tReply parseReplyText(std::string_view text);
// The reply file of the folder: missing, unreadable (or no regular file), too long, or parsed.
tReply readReplyFile(const std::filesystem::path& folder);
// The operator's message for a reply that was not read.
std::string replyProblemMessage(const tReply& reply);

// The reply's items as queue items: the package of each UPC (-1 when none has it) and the image
// of each photo name (-1 when none; the picture of a `sent` item of that name first), the
// reply's name and price texts kept. An item whose photo is not in the sitting stays without an
// image: it never takes another item's image.
std::vector<tSessionPrintStruct> queueItemsOfReply(const std::vector<tReplyItem>& items, const MSessionImages& images,
                                                   const std::vector<tSessionPrintStruct>& sent = {});

// What the wait window does with a reply command of the point-of-sale program.
enum class tOrderReplyAction {
    none,
    showAccepted,   // 'stat' shows "Order File Accepted"
    showInProgress, // 'stat' shows "Order in Progress"
    reportError,    // the error message, then the wait window cancels when open
    reportCancel,   // the cancel message, then the wait window cancels when open
    release,        // the wait window releases the order (as its 'prnt')
};
inline constexpr const char* kOrderAcceptedText = "Order File Accepted";
inline constexpr const char* kOrderInProgressText = "Order in Progress";
inline constexpr const char* kOrderHasErrorMessage = "Order has an error; please check...";
inline constexpr const char* kOrderCancelledMessage = "Kassolt cancelled the order...";
// Status changes and the release act only on an open wait window; the messages show either way.
tOrderReplyAction orderReplyAction(const std::string& command, bool waitWindowOpen);
