#include "capture/CardSearch.h"

#include "capture/FileFilters.h"
#include "platform/files/VolumeTable.h"
#include "platform/framework/Alerts.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "utilities/files/Volumes.h"
#include "utilities/text/PascalStrings.h"

#include <array>
#include <vector>

// The baseline for recognising a new card by count: myNewCheckForPCCard sets it and
// lookForCardOnce compares against it.
short gNumberOfMountedVolumes = 0;

namespace {

constexpr volumeType kCardReaderVolume = 101;
constexpr short kMaxListedCards = 6;
constexpr short kCardButtons = 5;

// The reference numbers of the mounted volumes of that name, in mount order.
std::vector<SInt16> volumesNamed(ConstStr255Param name) {
    std::vector<SInt16> named;
    for (const tMountedVolume& volume : mountedVolumes())
        if (pstrcomp2(Str255::fromUtf8(volume.name), name))
            named.push_back(volume.vRefNum);
    return named;
}

bool findsCardByDevice() { return getMyStartSittingPrefs()->findCardAutomatically != 0; }

bool cardInput() {
    const tInputPrefs& input = *getMyInputPrefs();
    return input.sourceKind == kFileSourceKind || input.usePCCard != 0;
}

constexpr OSType kNotThereYetCommand = fourCC("none");

// Never waits: it looks a single time and reports not there yet if that fails. Asked to choose
// between cards, it cancels.
class TLookOnceSearchWindows : public MCardSearchWindows {
public:
    OSType PoseSearchWindow(short, const std::function<bool()>& lookForCard) override {
        return lookForCard() ? kCardFoundCommand : kNotThereYetCommand;
    }
    OSType ChooseCard(const std::vector<Str255>&) override { return fourCC("canc"); }
};

TLookOnceSearchWindows gStandIn;

// 'ok  ' has two trailing spaces, as a command is four characters long. A command not listed here
// counts as cancelled.
short answerOf(OSType command) {
    if (command == kCardFoundCommand)
        return kCardSearchFound;
    if (command == kNotThereYetCommand)
        return kCardSearchNotThereYet;
    return command == fourCC("ok  ") ? kCardSearchGoOn : kCardSearchCancelled;
}

} // namespace

constinit vorn::Installed<MCardSearchWindows*> gCardSearchWindows{&gStandIn};

MCardSearchWindows& cardSearchWindows() { return *gCardSearchWindows.get(); }

// Passed to the search windows as their test, so it may run many times. On success gPCCardVRefNum
// holds the card.
bool lookForCardOnce() {
    if (findsCardByDevice() && cardInput()) {
        Str255 name;
        const short card = returnFlashCardVolume(kCardReaderVolume, name);
        // -99 stands for no card found; gPCCardVRefNum then keeps its former value.
        if (card == -99)
            return false;
        gPCCardVRefNum = card;
        return true;
    }
    if (findsCardByDevice()) {
        unsigned short last = 0;
        // With a baseline of 3, a count of 3 means nothing new yet and a count of 4 means a card
        // has arrived. The volume reported in `last` is taken to be that card.
        if (CountMountedVolumes(&last) <= gNumberOfMountedVolumes)
            return false;
        gPCCardVRefNum = SInt16(last);
        return true;
    }
    const tStartSittingPrefStruct& start = *getMyStartSittingPrefs();
    const std::vector<SInt16> named = volumesNamed(start.cardVolumeName);
    if (named.empty())
        return false;
    // Disks may share a name (the system's own disk is "Root", and so is one mounted on a folder
    // named so): the card is the first of them that holds the stored card folder.
    for (const SInt16 volume : named) {
        // pathName2DirID is given only the path, so the volume to try is put into the global
        // first.
        gPCCardVRefNum = volume;
        if (!start.cardFolderPath.empty() && pathName2DirID(start.cardFolderPath) != -1)
            return true;
    }
    // The loop leaves the global on the last volume tried, so it is set back to the first one
    // mounted. This is also the result when no card folder is stored.
    gPCCardVRefNum = named.front();
    return true;
}

short myNewCheckForPCCard() {
    MCardSearchWindows& windows = cardSearchWindows();
    if (!findsCardByDevice())
        return answerOf(windows.PoseSearchWindow(kFindCardByNameWindow, lookForCardOnce));
    if (cardInput()) {
        // Entry 0 of both arrays is unused: card n has its name at byte 256 * n and its reference
        // at index n, hence the extra element.
        std::array<unsigned char, 256 * (kMaxListedCards + 1)> names{};
        std::array<unsigned short, kMaxListedCards + 1> references{};
        const short count = countNumberOfVolumes(kCardReaderVolume, names.data(), references.data());
        if (count > 1) {
            std::vector<Str255> shown;
            for (short n = 1; n <= std::min<short>(count, kCardButtons); ++n)
                shown.push_back(Str255::fromPascal(names.data() + 256 * n));
            const std::string command = fourCCToString(windows.ChooseCard(shown));
            // The button number is the fourth character: 'but3' gives 3, and a command such as
            // 'canc' gives 0. With two cards shown, 3 is out of range and cancels as well.
            const short chosen = command.starts_with("but") ? short(command[3] - '0') : 0;
            if (chosen < 1 || chosen > short(shown.size()))
                return kCardSearchCancelled;
            gPCCardVRefNum = SInt16(references[size_t(chosen)]);
            return kCardSearchFound;
        }
        // A card already mounted is taken at once, without opening the window.
        if (lookForCardOnce())
            return kCardSearchFound;
        return answerOf(windows.PoseSearchWindow(kFindCardWindow, lookForCardOnce));
    }
    // Unmounting must precede the count. If four volumes shrink to two, the baseline is 2 and a
    // new card makes 3; a baseline of 4 taken beforehand would hide it.
    unmountAllVolumes();
    unsigned short last = 0;
    gNumberOfMountedVolumes = CountMountedVolumes(&last);
    return answerOf(windows.PoseSearchWindow(kFindCardWindow, lookForCardOnce));
}

// `name` and `vRefNum` are written only when the answer is kCardSearchFound, and `vRefNum` must
// not be null.
short myCheckForFlashCard(SInt32 volumeType, Str255& name, short* vRefNum) {
    Str255 found;
    short volume = returnFlashCardVolume(volumeType, found);
    if (volume != kNoCardVolumeRefNum) {
        ParamText(found, nullptr, nullptr, nullptr);
        // Item 1 uses the mounted card, item 2 asks for another, and anything else cancels.
        const short hit = Alert(kUseMountedFlashCardAlert);
        if (hit == 1) {
            name = found;
            *vRefNum = volume;
            return kCardSearchFound;
        }
        if (hit != 2)
            return kCardSearchCancelled;
        // Another is wanted: this one leaves, so that the search does not find it again.
        if (UnmountAndEject(Str255(), volume) != noErr)
            return kCardSearchCancelled;
    }
    // Captures by reference, so the look that succeeds leaves the drive's name and reference in
    // `found` and `volume` for the code below. It must not be called after this function returns.
    const auto lookForDrive = [&] {
        volume = returnFlashCardVolume(volumeType, found);
        return volume != kNoCardVolumeRefNum;
    };
    // An output waits for no drive without a window to wait in: not there is given up.
    short answer = answerOf(cardSearchWindows().PoseSearchWindow(kFindFlashCardWindow, lookForDrive));
    if (answer == kCardSearchNotThereYet)
        answer = kCardSearchCancelled;
    if (answer == kCardSearchFound) {
        name = found;
        *vRefNum = volume;
    }
    // kCardSearchGoOn passes through unchanged, with the caller's name and reference untouched.
    return answer;
}
